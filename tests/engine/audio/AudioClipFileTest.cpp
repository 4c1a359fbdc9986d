// Clips read from files: the header gives the format and length at once, the samples are decoded
// when first asked for, and what a broken file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A 16-bit PCM WAV of the given samples; `claimedFrames` is what its header says it holds.
void WriteWav(const std::filesystem::path& file, int channels, int rate,
              const std::vector<std::int16_t>& samples, std::uint32_t claimedFrames) {
    auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t dataBytes = claimedFrames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, static_cast<std::uint16_t>(channels));
    u32(out, static_cast<std::uint32_t>(rate));
    u32(out, static_cast<std::uint32_t>(rate * channels * 2));
    u16(out, static_cast<std::uint16_t>(channels * 2));
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * 2));
}

class AudioClipFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("rollwork-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(AudioClipFileTest, HeaderGivesTheLengthAndTheSamplesDecodeWhenAskedFor) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 2 * 800; ++i) samples.push_back(static_cast<std::int16_t>(i * 13 - 9000));
    WriteWav(dir / "tone.wav", 2, 8000, samples, 800);
    auto clip = AudioClip::FromFile(dir / "tone.wav", "tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samplesPerChannel(), 800);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->samples(), samples);
}

TEST_F(AudioClipFileTest, AFileCutShortGivesWhatItHoldsAndOthersNoClip) {
    // Cut short: the length is what the file holds, not what its header claims.
    std::vector<std::int16_t> half(400, 1234);
    WriteWav(dir / "short.wav", 1, 8000, half, 800);
    auto clip = AudioClip::FromFile(dir / "short.wav", "short");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samplesPerChannel(), 400);
    EXPECT_EQ(clip->samples(), half);
    // Not a sound, and no file at all.
    std::ofstream(dir / "text.wav") << "not a sound";
    for (const char* name : {"text.wav", "absent.wav"}) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromFile(dir / name, name), nullptr) << name;
        EXPECT_EQ(log.Count(LogLevel::Warning, "cannot read"), 1u) << name;
    }
}

// Lengths come from headers before anything is decoded (a headless run decodes nothing, yet sounds
// last as long as they play): for every shipped clip the header agrees with the decoded samples.
TEST(AudioClipShippedTest, EveryShippedClipDecodesToTheLengthItsHeaderGives) {
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ROLLWORK_ASSETS_DIR)) {
        std::string extension = entry.path().extension().string();
        if (extension != ".ogg" && extension != ".wav") continue;
        ++clips;
        auto clip = AudioClip::FromFile(entry.path(), entry.path().stem().string());
        ASSERT_NE(clip, nullptr) << entry.path();
        LogCapture log;
        const auto& samples = clip->samples();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << entry.path();
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(clip->samplesPerChannel() * clip->channels()))
            << entry.path();
    }
    EXPECT_GT(clips, 0);
}
