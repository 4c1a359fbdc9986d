// Materials: properties by name, the properties each shader declares, and a renderer's shared
// material versus its own copy made on first use.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RendererMaterials.h"

using namespace engine;

TEST(MaterialTest, PropertiesByNameAndById) {
    Material m(ShaderKind::Standard, "Board");
    EXPECT_EQ(m.GetColor("_Color"), Colors::white);  // declared default
    m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    EXPECT_EQ(m.GetColor(Material::PropertyToID("_Color")), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(m.GetColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    m.SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.9f);
    auto rope = ProceduralTextures::WoodGrain(16);
    m.SetTexture("_SecondTex", rope);
    m.SetTextureOffset("_SecondTex", {-0.25f, 0.0f});
    EXPECT_EQ(m.GetTexture("_SecondTex"), rope);
    EXPECT_EQ(m.GetTextureOffset("_SecondTex"), glm::vec2(-0.25f, 0.0f));
    EXPECT_EQ(m.GetTextureScale("_SecondTex"), glm::vec2(1.0f));
    // The same name always gives the same id; different names differ.
    EXPECT_EQ(Material::PropertyToID("_SecondTex"), Material::PropertyToID("_SecondTex"));
    EXPECT_NE(Material::PropertyToID("_SecondTex"), Material::PropertyToID("_MainTex"));
    EXPECT_EQ(Material::PropertyName(Material::PropertyToID("_Rotation")), "_Rotation");
    // Unknown properties read as the type's default and can still be set.
    EXPECT_EQ(m.GetColor("_Nothing"), Color(0.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Nothing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);
    m.SetFloat("_Custom", 3.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Custom"), 3.0f);
}

TEST(MaterialTest, EachShaderDeclaresItsProperties) {
    struct Case {
        ShaderKind shader;
        const char* property;
        bool declared;
    };
    const Case cases[] = {
        {ShaderKind::Sky, "_Rotation", true},       {ShaderKind::Sky, "_Exposure", true},
        {ShaderKind::Standard, "_Rotation", false}, {ShaderKind::Standard, "_EmissionColor", true},
        {ShaderKind::Standard, "_SecondTex", true}, {ShaderKind::Unlit, "_TintColor", true},
        {ShaderKind::Unlit, "_Glossiness", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Material(c.shader).HasProperty(c.property), c.declared)
            << ShaderKindName(c.shader) << " " << c.property;
    // Setting a value does not make a shader declare it.
    Material standard(ShaderKind::Standard);
    standard.SetFloat("_Rotation", 10.0f);
    EXPECT_FALSE(standard.HasProperty("_Rotation"));
    // Changing the shader keeps values and declares the new shader's properties.
    standard.SetShader(ShaderKind::Sky);
    EXPECT_TRUE(standard.HasProperty("_Rotation"));
    EXPECT_FLOAT_EQ(standard.GetFloat("_Rotation"), 10.0f);
}

TEST(MaterialTest, CopyIsIndependentAndSeeThroughColourMovesToTheTransparentQueue) {
    Material original(ShaderKind::Standard, "Glass");
    original.SetColor({1, 1, 1, 1});
    Material copy(original);
    EXPECT_EQ(copy.name, "Glass (Instance)");
    EXPECT_NE(copy.GetId(), original.GetId());
    copy.SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(original.GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(original.GetRenderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(copy.GetRenderQueue(), RenderQueue::Transparent);
    copy.SetRenderQueue(RenderQueue::AlphaTest);
    EXPECT_EQ(copy.GetRenderQueue(), RenderQueue::AlphaTest);
}

TEST(MaterialTest, RendererCopiesTheSharedMaterialOnFirstUseOnly) {
    auto shared = Material::Create(ShaderKind::Standard, "Light");
    RendererMaterials a, b;
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    EXPECT_EQ(a.GetSharedMaterial(), shared);
    EXPECT_FALSE(a.IsInstance(0));

    const MaterialPtr& own = a.GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(a.IsInstance(0));
    EXPECT_EQ(a.GetMaterial(), own);        // the same copy on later calls
    EXPECT_EQ(a.GetSharedMaterial(), own);  // the renderer now draws with its copy
    own->SetColor("_EmissionColor", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Colors::black);
    EXPECT_EQ(b.GetSharedMaterial(), shared);  // the other renderer is untouched

    // Writing the shared material reaches every renderer still using it.
    shared->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b.GetSharedMaterial()->GetColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(a.GetMaterial()->GetColor(), Colors::white);

    // Giving a new shared material drops the copy; the next GetMaterial copies the new one.
    auto other = Material::Create(ShaderKind::Unlit, "Other");
    a.SetSharedMaterial(other);
    EXPECT_FALSE(a.IsInstance(0));
    EXPECT_NE(a.GetMaterial(), other);
    EXPECT_EQ(a.GetMaterial()->GetShader(), ShaderKind::Unlit);

    RendererMaterials empty;
    EXPECT_EQ(empty.GetMaterial(), nullptr);
    EXPECT_EQ(empty.GetSharedMaterial(), nullptr);
}

TEST(MaterialTest, EverySlotIsCopiedForMaterials) {
    auto first = Material::Create(ShaderKind::Standard), second = Material::Create(ShaderKind::Standard);
    RendererMaterials r;
    r.SetSharedMaterials({first, second});
    const auto& own = r.GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], first);
    EXPECT_NE(own[1], second);
    EXPECT_TRUE(r.IsInstance(1));
}
