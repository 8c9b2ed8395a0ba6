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
// An exception from either is logged and kills the tween (OnKill fires).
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
    // A null target makes a tween that moves nothing.
    static TweenId CreateTransformTween(Transform* target, TransformLane lane, const Vector3& end, float duration);
};
} // namespace detail

// Settings and controls shared by tweens and sequences; each setter returns the handle for chaining.
// A tween's first update is the one after it is made (one made during an update waits for the next);
// it starts there, or once its delay has run out.
// SetDelay and SetLoops are ignored once it has started; the other settings take effect at once.
template <class Self> class TweenControls {
public:
    // Ease::Unset: the default, OutQuad (Linear for a sequence).
    Self& SetEase(Ease ease) { return Do(detail::TweenOps::SetEase, ease); }
    // Seconds of waiting before the start; a negative or non-finite delay is 0. Paused, it waits too.
    Self& SetDelay(float seconds) { return Do(detail::TweenOps::SetDelay, seconds); }
    // -1 (any negative) loops forever, 0 plays once; an infinite tween inside a sequence plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        detail::TweenOps::SetLoops(id_, loops, type);
        return self();
    }
    // On (the default): killed, with OnKill, right after OnComplete. Off: kept for Restart until killed.
    Self& SetAutoKill(bool autoKill = true) { return Do(detail::TweenOps::SetAutoKill, autoKill); }
    // true: runs on unscaled time (time scale 0 does not stop it).
    Self& SetUpdate(bool isIndependentUpdate) { return Do(detail::TweenOps::SetUpdate, isIndependentUpdate); }
    // The object the tween belongs to: `DOTween::Kill(target)` finds it. Its destruction kills the tween
    // at the next update, before any value is written (OnKill fires; a paused tween's when it plays).
    Self& SetTarget(const Object* target) { return Do(detail::TweenOps::SetTarget, target); }
    // Ties the tween's life to another object, beside the target: its destruction kills the tween likewise.
    Self& SetLink(const Object* link) { return Do(detail::TweenOps::SetLink, link); }
    // The name `DOTween::Kill(id)` finds.
    Self& SetId(std::string name) {
        detail::TweenOps::SetId(id_, std::move(name));
        return self();
    }

    // One callback of each kind (a second replaces the first). One that throws is logged; the tween goes on.
    // At the start (after the delay): the start value is read, OnStart and OnPlay fire, then the first
    // value is applied in the same update.
    Self& OnStart(TweenCallback cb) { return On(detail::TweenOps::Cb::Start, std::move(cb)); }
    // At the start, and on Play() after a Pause() once started and while not complete.
    Self& OnPlay(TweenCallback cb) { return On(detail::TweenOps::Cb::Play, std::move(cb)); }
    // On Pause() of a playing tween.
    Self& OnPause(TweenCallback cb) { return On(detail::TweenOps::Cb::Pause, std::move(cb)); }
    // After every value applied.
    Self& OnUpdate(TweenCallback cb) { return On(detail::TweenOps::Cb::Update, std::move(cb)); }
    // At the end of each loop, the last included.
    Self& OnStepComplete(TweenCallback cb) { return On(detail::TweenOps::Cb::StepComplete, std::move(cb)); }
    // Once, at the end of the last loop (after its OnStepComplete); never for infinite loops.
    Self& OnComplete(TweenCallback cb) { return On(detail::TweenOps::Cb::Complete, std::move(cb)); }
    // When the tween dies: Kill, auto-kill, its target's or link's destruction, a throwing getter or
    // setter. A tween inside a sequence goes with its sequence without it; a runtime reset is silent.
    Self& OnKill(TweenCallback cb) { return On(detail::TweenOps::Cb::Kill, std::move(cb)); }

    // Kill: OnKill only; Kill(true): to the end first (OnStart if not started, OnComplete, then OnKill;
    // infinite loops or a dead target: OnKill only). The handle is inactive at once. A tween inside a
    // sequence is not killed on its own (a warning).
    void Kill(bool complete = false) const { detail::TweenOps::Kill(id_, complete); }
    // To the end at once (OnComplete; OnKill too with auto-kill); no effect on infinite loops or on a
    // tween inside a sequence.
    void Complete() const { detail::TweenOps::Complete(id_); }
    // Holds the tween where it is, delay included, until Play().
    void Pause() const { detail::TweenOps::Pause(id_); }
    void Play() const { detail::TweenOps::Play(id_); }
    void TogglePause() const { IsPlaying() ? Pause() : Play(); }
    // Back to the start (delay included) and playing; for tweens kept with SetAutoKill(false). A started
    // tween gets its first start value back at once, and OnStart does not fire again. Not inside a sequence.
    void Restart() const { detail::TweenOps::Restart(id_); }

    // False once killed, by auto-kill after completion too.
    bool IsActive() const { return detail::TweenOps::IsActive(id_); }
    // True while waiting out the delay too; false when paused, complete or killed.
    bool IsPlaying() const { return detail::TweenOps::IsPlaying(id_); }
    bool IsComplete() const { return detail::TweenOps::IsComplete(id_); }
    // Play time, the delay not counted.
    float Elapsed(bool includeLoops = true) const { return detail::TweenOps::Elapsed(id_, includeLoops); }
    // Infinite loops report the duration of one loop.
    float Duration(bool includeLoops = true) const { return detail::TweenOps::Duration(id_, includeLoops); }
    int CompletedLoops() const { return detail::TweenOps::CompletedLoops(id_); }
    float Delay() const { return detail::TweenOps::Delay(id_); }
    // Null once the target is destroyed.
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
    template <class F, class V> Self& Do(F fn, V value) {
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

    // A duration that is not positive and finite is 0: the tween ends at its first update.
    // Getter/setter tweens; the start value is read by the getter when the tween starts. Without a
    // getter the start is the type's default (identity for a quaternion); without a setter nothing moves.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // Fast paths without a std::function per frame.
    // A float field owned by `owner` (the tween's target: the tween dies with it); null moves nothing.
    static Tween To(const Object* owner, float* field, float end, float duration);
    // A float behind plain functions and a context pointer (no target unless set); without both
    // functions nothing moves.
    using FloatGetter = float (*)(void* context);
    using FloatSetter = void (*)(void* context, float value);
    static Tween To(void* context, FloatGetter getter, FloatSetter setter, float end, float duration);

    // Anything else: the plugin says how to start and apply; a null plugin moves nothing.
    static Tween Custom(std::unique_ptr<TweenPlugin> plugin, float duration);
};

} // namespace engine
