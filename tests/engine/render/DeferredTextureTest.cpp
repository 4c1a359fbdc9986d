// A deferred texture makes its pixels on their first use and never before; pixels of the wrong
// size are refused and leave it white; pixels set by hand replace the ones still to be made.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(DeferredTextureTest, PixelsAreMadeOnFirstUseOnceAndOfTheRightSize) {
    int made = 0;
    auto red = [&made](int w, int h) {
        return [&made, w, h] {
            ++made;
            return std::make_shared<Texture2D>(w, h, Color(1, 0, 0, 1));
        };
    };
    TexturePtr texture = Texture2D::Deferred(4, 2, red(4, 2));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(texture->IsDeferred());
    EXPECT_EQ(texture->GetWidth(), 4);  // known before the pixels
    EXPECT_EQ(texture->GetPixel(3, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(texture->GetPixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(texture->IsDeferred());

    LogCapture capture;
    TexturePtr wrong = Texture2D::Deferred(4, 2, red(3, 3));
    EXPECT_EQ(wrong->GetPixel(0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(wrong->GetPixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);

    TexturePtr replaced = Texture2D::Deferred(1, 1, red(1, 1));
    replaced->SetPixels({0, 0, 255, 255});
    EXPECT_EQ(replaced->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(made, 2);  // only the wrong one was made besides the first
}

TEST(DeferredTextureTest, BuiltInProceduralTexturesWaitUntilTheyAreRead) {
    TexturePtr paper = RenderAssets::FindTexture("Procedural/Paper");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetWidth(), 256);
    EXPECT_EQ(paper->name, "Paper");
    // Read, it has the generated look: not one flat colour.
    const auto& px = paper->GetPixels();
    EXPECT_FALSE(paper->IsDeferred());
    bool varied = false;
    for (std::size_t i = 4; i < px.size() && !varied; i += 4) varied = px[i] != px[0];
    EXPECT_TRUE(varied);
}
