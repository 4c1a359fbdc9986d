// One window frame in the rasteriser's hands at a time. A software rasteriser queues the frames it
// is given without making the main thread wait: frames that are cheap to ask for (a loading cover
// over the sky) pile up many deep, and the frame that first shows a stage then waits behind all of
// them before a pixel of its own is drawn; in play the queue would add its length to the time from
// a touch to its picture. So a frame waits, before it starts drawing, until the one before it is
// finished; its input and logic still run while the rasteriser works on the one before. A loop
// that need not show every frame (a loading screen) can ask instead and skip drawing the frame.
#include <algorithm>

#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

namespace {
// A frame that is not done in this time is not waited for any longer (a stalled driver must not
// hang the game).
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;
}  // namespace

void GlRenderDevice::WaitForFrameBefore() {
    if (!_frameInFlight) return;
    glClientWaitSync(_frameInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(_frameInFlight);
    _frameInFlight = nullptr;
}

bool GlRenderDevice::LastFrameDone(double maxSeconds) {
    if (!_frameInFlight) return true;
    _context->MakeCurrent();
    auto wait = static_cast<GLuint64>(std::clamp(maxSeconds, 0.0, 1.0) * 1e9);
    if (glClientWaitSync(_frameInFlight, 0, wait) == GL_TIMEOUT_EXPIRED) return false;
    glDeleteSync(_frameInFlight);
    _frameInFlight = nullptr;
    return true;
}

void GlRenderDevice::MarkFrameSent() {
    if (_frameInFlight) glDeleteSync(_frameInFlight);
    _frameInFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // sent now, so that asking without waiting sees it signalled once the frame is done
}

}  // namespace gldevice
}  // namespace engine
