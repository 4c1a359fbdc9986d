// The counters every drawing benchmark reports for its frames: draw calls, what was drawn and
// culled, uploads, allocations per frame and frames per second.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/render/RenderDevice.h"

namespace benchsupport {

inline void ReportRenderCounters(benchmark::State& state, const engine::RenderStats& stats,
                                 long allocations) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["visible"] = stats.visibleItems;
    state.counters["culled"] = stats.culledItems;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["uploaded_bytes"] = static_cast<double>(stats.uploadedBytes);  // of the last frame
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace benchsupport
