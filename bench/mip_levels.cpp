// Making a texture's smaller mip levels on the CPU, as the GL back end does on each upload: a
// glyph page (1024 × 1024, one byte a texel, made again whenever new glyphs land on it), a UI
// atlas (512 × 640 RGBA) and a picture of odd sizes (968 × 912 RGBA).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipLevels.h"

namespace {

void BM_MipChain(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int channels = static_cast<int>(state.range(2));
    std::vector<std::uint8_t> top(static_cast<std::size_t>(width) * height * channels);
    for (std::size_t i = 0; i < top.size(); ++i) top[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    std::vector<std::uint8_t> above, level;
    for (auto _ : state) {
        const std::uint8_t* source = top.data();
        int w = width, h = height;
        while (w > 1 || h > 1) {
            engine::MakeNextMipLevel(source, w, h, channels, level);
            w = engine::NextMipSize(w);
            h = engine::NextMipSize(h);
            std::swap(above, level);
            source = above.data();
        }
        benchmark::DoNotOptimize(source);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(top.size()));
}
BENCHMARK(BM_MipChain)
    ->Args({1024, 1024, 1})
    ->Args({512, 640, 4})
    ->Args({968, 912, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
