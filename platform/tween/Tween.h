// A tween: a handle to an entry of the tween scheduler that moves a value from where it is when the
// tween starts to an end value over a duration. The handle is a slot plus a generation, so it stays
// safe to use (and does nothing) once its tween is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/events/Action.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

using TweenCallback = Action<>;

// What a custom tween moves: `Start` captures the start value (when the tween starts), `Apply` sets
// the value for an eased progress (0..1, may overshoot) plus whole increments of (end - start).
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    virtual void Start() = 0;
    virtual void Apply(float eased, int increments) = 0;
};

class Transform;

namespace detail {
// What a transform tween moves; each is a lane of the scheduler's own, with no call through a plugin.
enum class TransformLane : uint8_t { Position, LocalPosition, LocalScale, Euler, LocalEuler };

struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 never names a live tween
};

// The scheduler's side of every handle operation (platform/tween/TweenApi.cpp).
struct TweenOps {
    enum class Cb { Start, Play, Pause, Update, StepComplete, Complete, Kill };
    static bool IsActive(TweenId id);
    static bool IsPlaying(TweenId id);
    static bool IsComplete(TweenId id);
    static void SetEase(TweenId id, Ease ease);
    static void SetDelay(TweenId id, float delay);
    static void SetLoops(TweenId id, int loops, LoopType type);
    static void SetAutoKill(TweenId id, bool autoKill);
    static void SetUpdate(TweenId id, bool unscaled);
    static void SetTarget(TweenId id, const Object* target);
    static void SetLink(TweenId id, const Object* link);
    static void SetId(TweenId id, std::string name);
    static void SetCallback(TweenId id, Cb which, TweenCallback cb);
    static void Kill(TweenId id, bool complete);
    static void Complete(TweenId id);
    static void Pause(TweenId id);
    static void Play(TweenId id);
    static void Restart(TweenId id);
    static float Elapsed(TweenId id, bool includeLoops);
    static float Duration(TweenId id, bool includeLoops);
    static int CompletedLoops(TweenId id);
    static float Delay(TweenId id);
    static const Object* Target(TweenId id);
    // A tween of `target`'s pose towards `end` (Euler angles in degrees, the shortest way round on
    // each axis); its target is the transform, and it never touches the transform once that is gone.
    static TweenId CreateTransformTween(Transform* target, TransformLane lane, const Vector3& end,
                                        float duration);
};
} // namespace detail

// Settings and controls shared by tweens and sequences; each setter returns the handle for chaining.
// Settings other than callbacks take effect only before the tween starts, as in the engine's kit.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease) { return Do(detail::TweenOps::SetEase, ease); }
    Self& SetDelay(float seconds) { return Do(detail::TweenOps::SetDelay, seconds); }
    // -1 loops forever; an infinite tween inside a sequence plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        detail::TweenOps::SetLoops(id_, loops, type);
        return self();
    }
    Self& SetAutoKill(bool autoKill = true) { return Do(detail::TweenOps::SetAutoKill, autoKill); }
    // true: runs on unscaled time (time scale 0 does not stop it).
    Self& SetUpdate(bool isIndependentUpdate) { return Do(detail::TweenOps::SetUpdate, isIndependentUpdate); }
    // The object the tween belongs to: `DOTween::Kill(target)` finds it; its destruction kills the tween.
    Self& SetTarget(const Object* target) { return Do(detail::TweenOps::SetTarget, target); }
    // Ties the tween's life to another object, beside the target.
    Self& SetLink(const Object* link) { return Do(detail::TweenOps::SetLink, link); }
    Self& SetId(std::string name) {
        detail::TweenOps::SetId(id_, std::move(name));
        return self();
    }

    Self& OnStart(TweenCallback cb) { return On(detail::TweenOps::Cb::Start, std::move(cb)); }
    Self& OnPlay(TweenCallback cb) { return On(detail::TweenOps::Cb::Play, std::move(cb)); }
    Self& OnPause(TweenCallback cb) { return On(detail::TweenOps::Cb::Pause, std::move(cb)); }
    Self& OnUpdate(TweenCallback cb) { return On(detail::TweenOps::Cb::Update, std::move(cb)); }
    Self& OnStepComplete(TweenCallback cb) { return On(detail::TweenOps::Cb::StepComplete, std::move(cb)); }
    Self& OnComplete(TweenCallback cb) { return On(detail::TweenOps::Cb::Complete, std::move(cb)); }
    Self& OnKill(TweenCallback cb) { return On(detail::TweenOps::Cb::Kill, std::move(cb)); }

    // Kill: OnKill only; Kill(true): to the end first (OnComplete, then OnKill).
    void Kill(bool complete = false) const { detail::TweenOps::Kill(id_, complete); }
    // To the end at once (OnComplete; OnKill too with auto-kill); no effect on infinite loops.
    void Complete() const { detail::TweenOps::Complete(id_); }
    void Pause() const { detail::TweenOps::Pause(id_); }
    void Play() const { detail::TweenOps::Play(id_); }
    void TogglePause() const { IsPlaying() ? Pause() : Play(); }
    // Back to the start (delay included) and playing; for tweens kept with SetAutoKill(false).
    void Restart() const { detail::TweenOps::Restart(id_); }

    bool IsActive() const { return detail::TweenOps::IsActive(id_); }
    bool IsPlaying() const { return detail::TweenOps::IsPlaying(id_); }
    bool IsComplete() const { return detail::TweenOps::IsComplete(id_); }
    float Elapsed(bool includeLoops = true) const { return detail::TweenOps::Elapsed(id_, includeLoops); }
    // Infinite loops report the duration of one loop.
    float Duration(bool includeLoops = true) const { return detail::TweenOps::Duration(id_, includeLoops); }
    int CompletedLoops() const { return detail::TweenOps::CompletedLoops(id_); }
    float Delay() const { return detail::TweenOps::Delay(id_); }
    const Object* target() const { return detail::TweenOps::Target(id_); }

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenControls& o) const {
        return id_.slot == o.id_.slot && id_.generation == o.id_.generation;
    }

    detail::TweenId id() const { return id_; }

protected:
    TweenControls() = default;
    explicit TweenControls(detail::TweenId id) : id_(id) {}

    detail::TweenId id_;

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F, class V>
    Self& Do(F fn, V value) {
        fn(id_, value);
        return self();
    }
    Self& On(detail::TweenOps::Cb which, TweenCallback cb) {
        detail::TweenOps::SetCallback(id_, which, std::move(cb));
        return self();
    }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenId id) : TweenControls(id) {}

    // Getter/setter tweens; the start value is read by the getter when the tween starts.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // Fast paths without a std::function per frame.
    // A float field owned by `owner` (the tween's target: the tween dies with it).
    static Tween To(const Object* owner, float* field, float end, float duration);
    // A float behind plain functions and a context pointer (no target unless set).
    using FloatGetter = float (*)(void* context);
    using FloatSetter = void (*)(void* context, float value);
    static Tween To(void* context, FloatGetter getter, FloatSetter setter, float end, float duration);

    // Anything else: the plugin says how to start and apply.
    static Tween Custom(std::unique_ptr<TweenPlugin> plugin, float duration);
};

} // namespace engine
