// The tween kit's thin public side: handle operations, sequence building, factories and global
// controls, each a look-up of its entry followed by a call into the scheduler.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
namespace detail {
namespace {

// The interpolation must not clamp t: an ease may overshoot, and a t of 1.2 between 0 and 10 has
// to give 12, not 10. The specialisations below therefore use the unclamped library versions.
template <class T> T LerpValue(const T& a, const T& b, float t) { return a + (b - a) * t; }
template <> Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }
template <> Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
template <> Color LerpValue(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }

// Adapts a getter and setter pair to the scheduler: Start runs once from Runner::Startup, then
// Apply runs for each position shown. An exception thrown by either function is caught there,
// logged, and kills the tween.
template <class T> class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : get_(std::move(getter)), set_(std::move(setter)), to_(end) {}
    // The start value is read when the tween starts, after any delay, so changes made between
    // creation and start are respected. Without a getter it starts from a value-initialised T.
    void Start() override { from_ = get_ ? get_() : T{}; }
    void Apply(float eased, int increments) override {
        if (!set_) return;
        T v = LerpValue(from_, to_, eased);
        // Incremental loops move the whole range on by one full distance per finished loop. From 0
        // to 10 at eased 0.5 with 2 increments gives 5 + 20 = 25.
        if (increments != 0) v = v + (to_ - from_) * static_cast<float>(increments);
        set_(v);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T to_;
};

// Rotations need slerp instead of the component-wise arithmetic of ValuePlugin. The increments
// argument is ignored, so incremental loops repeat the same arc.
class QuaternionPlugin final : public TweenPlugin {
public:
    QuaternionPlugin(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end)
        : get_(std::move(getter)), set_(std::move(setter)), to_(end) {}
    void Start() override { from_ = get_ ? get_() : Quaternion::identity(); }
    void Apply(float eased, int) override {
        // At exactly 1 the requested end is handed over unchanged, free of slerp rounding.
        if (set_) set_(eased == 1.f ? to_ : Quaternion::SlerpUnclamped(from_, to_, eased));
    }

private:
    std::function<Quaternion()> get_;
    std::function<void(Quaternion)> set_;
    Quaternion from_ = Quaternion::identity();
    Quaternion to_;
};

// Shared body of the std::function overloads of Tween::To. The Plugin parameter lets a type
// replace the interpolation while keeping the same constructor arguments.
template <class T, class Plugin = ValuePlugin<T>>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return Tween::Custom(std::make_unique<Plugin>(std::move(getter), std::move(setter), end), duration);
}

} // namespace

// ---- handle operations ----

#define LH_TWEEN_INDEX(id, fallback)                                                                                   \
    Runner& r = R();                                                                                                   \
    const int i = r.Find(id);                                                                                          \
    if (i < 0) return fallback

// A handle is a slot plus a generation. Killing a tween raises its slot's generation, so an old
// handle does not match whatever reuses the slot later.
bool TweenOps::IsActive(TweenId id) { return R().Find(id) >= 0; }

// True also while an unstarted tween waits out its delay, since only the playing and complete
// flags are read.
bool TweenOps::IsPlaying(TweenId id) {
    LH_TWEEN_INDEX(id, false);
    return r.cold[i].playing && !r.cold[i].complete;
}

bool TweenOps::IsComplete(TweenId id) {
    LH_TWEEN_INDEX(id, false);
    return r.cold[i].complete;
}

// Unset resolves to a default by kind. Linear matters for sequences: GotoFull then passes the
// timeline position in exact seconds instead of going through the eased fraction. No Refresh is
// needed, as the ease is read on every step.
void TweenOps::SetEase(TweenId id, Ease ease) {
    LH_TWEEN_INDEX(id, );
    if (ease == Ease::Unset) ease = r.hot[i].kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
    r.hot[i].ease = ease;
}

void TweenOps::SetDelay(TweenId id, float delay) {
    LH_TWEEN_INDEX(id, );
    // Startup has already used up the delay by then, so a late change is ignored.
    if (r.cold[i].started) return;
    // NaN, infinity and negative values all become no delay; an infinite delayLeft would never
    // count down.
    if (!std::isfinite(delay) || delay < 0.f) delay = 0.f;
    r.cold[i].delay = delay;
    r.cold[i].delayLeft = delay;
}

void TweenOps::SetLoops(TweenId id, int loops, LoopType type) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].started) return;
    // Any negative count is stored as -1, meaning endless, and 0 becomes 1. The Refresh below is
    // needed because the loop count decides whether the tween may use the fast lane.
    r.cold[i].loops = loops < 0 ? -1 : std::max(loops, 1);
    r.cold[i].loopType = type;
    r.Refresh(i);
}

void TweenOps::SetAutoKill(TweenId id, bool autoKill) {
    LH_TWEEN_INDEX(id, );
    r.cold[i].autoKill = autoKill;
}

void TweenOps::SetUpdate(TweenId id, bool unscaled) {
    LH_TWEEN_INDEX(id, );
    // Update reads this flag on every step, so the clock can be switched while the tween runs.
    r.hot[i].unscaled = unscaled;
}

void TweenOps::SetTarget(TweenId id, const Object* target) {
    LH_TWEEN_INDEX(id, );
    // The cold entry holds the control block and the hot entry keeps a bare pointer to it, so the
    // hold must be set first. It keeps the alive flag readable after the object itself is gone.
    r.cold[i].targetHold = target ? target->Control() : nullptr;
    r.hot[i].target = r.cold[i].targetHold.get();
    r.Refresh(i);
}

// A link is stored apart from the target, so DOTween calls that search by target do not find a
// tween through its link.
void TweenOps::SetLink(TweenId id, const Object* link) {
    LH_TWEEN_INDEX(id, );
    r.cold[i].linkHold = link ? link->Control() : nullptr;
    r.Refresh(i);
}

void TweenOps::SetId(TweenId id, std::string name) {
    LH_TWEEN_INDEX(id, );
    r.cold[i].id = std::move(name);
}

void TweenOps::SetCallback(TweenId id, Cb which, TweenCallback cb) {
    LH_TWEEN_INDEX(id, );
    r.cold[i].callbacks[static_cast<int>(which)] = std::move(cb);
    // An update callback rules out the fast lane, so the lane has to be chosen again.
    r.Refresh(i);
}

void TweenOps::Kill(TweenId id, bool complete) {
    LH_TWEEN_INDEX(id, );
    // Killing a sequence kills its children, and its timeline steps them, so a child is not
    // removed separately.
    if (r.cold[i].nested) {
        Debug::LogWarning("A tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    // Callbacks run below may create or kill tweens. Dead entries are swept only when no scheduler
    // call is on the stack, so the scope keeps index i valid until the end.
    Runner::Scope scope(r);
    // With complete set, a finite tween jumps to its end and fires its callbacks before dying; an
    // endless one has no end to jump to and is just killed.
    if (complete) r.Complete(i, true);
    else r.Kill(i, true);
}

// An unstarted tween is started first, skipping what is left of its delay, so its start value is
// still read. Endless tweens are left as they are.
void TweenOps::Complete(TweenId id) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].nested) return;
    Runner::Scope scope(r);
    r.Complete(i, false);
}

void TweenOps::Pause(TweenId id) {
    LH_TWEEN_INDEX(id, );
    if (!r.cold[i].playing) return;
    Runner::Scope scope(r);
    // The state changes before the callback fires, so a handler that queries the tween or calls
    // Play on it sees it as paused.
    r.cold[i].playing = false;
    r.Refresh(i);
    r.Fire(i, Cb::Pause);
}

void TweenOps::Play(TweenId id) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].playing) return;
    Runner::Scope scope(r);
    r.cold[i].playing = true;
    r.Refresh(i);
    // Only a started tween fires Play here; an unstarted one fires it from Startup, which avoids a
    // second call.
    if (r.cold[i].started && !r.cold[i].complete) r.Fire(i, Cb::Play);
}

void TweenOps::Restart(TweenId id) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].nested) return;
    Runner::Scope scope(r);
    r.cold[i].delayLeft = r.cold[i].delay;
    r.cold[i].playing = true;
    // Rewinding leaves the started flag set, so the start value captured the first time is reused
    // and not read again.
    if (r.cold[i].started) r.RewindTween(i);
    // Rewinding writes the start value through the setter; if that throws, the tween is killed and
    // must not be refreshed.
    if (!r.cold[i].killed) r.Refresh(i);
}

float TweenOps::Elapsed(TweenId id, bool includeLoops) {
    LH_TWEEN_INDEX(id, 0.f);
    double pos = r.hot[i].position;
    if (!includeLoops) {
        double d = r.hot[i].duration;
        // The position counts across all loops, so finished ones are taken off: duration 2,
        // position 5 and 2 loops done gives 1. A complete tween would come out as 0 this way,
        // hence the full duration.
        pos = r.cold[i].complete ? d : pos - d * r.cold[i].completedLoops;
    }
    return static_cast<float>(pos);
}

float TweenOps::Duration(TweenId id, bool includeLoops) {
    LH_TWEEN_INDEX(id, 0.f);
    double d = r.hot[i].duration;
    int loops = r.LoopsOf(i);
    // Endless tweens have no total, so one loop's length is returned even when loops are asked
    // for. Otherwise 3 loops of 2 seconds give 6.
    if (!includeLoops || loops < 0) return static_cast<float>(d);
    return static_cast<float>(d * loops);
}

int TweenOps::CompletedLoops(TweenId id) {
    LH_TWEEN_INDEX(id, 0);
    return r.cold[i].completedLoops;
}

// Returns the configured delay, not the part still to wait.
float TweenOps::Delay(TweenId id) {
    LH_TWEEN_INDEX(id, 0.f);
    return r.cold[i].delay;
}

const Object* TweenOps::Target(TweenId id) {
    LH_TWEEN_INDEX(id, nullptr);
    const ObjectControl* c = r.hot[i].target;
    // The control block can outlive its object, so the alive flag is checked before the object
    // pointer is given out.
    return c && c->alive ? c->object : nullptr;
}

// ---- sequences ----

namespace {

// The sequence to add to, or -1 (with a warning) when it can no longer take anything.
int EditableSequence(Runner& r, TweenId seq) {
    int si = r.Find(seq);
    // A stale handle or a tween of another kind is turned down without a message; only a started
    // sequence logs.
    if (si < 0 || r.hot[si].kind != TweenKind::Sequence) return -1;
    // Starting sorts the items by time and fixes the duration, so a later addition would sit out
    // of order.
    if (r.cold[si].started) {
        Debug::LogWarning("A sequence cannot be changed once it has started");
        return -1;
    }
    return si;
}

int AddableChild(Runner& r, int si, TweenId child) {
    int ci = r.Find(child);
    if (ci < 0) {
        Debug::LogWarning("A tween that is no longer active cannot be added to a sequence");
        return -1;
    }
    // Timeline starts each child itself at its place in the sequence, so the child must be
    // unstarted and belong to one parent only.
    if (ci == si || r.cold[ci].nested || r.cold[ci].started) {
        Debug::LogWarning("A tween that has started or already belongs to a sequence cannot be added to one");
        return -1;
    }
    return ci;
}

// The sequence and the tween to add to it, or false (with a warning) when either cannot take part.
bool SequenceAndChild(Runner& r, TweenId seq, TweenId child, int& si, int& ci) {
    // The sequence is checked first. When that fails ci stays unset, so callers must not read
    // either index after false.
    si = EditableSequence(r, seq);
    if (si < 0) return false;
    ci = AddableChild(r, si, child);
    return ci >= 0;
}

// The room a child takes up: its delay, then its running time. This mirrors Timeline, which starts
// a child at item.start plus its delay.
double Span(Runner& r, int ci) { return r.cold[ci].delay + r.SpanOf(ci); }

void Adopt(Runner& r, int si, int ci, double start) {
    SeqData& s = *r.cold[si].seq;
    SeqItem item;
    item.start = start;
    // Kept as a handle, not an index, because a sweep moves entries to new indices.
    item.child = TweenId{r.cold[ci].slot, r.slots[r.cold[ci].slot].generation};
    s.items.push_back(std::move(item));
    s.lastStart = start;
    // A child lengthens the sequence only if it runs past the current end: end 3 with a child of
    // span 4 placed at 1 gives 5.
    s.end = std::max(s.end, start + Span(r, ci));
    Runner::SetDurationOf(r.hot[si], static_cast<float>(s.end));
    r.cold[ci].nested = true;
    // Follows the nested flag so that the lane is chosen for a tween now driven by its parent's
    // timeline.
    r.Refresh(ci);
}

// Leaves the sequence's own duration alone, so callers must update it afterwards, directly or
// through Adopt.
void ShiftAll(SeqData& s, double by) {
    for (auto& item : s.items) item.start += by;
    s.end += by;
    s.lastStart += by;
}

} // namespace

TweenId SequenceOps::Create() {
    Runner& r = R();
    TweenId id = r.Create(TweenKind::Sequence, 0.f);
    // The index is looked up after Create, which appends to the arrays. The timeline data must be
    // attached before the handle is returned, as the other sequence operations use it unchecked.
    int i = r.Find(id);
    r.cold[i].seq = std::make_unique<SeqData>();
    r.hot[i].ease = Ease::Linear;
    return id;
}

void SequenceOps::Insert(TweenId seq, float atTime, TweenId child) {
    Runner& r = R();
    int si, ci;
    if (!SequenceAndChild(r, seq, child, si, ci)) return;
    // A negative time means append at the current end. A time past the end leaves a gap.
    Adopt(r, si, ci, atTime < 0.f ? r.cold[si].seq->end : atTime);
}

void SequenceOps::Join(TweenId seq, TweenId child) {
    Runner& r = R();
    int si, ci;
    if (!SequenceAndChild(r, seq, child, si, ci)) return;
    // Starts together with whatever was placed last, which may also be a callback or an interval.
    Adopt(r, si, ci, r.cold[si].seq->lastStart);
}

void SequenceOps::Prepend(TweenId seq, TweenId child) {
    Runner& r = R();
    int si, ci;
    if (!SequenceAndChild(r, seq, child, si, ci)) return;
    SeqData& s = *r.cold[si].seq;
    double last = s.lastStart;
    // Existing items move before the new child is adopted, or the child would be shifted too.
    ShiftAll(s, Span(r, ci));
    Adopt(r, si, ci, 0.0);
    // Adopt set lastStart to 0, so the old one is put back, shifted, and a later Join still pairs
    // with the same item. With lastStart 2 and a prepended span of 1.5 it becomes 3.5.
    s.lastStart = last + Span(r, ci);
}

void SequenceOps::AppendInterval(TweenId seq, float seconds) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (si < 0 || !(seconds > 0.f)) return;
    SeqData& s = *r.cold[si].seq;
    // The interval counts as the last item: with end 3 and an interval of 1, a following Join
    // starts at 3 and an append at 4.
    s.lastStart = s.end;
    s.end += seconds;
    Runner::SetDurationOf(r.hot[si], static_cast<float>(s.end));
}

void SequenceOps::PrependInterval(TweenId seq, float seconds) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0 || !(seconds > 0.f)) return;
    ShiftAll(*r.cold[si].seq, seconds);
    Runner::SetDurationOf(r.hot[si], static_cast<float>(r.cold[si].seq->end));
}

void SequenceOps::InsertCallback(TweenId seq, float atTime, TweenCallback cb) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0) return;
    SeqData& s = *r.cold[si].seq;
    SeqItem item;
    item.start = atTime < 0.f ? s.end : atTime;
    item.callback = std::move(cb);
    item.isCallback = true;
    s.lastStart = item.start;
    // The position is capped at the duration, so a callback placed past the end has to extend the
    // sequence or it would never be reached.
    s.end = std::max(s.end, item.start);
    s.items.push_back(std::move(item));
    Runner::SetDurationOf(r.hot[si], static_cast<float>(s.end));
}

void SequenceOps::PrependCallback(TweenId seq, TweenCallback cb) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0) return;
    SeqItem item;
    item.start = 0;
    item.callback = std::move(cb);
    item.isCallback = true;
    auto& items = r.cold[si].seq->items;
    // The sort at start is stable, so going in at the front keeps it ahead of other items at time
    // 0. Of two prepended callbacks, the later one fires first.
    items.insert(items.begin(), std::move(item));
}

} // namespace detail

// ---- factories ----

using detail::R;
using detail::TweenKind;

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return detail::MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return detail::MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return detail::MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                float duration) {
    return detail::MakeValueTween<Quaternion, detail::QuaternionPlugin>(std::move(getter), std::move(setter), end,
                                                                        duration);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return detail::MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration);
}

// The address is written on every step, so the field must stay valid while the tween lives.
// Passing the owner as target ends the tween when that object is destroyed. A null field gives a
// tween that only keeps time and fires callbacks.
Tween Tween::To(const Object* owner, float* field, float end, float duration) {
    auto& r = R();
    detail::TweenId id = r.Create(field ? TweenKind::FloatField : TweenKind::Virtual, duration);
    int i = r.Find(id);
    r.hot[i].ctx = field;
    r.hot[i].f.to = end;
    Tween t(id);
    if (owner) t.SetTarget(owner);
    return t;
}

Tween Tween::To(void* context, FloatGetter getter, FloatSetter setter, float end, float duration) {
    auto& r = R();
    // Startup calls the getter and each step calls the setter without checking them, so unless
    // both are present the tween becomes a Virtual one that writes nothing.
    const bool usable = getter && setter;
    detail::TweenId id = r.Create(usable ? TweenKind::FloatFn : TweenKind::Virtual, duration);
    int i = r.Find(id);
    r.hot[i].ctx = context;
    r.hot[i].f.set = usable ? setter : nullptr;
    r.cold[i].get = getter;
    r.hot[i].f.to = end;
    return Tween(id);
}

detail::TweenId detail::TweenOps::CreateTransformTween(Transform* target, TransformLane lane, const Vector3& end,
                                                       float duration) {
    auto& r = R();
    if (!target) return r.Create(TweenKind::Virtual, duration);
    // The lane is used as an offset from Move, so TransformLane must keep the same order as the
    // transform kinds in TweenKind.
    const auto kind = static_cast<TweenKind>(static_cast<uint8_t>(TweenKind::Move) + static_cast<uint8_t>(lane));
    detail::TweenId id = r.Create(kind, duration);
    const int i = r.Find(id);
    r.hot[i].ctx = target;
    r.cold[i].end = end;
    // Held separately from the target, so a later SetTarget with another object does not drop the
    // hold on the transform being written.
    r.cold[i].transformHold = target->Control();
    TweenOps::SetTarget(id, target); // refreshes the lane with the target in place
    return id;
}

Tween Tween::Custom(std::unique_ptr<TweenPlugin> plugin, float duration) {
    auto& r = R();
    // The scheduler dereferences the plugin of a Plugin tween unchecked, so a null one must turn
    // into a Virtual tween.
    detail::TweenId id = r.Create(plugin ? TweenKind::Plugin : TweenKind::Virtual, duration);
    r.cold[r.Find(id)].plugin = std::move(plugin);
    return Tween(id);
}

// ---- global controls ----

namespace {
// The result is used only for comparing identity and is not dereferenced.
const ObjectControl* ControlOf(const Object* o) { return o ? o->Control().get() : nullptr; }
void KillOne(detail::Runner& r, int i) { r.Kill(i, true); }
void KillCompleted(detail::Runner& r, int i) { r.Complete(i, true); }
void CompleteOne(detail::Runner& r, int i) { r.Complete(i, false); }
void PauseOne(detail::Runner& r, int i) {
    if (!r.cold[i].playing) return;
    r.cold[i].playing = false;
    r.Refresh(i);
    r.Fire(i, detail::Cb::Pause);
}
void PlayOne(detail::Runner& r, int i) {
    if (r.cold[i].playing) return;
    r.cold[i].playing = true;
    r.Refresh(i);
    if (r.cold[i].started && !r.cold[i].complete) r.Fire(i, detail::Cb::Play);
}
} // namespace

int DOTween::Kill(const Object* target, bool complete) {
    const ObjectControl* c = ControlOf(target);
    // Without this exit a null target would match every tween that has no target.
    if (!c) return 0;
    auto& r = R();
    return r.ForEachTop([&](int i) { return r.hot[i].target == c; }, complete ? KillCompleted : KillOne);
}

int DOTween::Kill(std::string_view id, bool complete) {
    auto& r = R();
    return r.ForEachTop([&](int i) { return r.cold[i].id == id; }, complete ? KillCompleted : KillOne);
}

int DOTween::KillAll(bool complete) {
    return R().ForEachTop([](int) { return true; }, complete ? KillCompleted : KillOne);
}

int DOTween::Complete(const Object* target) {
    const ObjectControl* c = ControlOf(target);
    if (!c) return 0;
    auto& r = R();
    // Endless and already complete tweens are filtered out so they do not enter the returned
    // count.
    return r.ForEachTop([&](int i) { return r.hot[i].target == c && r.LoopsOf(i) >= 0 && !r.cold[i].complete; },
                        CompleteOne);
}

int DOTween::Pause(const Object* target) {
    const ObjectControl* c = ControlOf(target);
    if (!c) return 0;
    auto& r = R();
    return r.ForEachTop([&](int i) { return r.hot[i].target == c && r.cold[i].playing; }, PauseOne);
}

int DOTween::Play(const Object* target) {
    const ObjectControl* c = ControlOf(target);
    if (!c) return 0;
    auto& r = R();
    return r.ForEachTop([&](int i) { return r.hot[i].target == c && !r.cold[i].playing; }, PlayOne);
}

// Only top-level tweens are considered: a child of a sequence does not make its target count.
// Without the extra check, a paused or completed tween that is still alive is enough.
bool DOTween::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
    const ObjectControl* c = ControlOf(target);
    if (!c) return false;
    auto& r = R();
    for (size_t k = 0; k < r.hot.size(); ++k) {
        // Killed entries stay in the arrays until the next sweep, so they must be skipped here.
        if (r.cold[k].killed || r.cold[k].nested || r.hot[k].target != c) continue;
        if (!alsoCheckIfIsPlaying || (r.cold[k].playing && !r.cold[k].complete)) return true;
    }
    return false;
}

int DOTween::TotalPlayingTweens() {
    auto& r = R();
    int n = 0;
    for (size_t k = 0; k < r.hot.size(); ++k)
        if (!r.cold[k].killed && !r.cold[k].nested && r.cold[k].playing && !r.cold[k].complete) ++n;
    return n;
}

// Includes paused, delayed and completed tweens that have not been killed; a sequence counts as
// one, whatever it contains.
int DOTween::TotalActiveTweens() {
    auto& r = R();
    int n = 0;
    for (size_t k = 0; k < r.hot.size(); ++k)
        if (!r.cold[k].killed && !r.cold[k].nested) ++n;
    return n;
}

// Runs the same pass as the frame hook and does not replace it, so a call moves tweens forward in
// addition to the regular frame step.
void DOTween::ManualUpdate(float deltaTime, float unscaledDeltaTime) { R().Update(deltaTime, unscaledDeltaTime); }

// The wait is the tween's duration, not its delay, and the callback fires at the end of each loop:
// 0.5 seconds with 3 loops calls it at about 0.5, 1 and 1.5. A zero wait fires on the next update,
// not inside this call.
Tween DOVirtual::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    auto& r = R();
    Tween t(r.Create(TweenKind::Virtual, delay));
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnStepComplete(std::move(callback));
    return t;
}

namespace {
class VirtualFloat final : public TweenPlugin {
public:
    VirtualFloat(float from, float to, Action<float> cb) : from_(from), to_(to), cb_(std::move(cb)) {}
    // Both ends are given up front, so there is nothing to read at start.
    void Start() override {}
    void Apply(float eased, int increments) override {
        // Increments add whole ranges: from 2 to 6 at eased 0.5 with 1 increment gives 2 + 4 * 1.5
        // = 8.
        cb_(from_ + (to_ - from_) * (eased + static_cast<float>(increments)));
    }

private:
    float from_, to_;
    Action<float> cb_;
};
} // namespace

Tween DOVirtual::Float(float from, float to, float duration, Action<float> onVirtualUpdate) {
    return Tween::Custom(std::make_unique<VirtualFloat>(from, to, std::move(onVirtualUpdate)), duration);
}

} // namespace engine
