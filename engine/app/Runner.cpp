#include "engine/app/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/app/AppSettings.h"
#include "engine/app/FramePacer.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/app/StartupClock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr int kDefaultWidth = 540;  // portrait, like the phones the game was made for
constexpr int kDefaultHeight = 960;

int RunHeadless(const RunOptions& options) {
    bool draw = !options.screenshot.empty();
    if (draw) {
        RenderOptions ro;
        ro.backend = RenderBackend::Headless;
        ro.width = 1280;
        ro.height = 720;
        ro.softwareRendering = true;
        if (!RenderSystem::Get().Init(ro)) return 1;
    }
    // Only the frame that is written is drawn: the last of --frames N, in its own render phase
    // (and those a tool asks for); a run that stops early (a replay at its end) draws its state
    // once after the last frame.
    bool drawThisFrame = false, drawn = false;
    int id = draw ? MainLoop::Get().AddHook(LoopPhase::Render, "render",
                                            [&] {
                                                if (!drawThisFrame) return;
                                                RenderSystem::Get().RenderFrame();
                                                drawn = true;
                                            })
                  : 0;
    HeadlessRunner runner(options.frameSeconds);
    int frames = options.frames > 0 ? options.frames : 1;
    for (int i = 0; i < frames && !Input::quitRequested(); ++i) {
        drawThisFrame = i == frames - 1 || (options.drawFrameWhen && options.drawFrameWhen());
        runner.RunFrames(1);
        if (options.stopWhen && options.stopWhen()) break;
    }
    int status = 0;
    if (draw) {
        if (!drawn) RenderSystem::Get().RenderFrame();
        if (RenderSystem::Get().Screenshot(options.screenshot))
            Log::InfoF("rollwork", "screenshot written to {}", options.screenshot);
        else
            status = 1;
        MainLoop::Get().RemoveHook(id);
        RenderSystem::Get().Shutdown();
    }
    return status;
}

std::string ScreenshotName(const std::string& dir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path folder = dir.empty() ? std::filesystem::current_path() : std::filesystem::path(dir);
    return (folder / (std::string("rollwork-") + stamp + ".png")).string();
}

// Leaving full screen puts back the window's own size: without a window manager SDL keeps the
// desktop's size as the window's, and the frame would go on being laid out for it.
void ToggleFullscreen(SDL_Window* window, bool fullscreen) {
    static int windowedWidth = 0, windowedHeight = 0;
    if (!fullscreen) {
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        // The window is first made as large as its display itself: without a window manager the
        // full-screen request alone leaves it at its old size.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    if (windowedWidth > 0 && windowedHeight > 0) SDL_SetWindowSize(window, windowedWidth, windowedHeight);
}

// Vsync is asked for, but many platforms (a software renderer, a virtual display) do not honour
// it: the pacer keeps the window to its rate either way, and to a few frames a second while the
// window has no focus.
constexpr int kUnfocusedFramesPerSecond = 15;
constexpr double kLoadingFrameWaitSeconds = 0.002;
constexpr auto kLoadingFrameIdle = std::chrono::microseconds(500);
using Clock = std::chrono::steady_clock;

int FramesPerSecond(const RunOptions& options, SDL_Window* window) {
    if (options.framesPerSecond >= 0) return options.framesPerSecond;
    int stored = StoredSettings::GetInt("FrameRate", -1);
    if (stored >= 0) return stored;
    SDL_DisplayMode mode{};
    if (window && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// The start-up figures, once each: the first frame drawn, and the first that draws a scene (more
// than a sky and a screen or two). Answers true once both are said.
bool ReportStartup(int frame) {
    constexpr int kSceneDrawCalls = 10;
    if (frame == 0)
        Log::InfoF("rollwork", "first frame drawn {:.0f} ms after start",
                   StartupClock::MillisecondsSinceExec());
    if (RenderSystem::Get().GetDrawCallCount() < kSceneDrawCalls) return false;
    Log::InfoF("rollwork", "first frame of the scene (frame {}) drawn {:.0f} ms after start", frame + 1,
               StartupClock::MillisecondsSinceExec());
    return true;
}

int RunWindow(const RunOptions& options) {
    RenderOptions ro;
    ro.backend = RenderBackend::Window;
    ro.width = StoredSettings::GetInt("WindowWidth", kDefaultWidth);
    ro.height = StoredSettings::GetInt("WindowHeight", kDefaultHeight);
    if (ro.width < 200 || ro.height < 200) {
        ro.width = kDefaultWidth;
        ro.height = kDefaultHeight;
    }
    if (!RenderSystem::Get().Init(ro)) {
        Log::Error("rollwork", "could not open a window; try --headless");
        return 1;
    }
    SDL_Window* window = RenderSystem::Get().GetDevice().GetWindow();
    if (window) SDL_SetWindowResizable(window, SDL_TRUE);
    Input::SetBackend(std::make_unique<SdlInput>());
    // Until the scene is first shown the frames hold a loading screen and are not paced, so that
    // loading goes on as fast as it can. They are drawn at most at the display's rate, and only
    // when the rasteriser is done with the last one: drawing each (a software rasteriser, or a
    // synchronous swap, spends about 10 ms on one at 1280x720) would make loading go at the pace
    // of drawing a cover that hardly changes. A frame left undrawn idles a moment rather than spin.
    bool sceneShown = false, drawn = false;
    Clock::time_point lastDrawn{};
    Clock::duration loadingPeriod{};
    int renderHook = MainLoop::Get().AddHook(LoopPhase::Render, "render", [&] {
        drawn = sceneShown;
        if (!drawn) {
            bool due = Clock::now() - lastDrawn >= loadingPeriod;
            drawn = due && RenderSystem::Get().LastFrameDone(kLoadingFrameWaitSeconds);
            if (!due) std::this_thread::sleep_for(kLoadingFrameIdle);
        }
        if (!drawn) return;
        lastDrawn = Clock::now();
        RenderSystem::Get().RenderFrame();
    });

    // Full screen is read from the window each time: a stored resolution may have changed it.
    auto isFullscreen = [window] {
        return window &&
               (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    };
    int width = ro.width, height = ro.height;
    const int framesPerSecond = FramesPerSecond(options, window);
    FramePacer pacer(framesPerSecond);
    if (framesPerSecond > 0)
        loadingPeriod =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    Log::InfoF("rollwork", "frames paced to {} a second", framesPerSecond);
    auto last = std::chrono::steady_clock::now();
    int status = 0;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        MainLoop::Get().Frame(dt);
        if (!sceneShown && drawn) sceneShown = ReportStartup(frame);
        if (Input::quitRequested()) break;
        if (options.stopWhen && options.stopWhen()) break;
        if (AppSettings::backButtonQuits && Input::GetKeyDown(KeyCode::Escape)) break;
        if (Input::GetKeyDown(KeyCode::F11) && window) ToggleFullscreen(window, isFullscreen());
        if (Input::GetKeyDown(KeyCode::F12)) {
            std::string path = ScreenshotName(options.screenshotDir);
            if (RenderSystem::Get().Screenshot(path))
                Log::InfoF("rollwork", "screenshot written to {}", path);
        }
        if (window) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            if (w > 0 && h > 0 && (w != width || h != height)) {
                width = w;
                height = h;
                RenderSystem::Get().GetDevice().Resize(w, h);
                if (!isFullscreen()) {
                    StoredSettings::SetInt("WindowWidth", w);
                    StoredSettings::SetInt("WindowHeight", h);
                }
            }
            bool focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
            int rate = framesPerSecond > 0 && !focused ? std::min(framesPerSecond, kUnfocusedFramesPerSecond)
                                                       : framesPerSecond;
            if (rate != pacer.rate()) pacer.SetRate(rate);
        }
        if (sceneShown) pacer.EndFrame();
    }
    if (!options.screenshot.empty() && !RenderSystem::Get().Screenshot(options.screenshot)) status = 1;
    MainLoop::Get().RemoveHook(renderHook);
    RenderSystem::Get().Shutdown();
    return status;
}

}  // namespace

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunGame(const RunOptions& options) {
    // The sound card when there is one; otherwise silence, said once. A headless run (tests,
    // replays, tools) has nobody listening: it does not open the card at all.
    AudioSystem::Get().Init(options.window ? AudioBackend::Device : AudioBackend::Null);
    int status = options.window ? RunWindow(options) : RunHeadless(options);
    AudioSystem::Get().Shutdown();
    return status;
}

}  // namespace engine
