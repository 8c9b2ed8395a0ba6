// The animator component: plays the states of its controller on the scaled clock, evaluates
// transitions on its parameters and fires animation events, once a frame before LateUpdate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/Avatar.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

class IAnimatorIKReceiver;
class MonoBehaviour;

enum class AnimatorUpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
enum class AnimatorCullingMode : int32_t { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0.f;
};

class Animator : public Behaviour {
public:
    // The engine's hash of a state or parameter name (CRC-32 of its UTF-8 bytes).
    static int StringToHash(std::string_view name);

    Animator() = default;
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Setting (or clearing) the controller rebinds: parameters to defaults, layers to default states.
    void setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // True while a controller is bound and the animator has been enabled on an active object.
    bool isInitialized() const { return initialized_; }
    // Also drops plays not yet applied.
    void Rebind();

    // The skeleton the clips drive; may be cleared and set again (a body swap rebinds that way).
    std::shared_ptr<Avatar> avatar;
    float speed = 1.f;
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool keepAnimatorStateOnDisable = false;

    // layer -1: the first layer holding that state. normalizedTime -inf: start at 0, except that
    // the state already playing goes on undisturbed. Hash 0 changes only the current state's time.
    // The change shows in the state info after the next animator update; a later call before it
    // replaces this one. An unknown state or layer, or an animator not yet enabled, logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = Mathf::NegativeInfinity);
    // Duration normalized to the current state's length, offset normalized to the destination's.
    // Cross-fades are queued and refused as Play is.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);
    // Duration and offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f);
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f);

    // Parameters by name or hash. A missing one, or one of another type, logs a warning: a setter
    // does nothing, a getter gives the neutral value. Bool and trigger read and write each other
    // (SetBool(false) clears a trigger). Transitions see a new value at the next animator update.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Eases toward `value` over about `dampTime` seconds, `deltaTime` being this step.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    int parameterCount() const;

    // An empty info for a layer out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination while in transition; an empty info otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateId) const;
    // The clips playing on `layer` with their blend weights (the current state's, then the
    // destination's while in transition); empty for a state without a clip or a layer out of range.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    // The clip GetCurrentAnimatorClipInfo(layer) lists first, without making the list; empty when
    // it lists none.
    const std::shared_ptr<AnimationClip>& FirstCurrentClip(int layer) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    // Clamped to 0..1; a bad layer logs a warning. The base layer's weight starts at 1.
    void SetLayerWeight(int layer, float weight);

    // Animation events go to a handler registered here under the event's function name, else to the
    // behaviours of this object that registered a message of that name; none: a logged error.
    // Replaces a handler of that name. Events fire inside Update, layer by layer in time order; a
    // handler may add, remove or replace handlers.
    void AddEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler);
    void RemoveEventHandler(std::string_view functionName);

    // The head look-at of the IK pass. Valid only inside OnAnimatorIK (elsewhere a logged warning,
    // nothing set); each pass starts from no look-at, and the last call of the pass wins.
    struct LookAt {
        float weight = 0.f;
        float bodyWeight = 0.f;
        float headWeight = 1.f;
        float eyesWeight = 0.f;
        float clampWeight = 0.5f;
        Vector3 position;
    };
    void SetLookAtWeight(float weight, float bodyWeight = 0.f, float headWeight = 1.f, float eyesWeight = 0.f,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& position);
    // What the last IK pass applied (weights clamped to 0..1).
    const LookAt& appliedLookAt() const { return appliedLookAt_; }
    // How many IK passes have run (one per IK layer per step).
    int ikPassCount() const { return ikPassCount_; }

    // One animator step of `deltaTime` seconds (the frame loop calls it with the clock's delta).
    // Does nothing until initialized. Called from the frame hook, or directly by a test.
    void Update(float deltaTime);

    void OnEnable() override;
    // Stops the stepping; without keepAnimatorStateOnDisable the next enable rebinds.
    void OnDisable() override;

private:
    struct ParameterValue {
        AnimatorControllerParameterType type;
        int hash;
        float f = 0.f;
        int i = 0;
        bool b = false;
        float velocity = 0.f; // damped SetFloat
    };
    struct Request {
        bool pending = false;
        int state = -1;
        bool keepTime = false;                     // hash 0: change only the current state's time
        float startTime = Mathf::NegativeInfinity; // seconds into the destination; -inf: not given
        float fadeSeconds = -1.f;                  // < 0: a jump, no transition
        bool fadeNormalized = false;
        float fadeNormalizedValue = 0.f;
    };
    struct LayerState {
        int current = -1;
        float time = 0.f;     // seconds into the current state (unwrapped)
        float prevTime = 0.f; // before this step's advance
        bool fresh = true;    // its events at time 0 have not had their chance yet
        int next = -1;
        float nextTime = 0.f;
        bool nextFresh = true;
        float fadeDuration = 0.f;
        float fadeElapsed = 0.f;
        float weight = 0.f;
        Request request;
    };

    const AnimatorState* State(int layer, int index) const;
    int FindStateIndex(int layer, std::string_view name) const;
    int FindStateIndex(int layer, int hash) const;
    bool ResolveLayer(int& layer, int& state, std::string_view name, int hash) const;
    void Queue(int layer, int state, bool keepTime, float startSeconds, float fadeSeconds, bool fadeNormalized,
               float fadeNormalizedValue);
    void PlayResolved(std::string_view name, int hash, int layer, float normalizedTime, bool fixedTime);
    void CrossFadeResolved(std::string_view name, int hash, int layer, float duration, float offset, bool fixed);
    ParameterValue* Param(std::string_view name, const char* op) const;
    ParameterValue* Param(int hash, const char* op) const;
    void SetBoolValue(ParameterValue* p, bool value);

    void ApplyRequest(int layer);
    void Advance(int layer, float dt);
    void CheckTransitions(int layer);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void StartTransition(int layer, const AnimatorStateTransition& t);
    void FireEvents(const AnimatorState& s, float fromSeconds, float toSeconds, bool includeStart);
    void DispatchEvent(const AnimationEvent& e);
    AnimatorStateInfo Info(int layer, int state, float seconds) const;

    // The index of the parameter with this hash in params_, or -1.
    int ParamIndex(int hash) const;

    std::shared_ptr<AnimatorController> controller_;
    mutable std::vector<ParameterValue> params_;
    // The hashes of params_ side by side: a lookup reads a few lines, not the whole parameter list.
    std::vector<int> paramHashes_;
    std::vector<LayerState> layers_;
    struct Handler {
        std::string name;
        std::function<void(const AnimationEvent&)> fn;
    };
    std::vector<Handler> handlers_;
    bool initialized_ = false;
    int hookId_ = 0;
    void RunIKPass();
    // The object's IK receivers, found again when its component list changes.
    struct IKReceiver {
        Ref<MonoBehaviour> behaviour;
        IAnimatorIKReceiver* receiver;
    };
    std::vector<IKReceiver> ikReceivers_;
    size_t ikComponentCount_ = 0;
    const Component* ikLastComponent_ = nullptr;
    bool inIKPass_ = false;
    LookAt pendingLookAt_;
    LookAt appliedLookAt_;
    int ikPassCount_ = 0;
};

} // namespace engine
