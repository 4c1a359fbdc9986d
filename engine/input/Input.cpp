/*
 * Forwards the static input calls to one process-wide InputState, kept with the back end, the
 * listeners and the vibration count in a block built on first use. BeginFrame has to run before a
 * frame's input is read: it starts the state's frame, lets the back end deliver events into it,
 * advances the axes and then calls the focus and pause listeners. Inject delivers straight to the
 * state and so passes by that dispatch.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/TextInput.h"

namespace engine {

namespace {

struct Listener {
    int id;
    InputEventKind kind;
    std::function<void(bool)> fn;
};

struct InputGlobals {
    InputState state;
    std::unique_ptr<InputBackend> backend;
    std::vector<Listener> listeners;
    // Names already reported, so a lookup repeated every frame logs once; std::less<> lets find
    // take the string_view without building a string.
    std::set<std::string, std::less<>> unknownAxes;
    // Not put back by Reset, so an id kept from before a reset cannot remove a listener added
    // after it.
    int nextListenerId = 1;
    int vibrations = 0;
};

InputGlobals& G() {
    static InputGlobals globals;
    return globals;
}

std::optional<InputAxis> AxisByName(std::string_view name) {
    auto axis = InputAxisFromName(name);
    if (!axis) {
        auto& seen = G().unknownAxes;
        if (seen.find(name) == seen.end()) {
            seen.emplace(name);
            Log::ErrorF("input", "unknown input axis \"{}\" (the axes are \"Horizontal\" and \"Vertical\")",
                        name);
        }
    }
    return axis;
}

int AddListener(InputEventKind kind, std::function<void(bool)> fn) {
    int id = G().nextListenerId++;
    G().listeners.push_back(Listener{id, kind, std::move(fn)});
    return id;
}

}  // namespace

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    G().backend = std::move(backend);
}
InputBackend* Input::backend() {
    return G().backend.get();
}
InputState& Input::State() {
    return G().state;
}

void Input::BeginFrame(double unscaledTime, float unscaledDeltaTime) {
    InputGlobals& g = G();
    g.state.BeginFrame(unscaledTime);
    // The state itself is the sink; pumping before UpdateAxes lets this frame's events count in
    // this frame's axes.
    if (g.backend) g.backend->Pump(g.state, unscaledTime);
    g.state.UpdateAxes(unscaledDeltaTime);
    if (g.state.notices().empty()) return;
    // A copy of the listeners: one may add or remove listeners while it runs.
    std::vector<Listener> listeners = g.listeners;
    // Each notice goes to the matching listeners in the order they were added. Because the loop
    // walks the copy, a listener removed by another one is still called for the rest of this
    // dispatch, and one added meanwhile hears nothing until a later frame.
    for (const InputState::Notice& n : g.state.notices())
        for (const Listener& l : listeners)
            if (l.kind == n.kind && l.fn) l.fn(n.flag);
}

void Input::Inject(const InputEvent& event) {
    G().state.Deliver(event);
}

void Input::Reset() {
    InputGlobals& g = G();
    g.backend.reset();
    g.state.Reset();
    g.listeners.clear();
    g.unknownAxes.clear();
    g.vibrations = 0;
    TextInput::Reset();
}

float Input::GetAxis(std::string_view name) {
    auto axis = AxisByName(name);
    return axis ? G().state.GetAxis(*axis) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto axis = AxisByName(name);
    return axis ? G().state.GetAxisRaw(*axis) : 0.0f;
}
float Input::GetAxis(InputAxis axis) {
    return G().state.GetAxis(axis);
}
float Input::GetAxisRaw(InputAxis axis) {
    return G().state.GetAxisRaw(axis);
}

bool Input::GetKey(KeyCode key) {
    return G().state.GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return G().state.GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return G().state.GetKeyUp(key);
}
bool Input::anyKey() {
    return G().state.anyKey();
}
bool Input::anyKeyDown() {
    return G().state.anyKeyDown();
}

bool Input::GetMouseButton(int button) {
    return G().state.GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return G().state.GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return G().state.GetMouseButtonUp(button);
}
glm::vec2 Input::mousePosition() {
    return G().state.mousePosition();
}
glm::vec2 Input::mouseScrollDelta() {
    return G().state.mouseScrollDelta();
}
const std::string& Input::inputString() {
    return G().state.inputString();
}

int Input::touchCount() {
    return G().state.touchCount();
}
Touch Input::GetTouch(int index) {
    const InputState& s = G().state;
    // Checked before the state is asked, so a bad index is logged and answered with a default
    // Touch; with 2 touches the valid indexes are 0 and 1.
    if (index < 0 || index >= s.touchCount()) {
        Log::ErrorF("input", "GetTouch({}) with {} touches", index, s.touchCount());
        return Touch{};
    }
    return s.GetTouch(index);
}
bool Input::touchSupported() {
    return G().state.touchSupported();
}
const std::vector<PointerEvent>& Input::PointerEvents() {
    return G().state.pointerEvents();
}

bool Input::hasFocus() {
    return G().state.hasFocus();
}
bool Input::isPaused() {
    return G().state.isPaused();
}
int Input::AddFocusListener(std::function<void(bool)> l) {
    return AddListener(InputEventKind::Focus, std::move(l));
}
int Input::AddPauseListener(std::function<void(bool)> l) {
    return AddListener(InputEventKind::Pause, std::move(l));
}
void Input::RemoveListener(int id) {
    // An id that matches nothing, such as one already removed, leaves the list as it is.
    std::erase_if(G().listeners, [id](const Listener& l) { return l.id == id; });
}

bool Input::quitRequested() {
    return G().state.quitRequested();
}
void Input::ClearQuitRequest() {
    G().state.ClearQuitRequest();
}

void Input::Vibrate() {
    ++G().vibrations;
}
int Input::vibrationCount() {
    return G().vibrations;
}

}  // namespace engine
