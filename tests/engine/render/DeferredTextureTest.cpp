// A deferred texture makes its pixels on their first use and never before; pixels of the wrong
// size are refused and leave it white; pixels set by hand replace the ones still to be made.
// Made ahead (a drawing back end is open), the pixels are made on a worker, for textures deferred
// before and after making ahead was turned on alike. Pixels that can be made again (a recipe, a
// picture file) are let go of when a back end holds its copy, and come back when read.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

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

TEST(DeferredTextureTest, MadeAheadThePixelsAreMadeOnAWorkerBeforeTheirFirstUse) {
    std::atomic<int> made{0}, offThisThread{0};
    const std::thread::id self = std::this_thread::get_id();
    auto green = [&](int w, int h) {
        return [&, w, h] {
            ++made;
            if (std::this_thread::get_id() != self) ++offThisThread;
            return std::make_shared<Texture2D>(w, h, Color(0, 1, 0, 1));
        };
    };
    TexturePtr before = Texture2D::Deferred(2, 2, green(2, 2));  // deferred while nothing draws
    Texture2D::SetMakeAhead(true);
    TexturePtr after = Texture2D::Deferred(3, 1, green(3, 1));
    TexturePtr replaced = Texture2D::Deferred(1, 1, green(1, 1));
    replaced->SetPixels({0, 0, 255, 255});
    Texture2D::SetMakeAhead(false);

    EXPECT_TRUE(before->IsDeferred());  // the first use still takes the pixels
    EXPECT_EQ(before->GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(after->GetPixel(2, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(after->GetPixels().size(), 3u * 1u * 4u);
    EXPECT_EQ(replaced->GetPixel(0, 0), Color(0, 0, 1, 1));  // set by hand, it keeps its own
    replaced.reset();                                        // lets go of the worker's result
    EXPECT_EQ(made, 3);
    EXPECT_EQ(offThisThread, 3);

    TexturePtr later = Texture2D::Deferred(1, 1, green(1, 1));  // off again: made on first use
    EXPECT_EQ(later->GetPixel(0, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(offThisThread, 3);
}

TEST(DeferredTextureTest, ReleasedPixelsAreMadeAgainOnlyWhenTheyCanBe) {
    int made = 0;
    auto blue = [&made] {
        ++made;
        return std::make_shared<Texture2D>(2, 2, Color(0, 0, 1, 1));
    };
    struct Case {
        const char* what;
        bool remake, changePixel;
        bool released;  // the CPU copy went
        Color afterwards;
    };
    const Case cases[] = {
        {"with a recipe: freed, and made again when read", true, false, true, Color(0, 0, 1, 1)},
        {"a changed pixel is the only copy: kept", true, true, false, Color(1, 0, 0, 1)},
        {"without a recipe: kept", false, false, false, Color(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        made = 0;
        TexturePtr texture = Texture2D::Deferred(2, 2, blue);
        if (c.remake) texture->SetRemake(blue);
        EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1));
        if (c.changePixel) texture->SetPixel(0, 0, Color(1, 0, 0, 1));
        texture->ReleasePixels();
        EXPECT_EQ(texture->IsDeferred(), c.released);
        EXPECT_EQ(texture->GetPixel(0, 0), c.afterwards);
        EXPECT_EQ(texture->GetPixels().size(), 2u * 2u * 4u);
        EXPECT_EQ(made, c.released ? 2 : 1);
    }
}

TEST(DeferredTextureTest, APictureFileGivesItsPixelsBackAfterTheyWereReleased) {
    testsupport::TempDir dir;
    auto checker = ProceduralTextures::Checker({1, 0, 0, 1}, {0, 0, 1, 1}, 2, 8);
    std::string path = (dir / "checker.png").string();
    ASSERT_TRUE(WritePng(path, checker->GetPixels(), checker->GetWidth(), checker->GetHeight()));
    TexturePtr loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded);
    loaded->ReleasePixels();
    EXPECT_TRUE(loaded->IsDeferred());
    EXPECT_EQ(loaded->GetPixels(), checker->GetPixels());
}
