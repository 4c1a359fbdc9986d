// Kept program binaries: a device with a program folder keeps what it links there, a later device
// loads it instead of compiling and draws the same picture, and a file the driver does not take
// (damaged, or another's) is compiled again and replaced; binaries unused for long are forgotten.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/render/GlProgramBinaries.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/engine/render/PictureScene.h"

using namespace engine;
namespace binaries = engine::gldevice::ProgramBinaries;

namespace {

struct DeviceRun {
    rendertest::Picture picture;
    int loaded = 0, stored = 0;
};

// A new device keeping its programs in `folder` draws the picture scene once.
DeviceRun DrawWithFolder(const std::filesystem::path& folder) {
    DeviceRun run;
    int loaded = binaries::loadedCount(), stored = binaries::storedCount();
    RenderOptions options;
    options.backend = RenderBackend::Headless;
    options.softwareRendering = true;
    options.width = 160;
    options.height = 90;
    options.programCache = folder.string();
    auto device = CreateRenderDevice(options);
    if (!device) return run;
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    device->Render(frame);
    device->ReadPixels(run.picture.rgba, run.picture.width, run.picture.height);
    run.loaded = binaries::loadedCount() - loaded;
    run.stored = binaries::storedCount() - stored;
    return run;
}

}  // namespace

TEST(ProgramBinariesTest, ALaterDeviceLoadsTheKeptProgramsAndAnUnusableFileIsCompiledAgain) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rollwork-programs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;

    DeviceRun first = DrawWithFolder(folder / "programs");
    if (first.picture.rgba.empty()) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    ASSERT_GT(first.stored, 0) << "the linked programs are kept";
    EXPECT_EQ(first.loaded, 0);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "programs"))
        ++files;
    EXPECT_EQ(files, first.stored);

    DeviceRun second = DrawWithFolder(folder / "programs");
    EXPECT_EQ(second.loaded, first.stored) << "every program comes from its binary";
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(rendertest::Compare(first.picture, second.picture, 0).maxChannel, 0);

    // Half the files are not ours at all, the others hold a damaged binary under a good header.
    int index = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "programs")) {
        std::string bytes;
        {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (index++ % 2 == 0) {
            bytes = "not a program";
        } else {
            for (std::size_t i = 20; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        }
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    LogCapture log;
    DeviceRun damaged = DrawWithFolder(folder / "programs");
    EXPECT_EQ(damaged.loaded, 0);
    EXPECT_EQ(damaged.stored, first.stored) << "each unusable file is replaced";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(rendertest::Compare(first.picture, damaged.picture, 0).maxChannel, 0);
    EXPECT_EQ(DrawWithFolder(folder / "programs").loaded, first.stored);

    // Binaries unused for long are forgotten when a device starts; one it loads starts its age again.
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto nearlyOld = now - binaries::kUnusedBinaryAge + std::chrono::hours(24);
    const auto old = now - binaries::kUnusedBinaryAge - std::chrono::hours(24);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "programs")) {
        std::filesystem::last_write_time(entry.path(), nearlyOld);
        kept.push_back(entry.path());
    }
    std::ofstream(folder / "programs" / "notes.txt") << "not a binary";
    std::filesystem::last_write_time(folder / "programs" / "notes.txt", old);
    EXPECT_EQ(DrawWithFolder(folder / "programs").loaded, first.stored);
    for (const auto& file : kept)
        EXPECT_GT(std::filesystem::last_write_time(file), nearlyOld) << "loading " << file << " renews it";
    std::filesystem::last_write_time(kept.front(), old);
    binaries::ForgetUnused((folder / "programs").string());
    EXPECT_FALSE(std::filesystem::exists(kept.front()));
    EXPECT_TRUE(std::filesystem::exists(kept.back()));
    EXPECT_TRUE(std::filesystem::exists(folder / "programs" / "notes.txt")) << "only binaries are ours";

    // Without a folder nothing is kept.
    DeviceRun none = DrawWithFolder("");
    EXPECT_EQ(none.loaded + none.stored, 0);
    std::filesystem::remove_all(folder);
}
