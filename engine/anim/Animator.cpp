// The animator: layer state machines, clip sampling with cross-fades, pose writing, events.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationTargets.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Plays an animator controller: each layer runs its own state machine, and the blended clip values
// are written to the animator's object and those below it. Step drives this in a fixed order: bind
// curves to targets if needed, advance the layers, sample into `_values`, write what changed, then
// send the events passed. Bind gives each target a run of slots in `_values`, with `_defaults`
// holding what the target read at that moment. Play and the parameter setters only change run
// state, which the next Step turns into a pose.
ENGINE_ENUM(AnimatorUpdateMode, {{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}});

ENGINE_REGISTER(Animator, Behaviour) {
    type.Field("controller", &Animator::controller);
    type.Field("speed", &Animator::speed);
    type.Field("updateMode", &Animator::updateMode);
    type.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
}

namespace {
constexpr int kMaxTransitionsPerStep = 8;  // bounds chains of zero-length states
constexpr int kMaxLoopsPerEvent = 64;      // occurrences of one event in one step of a looping state
// Lets CurrentStateName answer a reference even when there is no state.
const std::string kNoName;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = AnimatorStringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// ----- lifecycle

void Animator::Awake() {
    // A controller already set from code wins over the named one, and a failed load is not tried
    // again.
    if (!_controller && !_loadTried && !controller.empty()) {
        _loadTried = true;
        auto c = AnimationAssets::LoadController(controller);
        if (!c) Log::ErrorF("Anim", "{}: no animator controller \"{}\"", name(), controller);
        // A null controller is accepted here: it leaves no layers, and Step then returns at once.
        SetController(std::move(c));
    }
}

void Animator::OnEnable() {
    // The reset asked for by OnDisable waits until now, so the last state can still be queried
    // while the object is inactive.
    if (_resetOnEnable) {
        _resetOnEnable = false;
        ResetStates();
    }
    AnimatorSystem::Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(this);
    // The object going inactive (not just this component) starts the state machine afresh.
    if (gameObject() && !gameObject()->activeInHierarchy() && !keepAnimatorStateOnDisable)
        _resetOnEnable = true;
}

void Animator::OnDestroy() {
    // The system was handed a raw pointer to this animator, so it has to be taken out before the
    // object goes.
    AnimatorSystem::Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    _controller = std::move(c);
    // Slots and targets were laid out for the old controller's clips; clearing the flag makes the
    // next Step bind again before it samples.
    _bound = false;
    _targets.clear();
    _groups.clear();
    ResetStates();
}

// Puts the layers back to their default states and the parameters to their default values. Without
// a controller both lists stay empty.
void Animator::ResetStates() {
    _layers.clear();
    _params.clear();
    if (!_controller) return;
    // All runs must exist before the first StartState, which works out the layer's index from the
    // run's address inside this vector.
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].weight = _controller->layers[i].weight;
        StartState(_layers[i], _controller->layers[i].defaultState, 0.0f, 0.0f);
    }
    for (const AnimatorParameter& p : _controller->parameters) {
        Param v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        _params.push_back(v);
    }
}

// ----- binding

void Animator::Rebind() {
    // Binds right away and not at the next Step, so the targets' present values become the new
    // defaults. States and parameters are left as they are.
    _bound = false;
    Bind();
}

// Answers the index of the target a curve drives, adding it on first use, or -1 when the object,
// component or property is not found. Curves for the channels of one property share a target, as
// do curves of different clips.
int Animator::FindOrAddTarget(const ClipCurve& curve) {
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        const Target& t = _targets[i];
        if (t.property == curve.property && t.path == curve.path && t.name == curve.name)
            return static_cast<int>(i);
    }
    Transform* root = transform();
    Transform* at = curve.path.empty() ? root : root->Find(curve.path);
    if (!at) return -1;  // nothing at that path: the curve animates nothing
    Target t;
    t.property = curve.property;
    t.transform = at;
    t.path = curve.path;
    t.name = curve.name;
    // The target's slots start where the previous ones end: after a three-channel target at 0 and
    // a four-channel one at 3, the next starts at 7.
    t.first = static_cast<int>(_defaults.size());
    GameObject* o = at->gameObject();
    float d[4] = {0, 0, 0, 0};
    switch (curve.property) {
        case AnimatedProperty::LocalPosition: {
            glm::vec3 v = at->localPosition();
            d[0] = v.x, d[1] = v.y, d[2] = v.z;
            break;
        }
        case AnimatedProperty::LocalEuler: {
            glm::vec3 v = at->localEulerAngles();
            d[0] = v.x, d[1] = v.y, d[2] = v.z;
            break;
        }
        case AnimatedProperty::LocalRotation: {
            glm::quat q = at->localRotation();
            // Stored as x, y, z, w; Write has to reorder them because glm's constructor takes w
            // first.
            d[0] = q.x, d[1] = q.y, d[2] = q.z, d[3] = q.w;
            break;
        }
        case AnimatedProperty::LocalScale: {
            glm::vec3 v = at->localScale();
            d[0] = v.x, d[1] = v.y, d[2] = v.z;
            break;
        }
        case AnimatedProperty::Active:
            d[0] = o->activeSelf() ? 1.0f : 0.0f;
            break;
        case AnimatedProperty::MaterialFloat:
        case AnimatedProperty::MaterialColor: {
            // The first component that knows the property name is the one driven; later ones are
            // not asked.
            for (const auto& c : o->components()) {
                auto* m = dynamic_cast<AnimatedMaterialProperties*>(c.get());
                if (!m) continue;
                int id = m->FindAnimatedProperty(curve.name);
                if (id < 0) continue;
                t.material = m;
                // Write tests this reference before it uses the `material`, `behaviour` or `flag`
                // pointer.
                t.component = c.get();
                t.propertyId = id;
                break;
            }
            if (!t.material) return -1;
            if (curve.property == AnimatedProperty::MaterialFloat) {
                d[0] = t.material->GetAnimatedFloat(t.propertyId);
            } else {
                glm::vec4 c = t.material->GetAnimatedColor(t.propertyId);
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
            }
            break;
        }
        case AnimatedProperty::Enabled: {
            const TypeInfo* type = TypeRegistry::Find(curve.name);
            Component* c = type ? o->GetComponent(*type) : nullptr;
            if (!c) return -1;
            t.component = c;
            // Either `behaviour` or `flag` is set, never both; a component that is a Behaviour is
            // driven as one even if it also has the flag interface.
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                t.behaviour = b;
                d[0] = b->enabled() ? 1.0f : 0.0f;
            } else if (auto* f = dynamic_cast<AnimatedEnabledFlag*>(c)) {
                t.flag = f;
                d[0] = f->GetAnimatedEnabled() ? 1.0f : 0.0f;
            } else {
                return -1;
            }
            break;
        }
    }
    // Slots are added only after the last return of -1, so a curve that finds nothing leaves no
    // trace in the layout.
    for (int i = 0; i < ChannelCount(curve.property); ++i) _defaults.push_back(d[i]);
    _targets.push_back(std::move(t));
    const int index = static_cast<int>(_targets.size()) - 1;
    // Placement targets are also gathered per transform, so that Write can hand position, rotation
    // and scale to the pose writer in one call.
    if (curve.property == AnimatedProperty::LocalPosition || curve.property == AnimatedProperty::LocalEuler ||
        curve.property == AnimatedProperty::LocalRotation || curve.property == AnimatedProperty::LocalScale) {
        PoseGroup* g = nullptr;
        for (PoseGroup& pg : _groups)
            if (pg.transform.Get() == at) g = &pg;
        if (!g) {
            _groups.emplace_back();
            g = &_groups.back();
            g->transform = at;
        }
        if (curve.property == AnimatedProperty::LocalPosition)
            g->position = index;
        else if (curve.property == AnimatedProperty::LocalEuler)
            g->euler = index;
        else if (curve.property == AnimatedProperty::LocalRotation)
            g->rotation = index;
        else
            g->scale = index;
    }
    return index;
}

// Lays out the slots for all clips of the controller. `_curveValue` lists the clips' curves one
// after another and `_clipOffset` says where each clip begins: with clips of 5 and 3 curves the
// offsets are 0 and 5, and curve 2 of the second clip is entry 7.
void Animator::Bind() {
    _bound = true;
    _targets.clear();
    _groups.clear();
    _defaults.clear();
    _clipOffset.clear();
    _curveValue.clear();
    if (!_controller) return;
    for (const auto& clip : _controller->clips) {
        _clipOffset.push_back(static_cast<int>(_curveValue.size()));
        for (const ClipCurve& c : clip->curves) {
            int t = FindOrAddTarget(c);
            // The curve's slot is its target's first slot plus its channel; -1 marks a curve
            // without a target, which Sample skips.
            _curveValue.push_back(t < 0 ? -1 : _targets[static_cast<std::size_t>(t)].first + c.channel);
        }
    }
    // Gives both vectors the same size, which the copy in Evaluate needs.
    _values = _defaults;
}

// ----- playing

int Animator::ResolveLayer(int stateHash, int layer) const {
    if (!_controller) return -1;
    // A layer number of 0 or more is only checked for the state; a negative one searches for the
    // first layer that has it.
    if (layer >= 0) {
        if (layer >= layerCount()) return -1;
        return _controller->layers[static_cast<std::size_t>(layer)].FindState(stateHash) >= 0 ? layer : -1;
    }
    for (int i = 0; i < layerCount(); ++i)
        if (_controller->layers[static_cast<std::size_t>(i)].FindState(stateHash) >= 0) return i;
    return -1;
}

// Makes `state` the layer's current one, fading from the old state when `fadeSeconds` is positive
// and cutting otherwise. `run` must be an element of `_layers`, since its address gives the layer
// index.
void Animator::StartState(LayerRun& run, int state, float normalizedTime, float fadeSeconds) {
    const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(&run - _layers.data())];
    if (fadeSeconds > 0.0f && run.state >= 0) {
        // Only two states are ever blended: a fade begun during another drops the older outgoing
        // state and continues from the current one.
        run.previous = run.state;
        run.previousTime = run.time;
        run.fadeDuration = fadeSeconds;
        run.fadeElapsed = 0.0f;
    } else {
        run.previous = -1;
    }
    // Asking for the running state without a start time leaves its clock running.
    if (run.state == state && normalizedTime == kKeepTime) return;
    run.state = state;
    float nt = normalizedTime == kKeepTime ? 0.0f : normalizedTime;
    // Run times are kept in the units of StateLength, before the state's speed: a start of 0.25 in
    // a state of length 2 gives 0.5.
    run.time =
        static_cast<double>(nt) * _controller->StateLength(layer.states[static_cast<std::size_t>(state)]);
    // Lets the first step count an event or exit time lying exactly on the start time, which later
    // steps leave out.
    run.entered = true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(AnimatorStringToHash(stateName), layer, normalizedTime);
}

// Switches without a fade and ends any fade in progress. An unknown state logs a warning and
// changes nothing.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int li = ResolveLayer(stateHash, layer);
    if (li < 0) {
        Log::WarningF("Anim", "{}: no animator state with hash {} on layer {}", name(), stateHash, layer);
        return;
    }
    LayerRun& run = _layers[static_cast<std::size_t>(li)];
    run.previous = -1;
    StartState(run, _controller->layers[static_cast<std::size_t>(li)].FindState(stateHash), normalizedTime,
               0.0f);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTime) {
    int hash = AnimatorStringToHash(stateName);
    int li = ResolveLayer(hash, layer);
    if (li < 0) {
        Log::WarningF("Anim", "{}: no animator state \"{}\" on layer {}", name(), stateName, layer);
        return;
    }
    LayerRun& run = _layers[static_cast<std::size_t>(li)];
    int state = _controller->layers[static_cast<std::size_t>(li)].FindState(hash);
    // Must come before StartState, which would otherwise begin a fade from the state to itself.
    if (run.state == state && normalizedTime == kKeepTime) return;
    StartState(run, state, normalizedTime, std::max(0.0f, seconds));
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
    int li = ResolveLayer(AnimatorStringToHash(stateName), layer);
    float seconds = 0.0f;
    // When the state is not found the duration stays 0, and the call below logs the warning.
    if (li >= 0) {
        const LayerRun& run = _layers[static_cast<std::size_t>(li)];
        const AnimatorState& cur =
            _controller->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(run.state)];
        // The duration is a fraction of the current state's playing time: 0.25 of a state of
        // length 2 at speed 2 is 0.25 seconds. The lower bound keeps a speed of 0 from dividing by
        // zero.
        seconds = normalizedDuration * _controller->StateLength(cur) / std::max(1e-6f, std::abs(cur.speed));
    }
    CrossFadeInFixedTime(stateName, seconds, layer, normalizedTime);
}

bool Animator::HasState(int layer, int stateHash) const {
    return _controller && layer >= 0 && layer < layerCount() &&
           _controller->layers[static_cast<std::size_t>(layer)].FindState(stateHash) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!_controller) return -1;
    for (int i = 0; i < layerCount(); ++i)
        if (_controller->layers[static_cast<std::size_t>(i)].name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is ignored, as Evaluate samples it at full weight whatever is stored.
    if (layer > 0 && layer < layerCount())
        _layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ----- parameters

Animator::Param* Animator::FindParam(std::string_view n, AnimatorParameterType type, const char* what) {
    // The type has to match as well as the name, so SetBool on a trigger warns and does nothing.
    // The pointer returned leads into `_params` and holds only until ResetStates rebuilds that
    // list.
    int i = _controller ? _controller->FindParameter(AnimatorStringToHash(n)) : -1;
    if (i < 0 || _controller->parameters[static_cast<std::size_t>(i)].type != type) {
        Log::WarningF("Anim", "{}: {}: no such parameter \"{}\"", name(), what, n);
        return nullptr;
    }
    return &_params[static_cast<std::size_t>(i)];
}

// The reading variant answers null without a warning, which lets GetBool try two types in turn.
const Animator::Param* Animator::FindParam(std::string_view n, AnimatorParameterType type) const {
    int i = _controller ? _controller->FindParameter(AnimatorStringToHash(n)) : -1;
    if (i < 0 || _controller->parameters[static_cast<std::size_t>(i)].type != type) return nullptr;
    return &_params[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view n, bool v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Bool, "SetBool")) p->b = v;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Float, "SetFloat")) p->f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Int, "SetInteger")) p->i = v;
}
void Animator::SetTrigger(std::string_view n) {
    // A trigger shares the bool field and stays set until a transition that names it is taken or
    // ResetTrigger clears it.
    if (Param* p = FindParam(n, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorParameterType::Bool);
    if (!p) p = FindParam(n, AnimatorParameterType::Trigger);
    return p && p->b;
}
float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorParameterType::Int);
    return p ? p->i : 0;
}

// Every condition has to hold, so a transition without conditions always passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& def = _controller->parameters[static_cast<std::size_t>(c.parameter)];
        const Param& p = _params[static_cast<std::size_t>(c.parameter)];
        // Ints are compared as floats, and bools and triggers as 0 or 1: an int of 3 passes
        // Greater with a threshold of 2.5.
        const float v = def.type == AnimatorParameterType::Float ? p.f
                        : def.type == AnimatorParameterType::Int ? static_cast<float>(p.i)
                                                                 : (p.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // Called only for a transition that is being taken; merely testing the conditions leaves
    // triggers set.
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            _params[static_cast<std::size_t>(c.parameter)].b = false;
}

// A transition that holds before any time passes: from any state, on conditions alone, or at an
// exit time a non-looping state has already passed.
const AnimatorTransition* Animator::ReadyTransition(int li, const LayerRun& run) const {
    const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(li)];
    // Transitions from any state go before the state's own, and within a list the first that holds
    // wins.
    for (const AnimatorTransition& t : layer.anyState)
        if ((t.to != run.state || t.canTransitionToSelf) && ConditionsHold(t)) return &t;
    const AnimatorState& st = layer.states[static_cast<std::size_t>(run.state)];
    const float len = _controller->StateLength(st);
    for (const AnimatorTransition& t : st.transitions) {
        if (t.hasExitTime) {
            // A looping state reaches its exit point once per pass, so StepLayer looks for it
            // inside the step's time window.
            if (st.loop) continue;
            // A state of length 0 counts as past any finite exit time. Otherwise time 1.5 in a
            // length of 2 is 0.75, which is not yet an exit time of 0.9.
            const double normalized = len > 0.0f ? run.time / len : std::numeric_limits<double>::infinity();
            if (normalized < t.exitTime) continue;
        }
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// Gathers the events between two state times into the shared list. The window excludes its lower
// end unless `includeStart` is set, so going forward an event on the border of two steps is sent
// by the first of them only.
void Animator::CollectEvents(int li, const AnimatorState& st, double from, double to, bool includeStart) {
    if (st.clip < 0) return;
    const AnimationClip& clip = *_controller->clips[static_cast<std::size_t>(st.clip)];
    if (clip.events.empty()) return;
    const bool forward = to >= from;
    const double lo = forward ? from : to, hi = forward ? to : from;
    const double len = clip.length;
    for (const AnimationEvent& e : clip.events) {
        if (!st.loop || len <= 0.0) {
            const double t = e.time;
            if ((t > lo || (includeStart && t == lo)) && t <= hi)
                AnimatorSystem::EventScratch().push_back(&e);
            continue;
        }
        // Every pass of a looping clip: e.time + k * len inside the window.
        double k = std::ceil((lo - e.time) / len);
        // No pass lies before time 0. With length 2, an event at 0.5 and a window from 3 to 7, k
        // starts at 2 and the event is collected at 4.5 and 6.5.
        if (k < 0) k = 0;
        for (int n = 0; n < kMaxLoopsPerEvent; ++n, k += 1.0) {
            const double t = e.time + k * len;
            if (t > hi) break;
            // Rounding up can land exactly on `lo`, which belongs to the step before.
            if (t > lo || (includeStart && t == lo)) AnimatorSystem::EventScratch().push_back(&e);
        }
    }
}

// Advances one layer by `dt`, which may lead through several states. Each pass either takes a
// transition that is ready now, runs up to the first exit time, or spends the rest of the time and
// stops.
void Animator::StepLayer(int li, double dt) {
    LayerRun& run = _layers[static_cast<std::size_t>(li)];
    if (run.state < 0) return;
    const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(li)];
    if (run.previous >= 0) {
        // The fade moves on while playing backwards too, and the outgoing state keeps playing at
        // its own speed. Doing this before the loop means a fade begun in this step starts at 0.
        run.fadeElapsed += static_cast<float>(std::abs(dt));
        run.previousTime += dt * layer.states[static_cast<std::size_t>(run.previous)].speed;
        if (run.fadeElapsed >= run.fadeDuration) run.previous = -1;
    }
    double remaining = dt;
    // One pass more than the transition limit: in the last one no transition may be taken, so the
    // remaining time is always spent.
    for (int iteration = 0; iteration <= kMaxTransitionsPerStep; ++iteration) {
        if (iteration < kMaxTransitionsPerStep) {
            if (const AnimatorTransition* t = ReadyTransition(li, run)) {
                // Clearing the triggers here keeps one trigger from carrying the layer through a
                // second transition on the next pass.
                ConsumeTriggers(*t);
                StartState(run, t->to, t->offset, t->duration);
                continue;
            }
        }
        const AnimatorState& st = layer.states[static_cast<std::size_t>(run.state)];
        const double len = _controller->StateLength(st);
        const double before = run.time;
        const double after = before + remaining * st.speed;
        // The first exit time passed in this step, going forward.
        const AnimatorTransition* exit = nullptr;
        double exitAt = 0.0;
        if (after > before && iteration < kMaxTransitionsPerStep) {
            for (const AnimatorTransition& t : st.transitions) {
                if (!t.hasExitTime || !ConditionsHold(t)) continue;
                double at = t.exitTime * len;
                if (st.loop && len > 0.0) {
                    // The next pass's exit point at or after `before`.
                    double k = std::ceil((before - at) / len);
                    // With exit time 0.75 and length 2 the exit point is 1.5; from time 3.2 k is
                    // 1, so the next one is 3.5.
                    at += std::max(0.0, k) * len;
                }
                // A point exactly at `before` was already judged by the step that ended there,
                // unless the state has only just been entered.
                const bool passed = at > before || (run.entered && at == before);
                // The earliest exit point wins, and of two equal ones the first listed.
                if (passed && at <= after && (!exit || at < exitAt)) {
                    exit = &t;
                    exitAt = at;
                }
            }
        }
        if (exit) {
            // Only events up to the exit are collected; those after it belong to time this state
            // does not play.
            CollectEvents(li, st, before, exitAt, run.entered);
            // Has to be set before StartState, which copies it as the outgoing state's time for
            // the fade.
            run.time = exitAt;
            run.entered = false;
            // Turns the unused state time back into step time for the next state: at speed 2, with
            // `after` 1.8 and the exit at 1.5, 0.15 is left.
            remaining = st.speed != 0.0f ? (after - exitAt) / st.speed : 0.0;
            ConsumeTriggers(*exit);
            StartState(run, exit->to, exit->offset, exit->duration);
            continue;
        }
        CollectEvents(li, st, before, after, run.entered);
        run.time = after;
        run.entered = false;
        break;
    }
}

// ----- sampling and writing

void Animator::Sample(int stateIndex, const AnimatorLayer& layer, double time, float weight) {
    // Blends one state's clip into `_values` at the given weight. A state without a clip leaves
    // the values as the layers below made them.
    const AnimatorState& st = layer.states[static_cast<std::size_t>(stateIndex)];
    if (st.clip < 0 || weight <= 0.0f) return;
    const AnimationClip& clip = *_controller->clips[static_cast<std::size_t>(st.clip)];
    const double len = clip.length;
    double t = time;
    if (st.loop && len > 0.0) {
        // Looping time wraps, including times below 0 after playing backwards; otherwise the clip
        // holds its first or last pose.
        t = std::fmod(time, len);
        if (t < 0.0) t += len;
    } else {
        t = std::clamp(time, 0.0, len);
    }
    const float ft = static_cast<float>(t);
    const int offset = _clipOffset[static_cast<std::size_t>(st.clip)];
    const std::size_t n = clip.curves.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int vi = _curveValue[static_cast<std::size_t>(offset) + k];
        if (vi < 0) continue;
        const float v = clip.curves[k].curve.Evaluate(ft);
        float& slot = _values[static_cast<std::size_t>(vi)];
        // Moves the slot part of the way to the curve's value: 10 towards 20 at weight 0.25 gives
        // 12.5. Full weight assigns directly and so gives the curve's value exactly.
        slot = weight >= 1.0f ? v : slot + (v - slot) * weight;
    }
}

void Animator::Evaluate() {
    // Starting from the bound values means a property the current states do not animate returns to
    // its default and does not keep the last update's value.
    std::copy(_defaults.begin(), _defaults.end(), _values.begin());
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRun& run = _layers[static_cast<std::size_t>(li)];
        if (run.state < 0) continue;
        const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(li)];
        // Layers are applied in order, each over the result of those before it.
        const float w = li == 0 ? 1.0f : run.weight;
        if (run.previous >= 0 && run.fadeDuration > 0.0f) {
            // The outgoing state goes in first at the layer's weight, and the new one covers it by
            // the elapsed share: a fade of 0.4 at 0.1 elapsed gives the new state a quarter.
            Sample(run.previous, layer, run.previousTime, w);
            Sample(run.state, layer, run.time,
                   w * std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f));
        } else {
            Sample(run.state, layer, run.time, w);
        }
    }
}

void Animator::Write() {
    const AnimatedPoseWriter writer = GetAnimatedPoseWriter();
    auto v3 = [this](int target) {
        const float* p = &_values[static_cast<std::size_t>(_targets[static_cast<std::size_t>(target)].first)];
        return glm::vec3(p[0], p[1], p[2]);
    };
    for (const PoseGroup& g : _groups) {
        Transform* t = g.transform.Get();
        if (!t) continue;
        // `pose` only points at these locals, so they have to live until the writer has returned.
        glm::vec3 position, scale;
        glm::quat rotation;
        AnimatedPose pose;
        // Parts equal to what the transform already has stay null, and a transform with no change
        // is not passed to the writer at all.
        if (g.position >= 0 && (position = v3(g.position)) != t->localPosition())
            pose.localPosition = &position;
        // When both are animated on one transform, the quaternion is used and the Euler angles are
        // ignored.
        if (g.rotation >= 0) {
            const float* p =
                &_values[static_cast<std::size_t>(_targets[static_cast<std::size_t>(g.rotation)].first)];
            rotation = glm::quat(p[3], p[0], p[1], p[2]);
            // The four channels are blended separately, so the result need not have length 1; a
            // zero quaternion becomes the identity.
            float len = glm::length(rotation);
            rotation = len > 0.0f ? rotation / len : glm::quat(1, 0, 0, 0);
            if (rotation != t->localRotation()) pose.localRotation = &rotation;
        } else if (g.euler >= 0) {
            rotation = QuatFromEuler(v3(g.euler));
            if (rotation != t->localRotation()) pose.localRotation = &rotation;
        }
        if (g.scale >= 0 && (scale = v3(g.scale)) != t->localScale()) pose.localScale = &scale;
        if (pose.localPosition || pose.localRotation || pose.localScale) writer(*t, pose);
    }
    // Placements were handled by the groups above and fall into the default case here.
    for (const Target& target : _targets) {
        const float* v = &_values[static_cast<std::size_t>(target.first)];
        switch (target.property) {
            case AnimatedProperty::Active: {
                Transform* t = target.transform.Get();
                if (!t) break;
                // Flags are blended as numbers like the rest, so a fade from off to on switches
                // once it is more than halfway.
                const bool on = v[0] > 0.5f;
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
            case AnimatedProperty::MaterialFloat:
                // The setter is called only when the value differs, so a steady value causes no
                // writes.
                if (target.component && target.material->GetAnimatedFloat(target.propertyId) != v[0])
                    target.material->SetAnimatedFloat(target.propertyId, v[0]);
                break;
            case AnimatedProperty::MaterialColor: {
                if (!target.component) break;
                const glm::vec4 c(v[0], v[1], v[2], v[3]);
                if (target.material->GetAnimatedColor(target.propertyId) != c)
                    target.material->SetAnimatedColor(target.propertyId, c);
                break;
            }
            case AnimatedProperty::Enabled: {
                if (!target.component) break;
                const bool on = v[0] > 0.5f;
                if (target.behaviour && target.behaviour->enabled() != on)
                    target.behaviour->SetEnabled(on);
                else if (target.flag && target.flag->GetAnimatedEnabled() != on)
                    target.flag->SetAnimatedEnabled(on);
                break;
            }
            default:
                break;
        }
    }
}

void Animator::Step(float deltaTime) {
    if (!_controller) return;
    // Binding waits for the first Step, so the defaults are the values the targets have at that
    // point.
    if (!_bound) Bind();
    // The animator's speed scales fades as well as states: at 0 both stand still, and a negative
    // one plays backwards.
    const double dt = static_cast<double>(deltaTime) * speed;
    // Events passed are collected in one list shared by all animators (steps nested in a handler
    // stack theirs above), so that a steady update allocates nothing.
    const std::size_t base = AnimatorSystem::EventScratch().size();
    for (int li = 0; li < layerCount(); ++li) StepLayer(li, dt);
    Evaluate();
    Write();
    // Sent after Write, so a handler sees the pose of this update.
    if (AnimatorSystem::EventScratch().size() > base) DispatchEvents(base);
}

void Animator::DispatchEvents(std::size_t base) {
    // A handler may destroy this animator or change its controller: keep what the events point
    // into alive and stop once the animator is gone.
    std::shared_ptr<const AnimatorController> keep = _controller;
    Ref<Animator> self(this);
    std::vector<const AnimationEvent*>& scratch = AnimatorSystem::EventScratch();
    // Size and element are read afresh on each turn, since a step nested in a handler may grow the
    // list and move its storage.
    for (std::size_t i = base; i < scratch.size(); ++i) {
        Animator* a = self.Get();
        // Checked before each event, because the previous handler may have destroyed the object.
        if (!a || !a->gameObject() || a->gameObject()->IsDestroying()) break;
        const AnimationEvent* e = scratch[i];
        SendMessage(a->gameObject(), e->functionName, e->parameter, SendMessageOptions::RequireReceiver);
    }
    // Cuts the list back to where this step began, which also drops events left unsent after an
    // early stop.
    scratch.resize(base);
}

// ----- queries

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Without a controller or with a layer out of range, the default-made info is returned.
    if (!_controller || layer < 0 || layer >= layerCount()) return info;
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    if (run.state < 0) return info;
    const AnimatorState& st =
        _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    const float len = _controller->StateLength(st);
    info.shortNameHash = st.nameHash;
    info.fullPathHash = st.fullPathHash;
    info.speed = st.speed;
    info.loop = st.loop;
    // The length as played: 2 at speed -2 lasts 1, and a speed of 0 never ends.
    info.length = st.speed != 0.0f ? len / std::abs(st.speed) : std::numeric_limits<float>::infinity();
    // Not wrapped, so the whole part counts finished passes of a looping state: time 5 in a length
    // of 2 is 2.5.
    info.normalizedTime = len > 0.0f ? static_cast<float>(run.time / len) : 1.0f;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[static_cast<std::size_t>(layer)].previous >= 0;
}

const std::string& Animator::CurrentStateName(int layer) const {
    // The name otherwise returned belongs to the controller, so the reference must not be kept
    // beyond the controller's life.
    if (!_controller || layer < 0 || layer >= layerCount()) return kNoName;
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    if (run.state < 0) return kNoName;
    return _controller->layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(run.state)]
        .name;
}

}  // namespace engine
