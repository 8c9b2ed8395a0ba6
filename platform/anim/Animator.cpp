// Animator stepping: pending plays, time advance with events, then transitions, per layer.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/IAnimatorIKReceiver.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {

using PT = AnimatorControllerParameterType;

// Builds the 256-entry table of the reflected CRC-32, one entry per byte value, at compile time.
// StringToHash can then process a whole byte per lookup instead of eight single bits.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto CrcTable = MakeCrcTable();

// An empty state (no clip) lasts one second, as in the engine.
float Length(const AnimatorState& s) {
    // The clip's length wins over the state's own. The result is above 0 in either case, so
    // callers can divide by it to normalize times.
    const float length = s.motion ? s.motion->length : s.length;
    return length > 0.f ? length : 1.f;
}
bool Loops(const AnimatorState& s) { return s.motion ? s.motion->loop : s.loop; }
const std::vector<AnimationEvent>& Events(const AnimatorState& s) { return s.motion ? s.motion->events : s.events; }

// A step this long would fire the events of thousands of loops; later loops are skipped.
constexpr int MaxLoopsPerStep = 64;

// Bools and triggers share the field b and the same setter. What sets a trigger apart is that
// StartTransition clears it when a transition uses it.
bool IsBoolLike(PT t) { return t == PT::Bool || t == PT::Trigger; }

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }
std::string Quoted(int hash) { return "with hash " + std::to_string(hash); }

} // namespace

// Standard CRC-32 of the bytes, reinterpreted as a signed int, so many hashes are negative:
// "123456789" gives 0xCBF43926, which is -873187034. Names are hashed as they are, so case
// matters.
int Animator::StringToHash(std::string_view name) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = CrcTable[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

Animator::~Animator() {
    // The hook holds a plain pointer to this object, so it must be gone before the memory is.
    if (hookId_) FrameHooks::Remove(hookId_);
}

// ---- binding ---------------------------------------------------------------------------------

void Animator::setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Returns everything to the controller's defaults: parameter values, current states, layer weights
// and any queued play are lost. Pointers and references into params_ or layers_ are invalid
// afterwards, which matters to the code that runs events.
void Animator::Rebind() {
    params_.clear();
    paramHashes_.clear();
    layers_.clear();
    initialized_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        ParameterValue v{p.type, StringToHash(p.name)};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
        // paramHashes_ runs parallel to params_: ParamIndex searches the hashes and uses the
        // position for both, so the two must be filled together.
        paramHashes_.push_back(v.hash);
    }
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const auto& layer = controller_->layers[l];
        LayerState ls;
        // The base layer gets full weight whatever its default says; the others start from their
        // own default weight.
        ls.weight = l == 0 ? 1.f : layer.defaultWeight;
        if (!layer.states.empty()) {
            // A default state that is unnamed or cannot be found falls back to the first state in
            // the layer.
            ls.current = layer.defaultState.empty() ? 0 : FindStateIndex(static_cast<int>(l), layer.defaultState);
            if (ls.current < 0) ls.current = 0;
        }
        layers_.push_back(ls);
    }
    // Before the component has been enabled the animator stays uninitialised, which makes Update
    // return early and plays be refused; OnEnable then binds again.
    initialized_ = enableCalled();
}

void Animator::OnEnable() {
    // Without keepAnimatorStateOnDisable each enable starts from the defaults. With it, an
    // animator that was already initialised goes on from the states and parameter values it had.
    if (!initialized_ || !keepAnimatorStateOnDisable) Rebind();
    initialized_ = controller_ != nullptr;
    if (hookId_ == 0) {
        // A plain pointer keeps the hook's function within itself: the hook goes with OnDisable
        // and the destructor, and a destroyed animator stays readable until the frame's end, for
        // the one run its pass may still give it.
        hookId_ = FrameHooks::Add(FramePhase::BeforeLateUpdate, [self = this] {
            if (!self->IsAlive()) return;
            float dt =
                self->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
            self->Update(dt);
        });
    }
}

void Animator::OnDisable() {
    if (hookId_) FrameHooks::Remove(hookId_);
    hookId_ = 0;
    // Clearing the flag makes plays and cross-fades warn and do nothing while disabled. With the
    // state kept, they are queued instead and wait for the next Update.
    if (!keepAnimatorStateOnDisable) initialized_ = false;
}

// ---- states ----------------------------------------------------------------------------------

const AnimatorState* Animator::State(int layer, int index) const {
    // An invalid layer or index gives null rather than an error; callers rely on this when they
    // pass -1 for a layer that has no state.
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return nullptr;
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(index)];
}

int Animator::FindStateIndex(int layer, std::string_view name) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return -1;
    const auto& l = controller_->layers[static_cast<size_t>(layer)];
    // "Layer.State" names the state of that layer.
    if (name.size() > l.name.size() && name.substr(0, l.name.size()) == l.name && name[l.name.size()] == '.')
        name = name.substr(l.name.size() + 1);
    // The first match wins when a layer has two states of one name. A prefix naming another layer
    // is not stripped, so "B.Run" is looked up whole in layer "A".
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindStateIndex(int layer, int hash) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return -1;
    const auto& l = controller_->layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        const std::string& n = l.states[i].name;
        // Both the short name and "Layer.State" are accepted as hash sources, matching the two
        // forms the name lookup takes.
        if (StringToHash(n) == hash || StringToHash(l.name + "." + n) == hash) return static_cast<int>(i);
    }
    return -1;
}

// A name whose data pointer is null means that the search goes by hash. `state` must come in as
// -1, because the search over all layers runs only while it is negative; a negative `layer` is
// replaced by the first layer that has the state.
bool Animator::ResolveLayer(int& layer, int& state, std::string_view name, int hash) const {
    auto find = [&](int l) { return name.data() ? FindStateIndex(l, name) : FindStateIndex(l, hash); };
    std::string what = name.data() ? Quoted(name) : Quoted(hash);
    if (!controller_ || !initialized_) {
        Debug::LogWarning("Animator is not playing a controller; state " + what + " is not played");
        return false;
    }
    if (layer >= layerCount()) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer));
        return false;
    }
    if (layer >= 0) {
        state = find(layer);
    } else {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = find(l)) >= 0) layer = l;
    }
    if (state < 0) {
        Debug::LogWarning("Animator: state " + what + " could not be found");
        return false;
    }
    return true;
}

void Animator::Queue(int layer, int state, bool keepTime, float start, float fadeSeconds, bool fadeNormalized,
                     float fadeNormalizedValue) {
    // Each layer has a single request slot, so the last play or cross-fade before the layer's next
    // ApplyRequest replaces the earlier ones. Nothing changes in the layer until then.
    Request& r = layers_[static_cast<size_t>(layer)].request;
    r.pending = true;
    r.state = state;
    r.keepTime = keepTime;
    r.startTime = start;
    r.fadeSeconds = fadeSeconds;
    r.fadeNormalized = fadeNormalized;
    r.fadeNormalizedValue = fadeNormalizedValue;
}

// Start times are queued in seconds; a normalized one is converted with the destination's length.
void Animator::PlayResolved(std::string_view name, int hash, int layer, float time, bool fixedTime) {
    // No name and hash 0 address the state that is already current, to move its time. An infinite
    // time stands for "not given", and then there is nothing to do.
    if (!name.data() && hash == 0) {
        if (!initialized_ || layers_.empty()) return;
        if (layer < 0) layer = 0;
        if (layer >= layerCount() || std::isinf(time)) return;
        const AnimatorState* s = State(layer, layers_[static_cast<size_t>(layer)].current);
        if (!s) return;
        Queue(layer, layers_[static_cast<size_t>(layer)].current, true, fixedTime ? time : time * Length(*s), -1.f,
              false, 0.f);
        return;
    }
    int state = -1;
    if (!ResolveLayer(layer, state, name, hash)) return;
    float start = time;
    // With a length of 2 seconds, a normalized time of 0.25 is queued as 0.5. Infinity is passed
    // on unconverted so that ApplyRequest can still see that no time was given.
    if (!std::isinf(time) && !fixedTime) start = time * Length(*State(layer, state));
    Queue(layer, state, false, start, -1.f, false, 0.f);
}

void Animator::CrossFadeResolved(std::string_view name, int hash, int layer, float duration, float offset, bool fixed) {
    int state = -1;
    if (!ResolveLayer(layer, state, name, hash)) return;
    float start = offset;
    if (!std::isinf(offset) && !fixed) start = offset * Length(*State(layer, state));
    // A fixed duration is already in seconds. A normalized one is a fraction of the source state,
    // which is not settled until the request is applied, so it is stored as it is and converted in
    // ApplyRequest.
    if (fixed) Queue(layer, state, false, start, std::max(0.f, duration), false, 0.f);
    else Queue(layer, state, false, start, 0.f, true, std::max(0.f, duration));
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // A null view would be taken for a lookup by hash, so it is swapped for a non-null one that
    // keeps the call a lookup by name.
    PlayResolved(stateName.data() ? stateName : std::string_view(""), 0, layer, normalizedTime, false);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayResolved({}, stateNameHash, layer, normalizedTime, false);
}
void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    PlayResolved(stateName.data() ? stateName : std::string_view(""), 0, layer, fixedTime, true);
}
void Animator::CrossFade(std::string_view stateName, float d, int layer, float offset) {
    CrossFadeResolved(stateName.data() ? stateName : std::string_view(""), 0, layer, d, offset, false);
}
void Animator::CrossFade(int hash, float d, int layer, float offset) {
    CrossFadeResolved({}, hash, layer, d, offset, false);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float d, int layer, float offset) {
    CrossFadeResolved(stateName.data() ? stateName : std::string_view(""), 0, layer, d, offset, true);
}
void Animator::CrossFadeInFixedTime(int hash, float d, int layer, float offset) {
    CrossFadeResolved({}, hash, layer, d, offset, true);
}

// ---- parameters ------------------------------------------------------------------------------

int Animator::ParamIndex(int hash) const {
    for (size_t i = 0; i < paramHashes_.size(); ++i)
        if (paramHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

Animator::ParameterValue* Animator::Param(int hash, const char* op) const {
    // The pointer leads into params_, which Rebind clears, so it is for immediate use and must not
    // be held across anything that may run events.
    if (const int i = ParamIndex(hash); i >= 0) return &params_[static_cast<size_t>(i)];
    Debug::LogWarning(std::string("Animator.") + op + ": parameter " + Quoted(hash) + " does not exist");
    return nullptr;
}

Animator::ParameterValue* Animator::Param(std::string_view name, const char* op) const {
    if (const int i = ParamIndex(StringToHash(name)); i >= 0) return &params_[static_cast<size_t>(i)];
    Debug::LogWarning(std::string("Animator.") + op + ": parameter " + Quoted(name) + " does not exist");
    return nullptr;
}

namespace {
// A null p was already reported by Param, so it fails without a second warning. The false result
// makes the setters skip the write and the getters return 0 or false.
template <class P> bool Typed(P* p, bool ok, const char* op) {
    if (!p) return false;
    if (!ok) Debug::LogWarning(std::string("Animator.") + op + ": the parameter is of another type");
    return ok;
}
} // namespace

void Animator::SetBoolValue(ParameterValue* p, bool value) {
    // SetTrigger works on a plain bool parameter too, but there it stays true until it is reset,
    // since taking a transition clears parameters of the Trigger type alone.
    if (Typed(p, p && IsBoolLike(p->type), "SetBool")) p->b = value;
}
void Animator::SetBool(std::string_view n, bool v) { SetBoolValue(Param(n, "SetBool"), v); }
void Animator::SetBool(int id, bool v) { SetBoolValue(Param(id, "SetBool"), v); }
bool Animator::GetBool(std::string_view n) const {
    auto* p = Param(n, "GetBool");
    return Typed(p, p && IsBoolLike(p->type), "GetBool") && p->b;
}
bool Animator::GetBool(int id) const {
    auto* p = Param(id, "GetBool");
    return Typed(p, p && IsBoolLike(p->type), "GetBool") && p->b;
}
void Animator::SetTrigger(std::string_view n) { SetBoolValue(Param(n, "SetTrigger"), true); }
void Animator::SetTrigger(int id) { SetBoolValue(Param(id, "SetTrigger"), true); }
void Animator::ResetTrigger(std::string_view n) { SetBoolValue(Param(n, "ResetTrigger"), false); }
void Animator::ResetTrigger(int id) { SetBoolValue(Param(id, "ResetTrigger"), false); }

void Animator::SetInteger(std::string_view n, int v) {
    auto* p = Param(n, "SetInteger");
    if (Typed(p, p && p->type == PT::Int, "SetInteger")) p->i = v;
}
void Animator::SetInteger(int id, int v) {
    auto* p = Param(id, "SetInteger");
    if (Typed(p, p && p->type == PT::Int, "SetInteger")) p->i = v;
}
int Animator::GetInteger(std::string_view n) const {
    auto* p = Param(n, "GetInteger");
    return Typed(p, p && p->type == PT::Int, "GetInteger") ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    auto* p = Param(id, "GetInteger");
    return Typed(p, p && p->type == PT::Int, "GetInteger") ? p->i : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    auto* p = Param(n, "SetFloat");
    // Zeroing the velocity makes a later damped SetFloat start from rest rather than carry on with
    // the speed of an earlier approach.
    if (Typed(p, p && p->type == PT::Float, "SetFloat")) p->f = v, p->velocity = 0.f;
}
void Animator::SetFloat(int id, float v) {
    auto* p = Param(id, "SetFloat");
    if (Typed(p, p && p->type == PT::Float, "SetFloat")) p->f = v, p->velocity = 0.f;
}
void Animator::SetFloat(std::string_view n, float v, float dampTime, float dt) {
    auto* p = Param(n, "SetFloat");
    // The parameter stores its own damping velocity, so the value approaches v over repeated
    // calls, each with the time passed since the last; one call moves it only part of the way.
    if (Typed(p, p && p->type == PT::Float, "SetFloat"))
        p->f = Mathf::SmoothDamp(p->f, v, p->velocity, dampTime, Mathf::Infinity, dt);
}
void Animator::SetFloat(int id, float v, float dampTime, float dt) {
    auto* p = Param(id, "SetFloat");
    if (Typed(p, p && p->type == PT::Float, "SetFloat"))
        p->f = Mathf::SmoothDamp(p->f, v, p->velocity, dampTime, Mathf::Infinity, dt);
}
float Animator::GetFloat(std::string_view n) const {
    auto* p = Param(n, "GetFloat");
    return Typed(p, p && p->type == PT::Float, "GetFloat") ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
    auto* p = Param(id, "GetFloat");
    return Typed(p, p && p->type == PT::Float, "GetFloat") ? p->f : 0.f;
}
int Animator::parameterCount() const { return static_cast<int>(params_.size()); }

// ---- layers and state info -------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return {};
    return controller_->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_) return -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogWarning("Animator.SetLayerWeight: invalid layer index " + std::to_string(layer));
        return;
    }
    // The weight is stored for callers but does not gate stepping: Update advances a layer of
    // weight 0 like the others, events and transitions included.
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

AnimatorStateInfo Animator::Info(int layer, int state, float seconds) const {
    AnimatorStateInfo info;
    const AnimatorState* s = State(layer, state);
    if (!s) return info;
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash(controller_->layers[static_cast<size_t>(layer)].name + "." + s->name);
    info.tagHash = StringToHash(s->tag);
    // The value is not wrapped, so for a looping state the whole part counts finished loops: 5
    // seconds into a 2-second loop gives 2.5.
    info.normalizedTime = seconds / Length(*s);
    // This is the real playing time at the state's speed: 2 seconds at speed 0.5 gives 4, and
    // speed 0 never ends.
    info.length = s->speed != 0.f ? Length(*s) / std::abs(s->speed) : Mathf::Infinity;
    info.speed = s->speed;
    info.speedMultiplier = 1.f;
    info.loop = Loops(*s);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    return Info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    return l.next < 0 ? AnimatorStateInfo{} : Info(layer, l.next, l.nextTime);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= layerCount()) return out;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    // The blend is the finished share of the fade: 0.1 of 0.4 seconds gives 0.25, so the current
    // clip weighs 0.75 and the next one 0.25. Outside a transition the current clip has the full
    // weight.
    const float blend = l.next >= 0 && l.fadeDuration > 0.f ? Mathf::Clamp01(l.fadeElapsed / l.fadeDuration)
                                                            : (l.next >= 0 ? 1.f : 0.f);
    if (const AnimatorState* s = State(layer, l.current); s && s->motion) out.push_back({s->motion, 1.f - blend});
    if (l.next >= 0)
        if (const AnimatorState* s = State(layer, l.next); s && s->motion) out.push_back({s->motion, blend});
    return out;
}

// Returns a reference into the controller's state, which spares building the clip info list; it
// should not be kept beyond the life of that controller. The next state's clip is the fallback
// when the current state has none.
const std::shared_ptr<AnimationClip>& Animator::FirstCurrentClip(int layer) const {
    static const std::shared_ptr<AnimationClip> none; // outlives resets: always empty
    if (layer < 0 || layer >= layerCount()) return none;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    if (const AnimatorState* s = State(layer, l.current); s && s->motion) return s->motion;
    if (l.next >= 0)
        if (const AnimatorState* s = State(layer, l.next); s && s->motion) return s->motion;
    return none;
}

bool Animator::IsInTransition(int layer) const {
    // A next index of 0 or more is what marks a running transition in every method here; -1 ends
    // it.
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateId) const { return FindStateIndex(layer, stateId) >= 0; }

// ---- events ----------------------------------------------------------------------------------

void Animator::AddEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
    // Removing first keeps at most one handler per function name, which DispatchEvent relies on
    // when it stops at the first match.
    RemoveEventHandler(functionName);
    handlers_.push_back({std::move(functionName), std::move(handler)});
}

void Animator::RemoveEventHandler(std::string_view functionName) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.name == functionName; });
}

void Animator::DispatchEvent(const AnimationEvent& e) {
    // A registered handler takes the event alone; the components on the object are tried when no
    // handler has that name.
    for (const Handler& h : handlers_)
        if (h.name == e.functionName) {
            auto fn = h.fn; // the handler may replace itself
            fn(e);
            return;
        }
    bool received = false;
    if (GameObject* go = gameObject())
        for (MonoBehaviour* b : go->GetComponents<MonoBehaviour>()) {
            // An earlier receiver may have destroyed this component, so it is held by a Ref and
            // tested before it is used.
            Ref<MonoBehaviour> keep(b);
            if (keep && keep->HasMessage(e.functionName)) {
                keep->SendMessage(e.functionName);
                received = true;
            }
        }
    if (!received) Debug::LogError("AnimationEvent '" + e.functionName + "' has no receiver on " + name());
}

// Fires the events in the span after `from` up to and including `to`. Consecutive steps therefore
// neither repeat nor lose an event on their common border. includeStart adds events exactly at
// `from`, for a state that has just been entered. A step backwards fires nothing.
void Animator::FireEvents(const AnimatorState& s, float from, float to, bool includeStart) {
    const std::vector<AnimationEvent>& events = Events(s);
    if (events.empty() || to < from) return;
    const float len = Length(s);
    const float a = from / len, b = to / len;
    // A clip's events are timed in seconds; a state's own are normalized.
    const float toNormalized = s.motion ? 1.f / len : 1.f;
    const bool loop = Loops(s);
    struct Due {
        float at;
        const AnimationEvent* e;
    };
    std::vector<Due> due;
    for (const AnimationEvent& e : events) {
        const float time = e.time * toNormalized;
        auto passes = [&](float at) { return (at > a || (includeStart && at == a)) && at <= b; };
        if (!loop) {
            if (passes(time)) due.push_back({time, &e});
            continue;
        }
        // k counts loops. For a looping 2-second clip with an event at 0.5 s, a step from 1.8 to
        // 2.6 gives a = 0.9, b = 1.3 and time = 0.25; k runs from 0 to 1, where 0.25 is already
        // past and 1.25 fires.
        int first = std::max(0, static_cast<int>(std::floor(a - time)));
        int last = std::min(static_cast<int>(std::floor(b - time)), first + MaxLoopsPerStep);
        for (int k = first; k <= last; ++k)
            if (passes(static_cast<float>(k) + time)) due.push_back({static_cast<float>(k) + time, &e});
    }
    // Events were collected one by one with all their loops, so sorting puts them back in playing
    // order; events at the same moment keep their listed order.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.at < y.at; });
    for (const Due& d : due) {
        // The receiver works on a copy, so changes it makes to the clip's event list cannot alter
        // the event it is handling.
        AnimationEvent copy = *d.e;
        DispatchEvent(copy);
    }
}

// ---- stepping --------------------------------------------------------------------------------

void Animator::ApplyRequest(int layer) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    if (!l.request.pending) return;
    // The slot is copied and emptied before it is acted on, so a request takes effect once.
    Request r = l.request;
    l.request = Request{};
    const bool timeGiven = !std::isinf(r.startTime);
    // A request for the current state moves its time and leaves a running transition in place.
    if (r.keepTime) {
        if (timeGiven) l.time = r.startTime, l.fresh = true;
        return;
    }
    // Asking for what already plays, without a time, leaves it undisturbed.
    if (!timeGiven && r.state == l.current) {
        // The current state plays on, but a transition away from it is cancelled.
        l.next = -1;
        return;
    }
    float seconds = r.fadeSeconds;
    if (r.fadeNormalized) {
        const AnimatorState* src = State(layer, l.current);
        // The fraction applies to the state being left: 0.25 of a 2-second source is a fade of 0.5
        // seconds.
        seconds = r.fadeNormalizedValue * (src ? Length(*src) : 0.f);
    }
    const float start = timeGiven ? r.startTime : 0.f;
    // No fade, or no state to fade from, means an immediate switch. Plain plays come this way
    // because they queue -1 as their fade. `fresh` lets an event placed exactly at the start time
    // fire in the coming Advance.
    if (seconds <= 0.f || l.current < 0) {
        l.current = r.state;
        l.time = start;
        l.fresh = true;
        l.next = -1;
        return;
    }
    // The old state stays current and keeps playing until the fade ends; Advance then makes the
    // next state current. A fade already under way is replaced by this one.
    l.next = r.state;
    l.nextTime = start;
    l.nextFresh = true;
    l.fadeDuration = seconds;
    l.fadeElapsed = 0.f;
}

void Animator::Advance(int layer, float dt) {
    const size_t li = static_cast<size_t>(layer);
    const AnimatorState* s = State(layer, layers_[li].current);
    if (!s) return;
    {
        // The reference lives in its own block because FireEvents may run code that rebinds and so
        // empties layers_. All fields are written before the events fire, which keeps this step
        // from overwriting what a handler sets.
        LayerState& l = layers_[li];
        float from = l.time;
        // CheckTransitions needs the time before the step to tell whether an exit point was passed
        // during it.
        l.prevTime = from;
        bool fresh = l.fresh;
        l.time += dt * speed * s->speed;
        l.fresh = false;
        FireEvents(*s, from, l.time, fresh);
    }
    // An event may have rebound the animator.
    if (li >= layers_.size() || layers_[li].next < 0) return;
    const AnimatorState* n = State(layer, layers_[li].next);
    if (!n) {
        layers_[li].next = -1;
        return;
    }
    {
        LayerState& l = layers_[li];
        float from = l.nextTime;
        bool fresh = l.nextFresh;
        l.nextTime += dt * speed * n->speed;
        l.nextFresh = false;
        // The fade runs at the animator's speed and ignores the speeds of the two states, so a
        // slow state does not lengthen it.
        l.fadeElapsed += dt * speed;
        FireEvents(*n, from, l.nextTime, fresh);
    }
    if (li >= layers_.size() || layers_[li].next < 0) return;
    LayerState& l = layers_[li];
    if (l.fadeElapsed >= l.fadeDuration) {
        l.current = l.next;
        l.time = l.nextTime;
        // The new state has already fired its events up to this time as the next state; marking it
        // fresh would repeat one lying exactly here.
        l.fresh = false;
        l.next = -1;
    }
}

// All conditions must hold, and an empty list counts as holding. A condition on an unknown
// parameter fails, which blocks its transition.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int index = ParamIndex(StringToHash(c.parameter));
        if (index < 0) return false;
        const ParameterValue* it = &params_[static_cast<size_t>(index)];
        const float value = it->type == PT::Float ? it->f : static_cast<float>(it->i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = IsBoolLike(it->type) && it->b; break;
        case AnimatorConditionMode::IfNot: ok = IsBoolLike(it->type) && !it->b; break;
        case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
        case AnimatorConditionMode::Less: ok = value < c.threshold; break;
        // Equals and NotEqual work on Int parameters alone, so both fail for a Float. The
        // threshold is cut to a whole number: 2.9 compares as 2.
        case AnimatorConditionMode::Equals: ok = it->type == PT::Int && it->i == static_cast<int>(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = it->type == PT::Int && it->i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(int layer, const AnimatorStateTransition& t) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    const int dest = FindStateIndex(layer, t.destinationState);
    if (dest < 0) return;
    // Triggers are used up here, once the destination is known to exist, so a trigger stays set
    // until a transition that tests it is taken. Triggers this transition does not test are left
    // alone.
    for (const AnimatorCondition& c : t.conditions) {
        const int hash = StringToHash(c.parameter);
        for (auto& p : params_)
            if (p.hash == hash && p.type == PT::Trigger) p.b = false;
    }
    const AnimatorState* src = State(layer, l.current);
    const float seconds = t.hasFixedDuration ? t.duration : t.duration * (src ? Length(*src) : 0.f);
    // The offset is a fraction of the destination's length, while a duration that is not fixed is
    // a fraction of the source's.
    const float start = t.offset * Length(*State(layer, dest));
    if (seconds <= 0.f) {
        l.current = dest;
        l.time = start;
        l.fresh = true;
        return;
    }
    l.next = dest;
    l.nextTime = start;
    l.nextFresh = true;
    l.fadeDuration = seconds;
    l.fadeElapsed = 0.f;
}

void Animator::CheckTransitions(int layer) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    // No transition is looked for while one is running, any-state transitions included. A queued
    // play can still interrupt it through ApplyRequest.
    if (l.next >= 0) return;
    const AnimatorState* s = State(layer, l.current);
    if (!s) return;
    const float now = l.time / Length(*s);
    const float before = l.prevTime / Length(*s);
    auto exitReady = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime) return true;
        // Without looping the time grows past the exit point and stays there, so the exit remains
        // open until the conditions hold.
        if (!Loops(*s)) return now >= t.exitTime;
        // A looping state offers the exit once per loop, at the moment it passes the exit point.
        if (t.exitTime >= 1.f) return before < t.exitTime && t.exitTime <= now;
        // This finds the latest exit point not after now. With exitTime 0.75 and a step from 2.7
        // to 3.1, 3.75 is too late and becomes 2.75, which lies within the step. At 0.2 in the
        // first loop the point would be -0.25 and is refused.
        float point = std::floor(now) + t.exitTime;
        if (point > now) point -= 1.f;
        return point >= 0.f && point > before && point <= now;
    };
    auto tryList = [&](const std::vector<AnimatorStateTransition>& list) {
        for (const AnimatorStateTransition& t : list) {
            // With neither an exit time nor a condition a transition would be taken on every
            // check, so it is skipped.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (!exitReady(t) || !ConditionsHold(t)) continue;
            StartTransition(layer, t);
            return true;
        }
        return false;
    };
    // Any-state transitions are tried before the state's own, and within a list the first that is
    // ready wins, so list order is priority.
    const auto& any = controller_->layers[static_cast<size_t>(layer)].anyStateTransitions;
    if (tryList(any)) return;
    tryList(s->transitions);
}

void Animator::Update(float deltaTime) {
    if (!initialized_ || !controller_) return;
    auto keep = controller_; // events may swap the controller out
    for (int layer = 0; layer < layerCount(); ++layer) {
        // The order matters: a queued play is applied first and so advances in this same update,
        // while a transition found by CheckTransitions starts to advance in the next one.
        ApplyRequest(layer);
        Advance(layer, deltaTime);
        // Events fired in Advance may have rebound the animator to a controller with fewer layers,
        // so the index is checked again.
        if (layer < layerCount()) CheckTransitions(layer);
    }
    RunIKPass();
}

// ---- IK --------------------------------------------------------------------------------------

void Animator::RunIKPass() {
    if (!controller_ || !engine::IsAlive(gameObject())) return;
    bool any = false;
    for (const auto& layer : controller_->layers) any = any || layer.iKPass;
    if (!any) return;
    auto keep = controller_;
    const auto& components = gameObject()->components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    // Casting every component on every pass is avoided by keeping the receiver list. It is rebuilt
    // when the number of components or the last one changes.
    if (components.size() != ikComponentCount_ || last != ikLastComponent_) {
        ikReceivers_.clear();
        for (const auto& c : components)
            if (auto* receiver = dynamic_cast<IAnimatorIKReceiver*>(c.get()))
                if (auto* behaviour = dynamic_cast<MonoBehaviour*>(c.get()))
                    ikReceivers_.push_back({Ref<MonoBehaviour>(behaviour), receiver});
        ikComponentCount_ = components.size();
        ikLastComponent_ = last;
    }
    // Look-at values do not carry over: a receiver has to set them again in each pass, or the
    // defaults are applied.
    pendingLookAt_ = LookAt{};
    inIKPass_ = true;
    for (size_t l = 0; l < keep->layers.size(); ++l) {
        if (!keep->layers[l].iKPass) continue;
        ++ikPassCount_;
        for (size_t r = 0; r < ikReceivers_.size(); ++r) {
            MonoBehaviour* b = ikReceivers_[r].behaviour.get();
            // Receivers are checked at call time, since an earlier one may have disabled or
            // destroyed them during this pass.
            if (!b || !b->isActiveAndEnabled()) continue;
            // An exception from one receiver is logged and the remaining receivers still run. It
            // also cannot skip the reset of inIKPass_ below.
            try {
                ikReceivers_[r].receiver->OnAnimatorIK(static_cast<int>(l));
            } catch (...) { Debug::LogException(std::current_exception()); }
            // A receiver may have destroyed this animator; the pass then stops and the last
            // applied look-at stays as it was.
            if (!engine::IsAlive(this)) {
                inIKPass_ = false;
                return;
            }
        }
    }
    inIKPass_ = false;
    // The look-at is taken over in one go after all layers and receivers have run, so for each
    // setter the last call wins.
    appliedLookAt_ = pendingLookAt_;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    // Values set outside the pass would be wiped when the next pass resets pendingLookAt_, so the
    // call is refused with a warning.
    if (!inIKPass_) {
        Debug::LogWarning("Animator: SetLookAtWeight is only valid inside OnAnimatorIK.");
        return;
    }
    pendingLookAt_.weight = Mathf::Clamp01(weight);
    pendingLookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    pendingLookAt_.headWeight = Mathf::Clamp01(headWeight);
    pendingLookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    pendingLookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(const Vector3& position) {
    if (!inIKPass_) {
        Debug::LogWarning("Animator: SetLookAtPosition is only valid inside OnAnimatorIK.");
        return;
    }
    // The position is stored apart from the weights, so a receiver that sets it without calling
    // SetLookAtWeight leaves the weights as they stand.
    pendingLookAt_.position = position;
}

} // namespace engine
