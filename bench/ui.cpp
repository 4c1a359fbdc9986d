// The UI's costs: laying out and drawing a screen of 200 elements (images, texts, buttons in a
// scrolled vertical list) into overlay quads, and through the GL back end on the CPU rasteriser;
// building the glyphs of a 1,000-character Chinese text the first time (shaping, rasterising,
// packing) and the second time (all cached). Counters: quads, draw calls, allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8Text.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

// Returns the RectTransform rather than the object: callers adjust its anchors directly or go
// through gameObject() to add more components. Anchors and pivot keep their defaults unless the
// caller sets them.
RectTransform* Node(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

// 200 elements: a background, 40 rows of (frame image, icon, text, count text, button), a list
// with a layout group and a fitter.
void BuildScreen() {
    World::Get().Reset();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // One texture and one sprite serve all 80 images (a frame and an icon in each of 40 rows), so
    // the images give no reason to switch textures between rows.
    auto texture = std::make_shared<Texture2D>(64, 64, Color(0.8f, 0.8f, 0.9f, 1.0f));
    texture->filterMode = FilterMode::Bilinear;
    SpritePtr sprite = Sprites::FromTexture(texture, "bench");
    // The list is a clipping window 1800 high. Its content comes to 40 rows of 90 plus 39 gaps of
    // 4, which is 3756, so about half of the rows lie outside the mask.
    RectTransform* list = Node("List", root->transform(), {1000, 1800}, {0, 0});
    list->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Node("Content", list->transform(), {0, 0}, {0, 0});
    // Both anchors sit on the list's top edge and span its width, so a sizeDelta of 0 means full
    // width. With the pivot at the top as well, the content grows downwards when the fitter
    // changes its height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 40; ++i) {
        RectTransform* row = Node("Row", content->transform(), {0, 90}, {0, 0});
        // The layout group stacks rows by preferred height, and the fitter sums the same values
        // for the content, so this figure sets the length of the list.
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
        row->gameObject()->AddComponent<Image>()->sprite = sprite;
        auto* icon = Node("Icon", row->transform(), {70, 70}, {-420, 0})->gameObject()->AddComponent<Image>();
        icon->sprite = sprite;
        auto* label = Node("Label", row->transform(), {600, 80}, {0, 0})->gameObject()->AddComponent<Text>();
        // Latin letters, digits and Chinese in one string make the layout deal with mixed scripts,
        // and the row number makes each label differ.
        label->text = "Stage " + std::to_string(i + 1) + " 第" + std::to_string(i + 1) + "关 rolling";
        label->fontSize = 40;
        auto* count =
            Node("Count", row->transform(), {100, 80}, {350, 0})->gameObject()->AddComponent<Text>();
        count->text = "x" + std::to_string(i);
        count->fontSize = 40;
        row->gameObject()->AddComponent<Button>();
    }
}

void BM_LayoutAndDrawQuads(benchmark::State& state) {
    // The override is static state that outlasts this function, so it is set back to zero at the
    // end. It matches the size passed to Draw, which keeps layout and drawing on the same screen.
    Canvas::SetScreenSizeOverride({1080, 1920});
    BuildScreen();
    std::vector<OverlayQuad> quads;
    // This draw also grows the vector to its full size. The clear() in the loop keeps that
    // capacity, so the vector itself needs no new memory while allocations are counted.
    UISystem::Draw(quads, 1080, 1920);  // glyphs built once before timing
    const long before = testsupport::AllocationCount();
    for (auto _ : state) {
        quads.clear();
        UISystem::Draw(quads, 1080, 1920);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = static_cast<double>(quads.size());
    // A steady frame should allocate nothing.
    state.counters["allocsPerFrame"] = static_cast<double>(testsupport::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
    World::Get().Reset();
    Canvas::SetScreenSizeOverride({0, 0});
}
BENCHMARK(BM_LayoutAndDrawQuads)->Unit(benchmark::kMicrosecond);

void BM_DrawScreenThroughGl(benchmark::State& state) {
    RenderOptions options;
    options.width = 720;
    options.height = 1280;
    options.softwareRendering = true;
    // A machine without a usable GL context reports the benchmark as skipped. Nothing has been
    // built at this point, so there is nothing to tear down.
    if (!RenderSystem::Get().Init(options)) {
        state.SkipWithError("no OpenGL through EGL");
        return;
    }
    BuildScreen();
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    UISystem::Install();
    // One untimed frame takes the first-use costs, such as building the glyphs, out of the
    // measurement.
    RenderSystem::Get().RenderFrame();
    for (auto _ : state) {
        RenderSystem::Get().RenderFrame();
        // Waits for the submitted GL work to complete; without it the loop could time little more
        // than the issuing of commands.
        RenderSystem::Get().GetDevice().Finish();
    }
    state.counters["drawCalls"] = RenderSystem::Get().GetDrawCallCount();
    state.counters["quads"] = UISystem::lastQuadCount();
    // Teardown runs in the reverse order of set-up: the UI hook, then the scene, then the renderer
    // that both depend on.
    UISystem::Uninstall();
    World::Get().Reset();
    RenderSystem::Get().Shutdown();
}
BENCHMARK(BM_DrawScreenThroughGl)->Unit(benchmark::kMillisecond);

// 1,000 different-enough Chinese characters: the CJK block walked with a stride.
std::string ChineseText() {
    std::u32string cps;
    // The last step is 999 * 7 = 6993, below 0x5000, so the remainder does not wrap here and the
    // 1,000 code points from 0x4E00 to 0x6951 are all different.
    for (int i = 0; i < 1000; ++i) cps.push_back(static_cast<char32_t>(0x4E00 + (i * 7) % 0x5000));
    return Utf8::Encode(cps);
}

// Does what drawing a text needs from the atlas: lays the text out, asks for each resulting glyph
// by face and index, then flushes once for the whole batch. The size given to Get must stay equal
// to fontSize, or the atlas would hold glyphs of another size than the layout used.
void GlyphPass(const std::string& text) {
    TextLayoutOptions o;
    o.fontSize = 48;
    o.wrapWidth = 1000;
    TextLayoutResult r;
    TextLayout::Build(text, o, r);
    for (auto& g : r.glyphs) benchmark::DoNotOptimize(GlyphAtlas::Get("", g.face, g.glyph, 48));
    GlyphAtlas::Flush();
}

void BM_ChineseGlyphsFirstTime(benchmark::State& state) {
    std::string text = ChineseText();
    for (auto _ : state) {
        // Emptying the atlas is kept out of the time, yet must happen in each iteration, or the
        // second one would already find its glyphs cached.
        state.PauseTiming();
        GlyphAtlas::Clear();
        state.ResumeTiming();
        GlyphPass(text);
    }
    // The atlas was cleared before the last pass, so both counters describe a single pass.
    state.counters["glyphs"] = GlyphAtlas::glyphCount();
    state.counters["pages"] = GlyphAtlas::pageCount();
}
BENCHMARK(BM_ChineseGlyphsFirstTime)->Unit(benchmark::kMillisecond);

void BM_ChineseGlyphsSecondTime(benchmark::State& state) {
    std::string text = ChineseText();
    // Fills the atlas before timing, so that the loop measures layout and cache lookups without
    // rasterising.
    GlyphPass(text);
    for (auto _ : state) GlyphPass(text);
    state.counters["glyphs"] = GlyphAtlas::glyphCount();
}
BENCHMARK(BM_ChineseGlyphsSecondTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
