// The tween scheduler: every tween and sequence in two parallel contiguous arrays (the few fields the
// per-frame pass touches, and the rest), stepped once a frame after Update by a frame hook.
//
// Plain float tweens (a field or a function-pointer setter) and transform poses (position, scale,
// Euler rotation), with one loop and no per-update callback, take a fast lane: advance, ease,
// write. Everything else (delays, loops, sequences, callbacks, custom values, completion) takes the
// general lane, which places a tween at an absolute position.
// Killed tweens are swept out (creation order kept) only when no scheduler call is on the stack,
// so an index stays valid while callbacks run.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/Assert.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
namespace detail {
namespace {

// The transform kinds follow TransformLane's order, starting at Move; every kind before Plugin has a
// fast lane.
enum class TweenKind : uint8_t {
    FloatField,
    FloatFn,
    Move,
    LocalMove,
    Scale,
    Rotate,
    LocalRotate,
    Plugin,
    Sequence,
    Virtual,
};
enum Lane : uint8_t { LaneSkip, LaneFast, LaneGeneral };
constexpr int CallbackCount = 7;

constexpr bool HasFastLane(TweenKind k) { return k < TweenKind::Plugin; }

struct FloatValues {
    float from, to;
    Tween::FloatSetter set; // null for a float field
};

struct VectorValues {
    Vector3 from, delta; // delta: to the end, or the shortest way round for angles
};

// Everything the fast lane reads for a tween, and nothing else.
struct TweenHot {
    double position = 0; // play time (delay excluded) across all loops
    ObjectControl* target = nullptr;
    void* ctx = nullptr; // the float itself, the setter's context, or the Transform
    union {
        FloatValues f;
        VectorValues v;
    };
    float duration = 0;
    Ease ease = Ease::OutQuad;
    uint8_t lane = LaneGeneral;
    bool unscaled = false;
    TweenKind kind = TweenKind::Virtual;

    TweenHot() : f{} {}
};
static_assert(sizeof(TweenHot) == 56);

struct SeqItem {
    double start = 0;
    TweenId child;
    TweenCallback callback;
    bool isCallback = false;
};

struct SeqData {
    std::vector<SeqItem> items;
    double end = 0;
    double lastStart = 0;
    double prevLocal = -1; // timeline position of the last update; callbacks fire when passed
    int lastLoop = 0;
};

struct TweenCold {
    uint32_t slot = 0;
    std::shared_ptr<ObjectControl> targetHold;
    std::shared_ptr<ObjectControl> linkHold;
    std::shared_ptr<ObjectControl> transformHold; // a transform tween's own transform, whatever its target
    Vector3 end;                                  // a transform tween's end, where it lands exactly
    std::string id;
    float delay = 0;
    float delayLeft = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    bool autoKill = true;
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool nested = false;
    bool killed = false;
    Tween::FloatGetter get = nullptr;
    std::unique_ptr<TweenPlugin> plugin;
    std::unique_ptr<SeqData> seq; // stable address while the arrays grow
    TweenCallback callbacks[CallbackCount];
};

struct Slot {
    uint32_t generation = 1;
    uint32_t index = 0;
    bool live = false;
};

using Cb = TweenOps::Cb;

class Runner {
public:
    std::vector<TweenHot> hot;
    std::vector<TweenCold> cold;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int hookId = 0;
    int depth = 0;
    bool needsSweep = false;

    struct Scope {
        Runner& r;
        explicit Scope(Runner& runner) : r(runner) { ++r.depth; }
        ~Scope() {
            if (--r.depth == 0) r.Sweep();
        }
    };

    int Find(TweenId id) const {
        if (id.slot >= slots.size()) return -1;
        const Slot& s = slots[id.slot];
        if (!s.live || s.generation != id.generation) return -1;
        return static_cast<int>(s.index);
    }

    void EnsureHook() {
        if (hookId != 0 && FrameHooks::Contains(hookId)) return;
        if (hookId != 0) DropAll(); // the runtime was reset: the old world's tweens go with it
        hookId = FrameHooks::Add(FramePhase::AfterUpdate,
                                 [] { Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }

    static Runner& Instance() {
        static Runner* runner = new Runner(); // never freed: tweens may be touched by late statics
        return *runner;
    }

    TweenId Create(TweenKind kind, float duration) {
        EnsureHook();
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        Slot& s = slots[slot];
        s.live = true;
        s.index = static_cast<uint32_t>(hot.size());
        TweenHot h;
        h.kind = kind;
        SetDurationOf(h, duration);
        hot.push_back(h);
        cold.emplace_back().slot = slot;
        Refresh(static_cast<int>(s.index));
        return TweenId{slot, s.generation};
    }

    static void SetDurationOf(TweenHot& h, float duration) {
        h.duration = std::isfinite(duration) && duration > 0.f ? duration : 0.f;
    }

    void Refresh(int i) {
        TweenHot& h = hot[i];
        const TweenCold& c = cold[i];
        if (c.killed || c.nested || !c.playing || c.complete) h.lane = LaneSkip;
        else if (c.started && c.loops == 1 && HasFastLane(h.kind) &&
                 !c.callbacks[static_cast<int>(Cb::Update)] && !c.linkHold &&
                 (!c.transformHold || c.transformHold.get() == h.target) && h.duration > 0.f)
            h.lane = LaneFast;
        else h.lane = LaneGeneral;
    }

    bool Alive(int i) const {
        const ObjectControl* t = hot[i].target;
        const ObjectControl* l = cold[i].linkHold.get();
        const ObjectControl* o = cold[i].transformHold.get();
        return (!t || t->alive) && (!l || l->alive) && (!o || o->alive);
    }

    void Fire(int i, Cb which) {
        TweenCallback cb = cold[i].callbacks[static_cast<int>(which)]; // a copy: the arrays may grow
        if (!cb) return;
        CallSafely(cb);
    }

    static void CallSafely(const TweenCallback& cb) {
        try {
            cb();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

    void Kill(int i, bool fireOnKill) {
        if (cold[i].killed) return;
        cold[i].killed = true;
        Slot& s = slots[cold[i].slot];
        s.live = false;
        if (++s.generation == 0) s.generation = 1;
        Refresh(i);
        needsSweep = true;
        if (SeqData* seq = cold[i].seq.get())
            for (auto& item : seq->items) {
                int ci = Find(item.child);
                if (ci >= 0) Kill(ci, false);
            }
        if (fireOnKill) Fire(i, Cb::Kill);
    }

    void DropAll() {
        for (auto& c : cold) {
            Slot& s = slots[c.slot];
            if (!s.live) continue;
            s.live = false;
            if (++s.generation == 0) s.generation = 1;
        }
        hot.clear();
        cold.clear();
        freeSlots.clear();
        for (uint32_t k = 0; k < slots.size(); ++k) freeSlots.push_back(k);
        needsSweep = false;
    }

    // Removes killed entries, keeping creation order; indices change, so never with a call on the stack.
    void Sweep() {
        if (!needsSweep || depth > 0) return;
        needsSweep = false;
        size_t w = 0;
        for (size_t r = 0; r < hot.size(); ++r) {
            if (cold[r].killed) {
                freeSlots.push_back(cold[r].slot);
                continue;
            }
            LH_ASSERT(cold[r].slot < slots.size() && slots[cold[r].slot].index == r, "a live tween's slot names its entry");
            if (w != r) {
                hot[w] = hot[r];
                cold[w] = std::move(cold[r]);
            }
            slots[cold[w].slot].index = static_cast<uint32_t>(w);
            ++w;
        }
        hot.resize(w);
        cold.resize(w);
    }

    // Captures the start value and fires OnStart, OnPlay; false when the tween died meanwhile.
    bool Startup(int i) {
        try {
            switch (hot[i].kind) {
            case TweenKind::FloatField: hot[i].f.from = *static_cast<float*>(hot[i].ctx); break;
            case TweenKind::FloatFn: hot[i].f.from = cold[i].get(hot[i].ctx); break;
            case TweenKind::Move:
            case TweenKind::LocalMove:
            case TweenKind::Scale:
            case TweenKind::Rotate:
            case TweenKind::LocalRotate: StartTransform(hot[i], cold[i].end); break;
            case TweenKind::Plugin: cold[i].plugin->Start(); break;
            case TweenKind::Sequence: LockSequence(i); break;
            case TweenKind::Virtual: break;
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
            Kill(i, true);
            return false;
        }
        cold[i].started = true;
        cold[i].delayLeft = 0;
        Refresh(i);
        Fire(i, Cb::Start);
        if (cold[i].killed) return false;
        Fire(i, Cb::Play);
        return !cold[i].killed;
    }

    static void StartTransform(TweenHot& h, const Vector3& end) {
        const auto* t = static_cast<const Transform*>(h.ctx);
        Vector3& from = h.v.from;
        switch (h.kind) {
        case TweenKind::Move: from = t->position(); break;
        case TweenKind::LocalMove: from = t->localPosition(); break;
        case TweenKind::Scale: from = t->localScale(); break;
        case TweenKind::Rotate: from = t->eulerAngles(); break;
        default: from = t->localEulerAngles(); break;
        }
        if (h.kind == TweenKind::Rotate || h.kind == TweenKind::LocalRotate)
            for (int k = 0; k < 3; ++k) h.v.delta[k] = Mathf::DeltaAngle(from[k], end[k]);
        else h.v.delta = end - from;
    }

    // Never calls out: the transform setters run no user code.
    static void SetTransform(const TweenHot& h, const Vector3& value) {
        auto* t = static_cast<Transform*>(h.ctx);
        switch (h.kind) {
        case TweenKind::Move: t->setPosition(value); break;
        case TweenKind::LocalMove: t->setLocalPosition(value); break;
        case TweenKind::Scale: t->setLocalScale(value); break;
        case TweenKind::Rotate: t->setRotation(Quaternion::Euler(value)); break;
        default: t->setLocalRotation(Quaternion::Euler(value)); break;
        }
    }

    void LockSequence(int i) {
        SeqData& s = *cold[i].seq;
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SeqItem& a, const SeqItem& b) { return a.start < b.start; });
        SetDurationOf(hot[i], static_cast<float>(s.end));
    }

    int LoopsOf(int i) const {
        int loops = cold[i].loops;
        return cold[i].nested && loops < 0 ? 1 : loops;
    }

    double TotalOf(int i) const {
        int loops = LoopsOf(i);
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(hot[i].duration) * loops;
    }

    // Sets the value for an eased progress; false when the tween died meanwhile.
    bool ApplyValue(int i, float eased, int increments, int loopIndex, double seqLocal = 0) {
        TweenHot& h = hot[i];
        try {
            switch (h.kind) {
            case TweenKind::FloatField:
                *static_cast<float*>(h.ctx) =
                    h.f.from + (h.f.to - h.f.from) * (eased + static_cast<float>(increments));
                break;
            case TweenKind::FloatFn:
                h.f.set(h.ctx, h.f.from + (h.f.to - h.f.from) * (eased + static_cast<float>(increments)));
                break;
            case TweenKind::Move:
            case TweenKind::LocalMove:
            case TweenKind::Scale:
            case TweenKind::Rotate:
            case TweenKind::LocalRotate:
                // The end lands exactly where asked (angles too, not on their 360-degree twins).
                SetTransform(h, eased == 1.f && increments == 0
                                    ? cold[i].end
                                    : h.v.from + h.v.delta * (eased + static_cast<float>(increments)));
                break;
            case TweenKind::Plugin: cold[i].plugin->Apply(eased, increments); break;
            case TweenKind::Sequence: return ApplySequence(i, seqLocal, loopIndex);
            case TweenKind::Virtual: break;
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
            Kill(i, true);
            return false;
        }
        return !cold[i].killed;
    }

    // Places the tween at `full` seconds of play (all loops), applies the value and fires what it passed.
    void GotoFull(int i, double full) {
        const int loops = LoopsOf(i);
        const bool infinite = loops < 0;
        const double d = hot[i].duration;
        full = std::max(full, 0.0);
        if (!infinite) full = std::min(full, d * loops);

        int loopsDone;
        bool complete;
        double local; // 0..1 within the loop being shown
        if (d <= 0.0) {
            // Zero length: each update finishes a loop (all of them at once when finite).
            loopsDone = infinite ? cold[i].completedLoops + 1 : loops;
            complete = !infinite;
            local = 1.0;
        } else {
            double whole = std::floor(full / d);
            if (!infinite && whole >= loops) {
                loopsDone = loops;
                complete = true;
                local = 1.0;
            } else {
                loopsDone = static_cast<int>(whole);
                complete = false;
                local = (full - whole * d) / d;
            }
        }
        const int shownLoop = (complete || d <= 0.0) ? std::max(loopsDone - 1, 0) : loopsDone;
        float t = static_cast<float>(local);
        if (cold[i].loopType == LoopType::Yoyo && (shownLoop & 1)) t = 1.f - t;
        const float eased = (t >= 1.f && hot[i].kind != TweenKind::Sequence) ? 1.f : Easing::Evaluate(hot[i].ease, t);
        const int increments = cold[i].loopType == LoopType::Incremental ? shownLoop : 0;

        const int prevLoops = cold[i].completedLoops;
        const bool wasComplete = cold[i].complete;
        hot[i].position = full;
        cold[i].completedLoops = loopsDone;
        cold[i].complete = complete;

        // A sequence's timeline position in seconds, kept exact when not eased so parts meet their times.
        double seqLocal = 0;
        if (hot[i].kind == TweenKind::Sequence) {
            double sec = (complete || d <= 0.0) ? d : full - std::floor(full / d) * d;
            if (cold[i].loopType == LoopType::Yoyo && (shownLoop & 1)) sec = d - sec;
            seqLocal = hot[i].ease == Ease::Linear ? sec : static_cast<double>(eased) * d;
        }
        if (!ApplyValue(i, eased, increments, shownLoop, seqLocal)) return;
        Fire(i, Cb::Update);
        for (int k = prevLoops; k < loopsDone && !cold[i].killed; ++k) Fire(i, Cb::StepComplete);
        if (cold[i].killed) return;
        if (complete && !wasComplete) {
            Fire(i, Cb::Complete);
            if (cold[i].killed) return;
            if (!cold[i].nested && cold[i].autoKill) {
                Kill(i, true);
                return;
            }
        }
        Refresh(i);
    }

    bool ChildAlive(int ci) const { return Alive(ci); }

    bool ApplySequence(int i, double local, int loopIndex) {
        SeqData& s = *cold[i].seq;
        if (loopIndex != s.lastLoop) {
            // Finish the loop that was playing so its last callbacks fire, then start the next.
            bool wasBackward = cold[i].loopType == LoopType::Yoyo && (s.lastLoop & 1);
            if (!wasBackward && !Timeline(i, s, hot[i].duration)) return false;
            if (cold[i].loopType != LoopType::Yoyo) Rewind(s);
            s.lastLoop = loopIndex;
            s.prevLocal = -1;
        }
        return Timeline(i, s, local);
    }

    double SpanOf(int ci) const {
        int loops = LoopsOf(ci) < 0 ? 1 : LoopsOf(ci);
        return static_cast<double>(hot[ci].duration) * loops;
    }

    // Brings every child to timeline position `local`, in timeline order; callbacks fire when passed forward.
    bool Timeline(int i, SeqData& s, double local) {
        const double prev = s.prevLocal;
        for (size_t k = 0; k < s.items.size(); ++k) {
            SeqItem& item = s.items[k];
            if (item.isCallback) {
                if (prev < item.start && item.start <= local) {
                    TweenCallback cb = item.callback;
                    CallSafely(cb);
                    if (cold[i].killed) return false;
                }
                continue;
            }
            int ci = Find(item.child);
            if (ci < 0) continue;
            if (!ChildAlive(ci)) {
                // A part of the sequence lost its target: the whole sequence dies quietly.
                Kill(i, true);
                return false;
            }
            const double childStart = item.start + cold[ci].delay;
            const double childPos = local - childStart;
            if (!cold[ci].started) {
                if (childPos < 0) continue;
                if (!Startup(ci)) {
                    if (!cold[i].killed) Kill(i, true);
                    return false;
                }
                if (cold[i].killed) return false;
            }
            const double total = SpanOf(ci);
            const double clamped = std::clamp(childPos, 0.0, total);
            if (hot[ci].position == clamped && (cold[ci].complete || clamped < total)) continue;
            GotoFull(ci, clamped);
            if (cold[i].killed) return false;
        }
        s.prevLocal = local;
        return true;
    }

    // Back to the start values, latest first, so earlier children win on a shared property.
    void Rewind(SeqData& s) {
        for (size_t k = s.items.size(); k-- > 0;) {
            if (s.items[k].isCallback) continue;
            int ci = Find(s.items[k].child);
            if (ci < 0 || !cold[ci].started) continue;
            RewindTween(ci);
        }
    }

    void RewindTween(int i) {
        if (!Alive(i)) return; // the next timeline pass kills the sequence
        hot[i].position = 0;
        cold[i].completedLoops = 0;
        cold[i].complete = false;
        if (SeqData* s = cold[i].seq.get()) {
            Rewind(*s);
            s->lastLoop = 0;
            s->prevLocal = -1;
            return;
        }
        ApplyValue(i, 0.f, 0, 0);
    }

    void StepGeneral(int i, float dt) {
        if (!Alive(i)) {
            Kill(i, true);
            return;
        }
        if (!cold[i].started) {
            if (cold[i].delayLeft > 0.f) {
                cold[i].delayLeft -= dt;
                if (cold[i].delayLeft > 0.f) return;
                dt = -cold[i].delayLeft;
            }
            if (!Startup(i)) return;
        }
        GotoFull(i, hot[i].position + dt);
    }

    void Update(float dt, float unscaledDt) {
        Scope scope(*this);
        const size_t n = hot.size(); // tweens made during the pass start next frame
        // Re-read after anything that may call out (a callback or setter can grow the arrays).
        TweenHot* base = hot.data();
        for (size_t k = 0; k < n; ++k) {
            TweenHot& h = base[k];
            const uint8_t lane = h.lane;
            if (lane == LaneSkip) continue;
            const float step = h.unscaled ? unscaledDt : dt;
            if (lane == LaneFast && (!h.target || h.target->alive)) {
                const double pos = h.position + step;
                if (pos < h.duration) {
                    const float t = static_cast<float>(pos) / h.duration;
                    // The default ease inline; the rest through the table.
                    const float e = h.ease == Ease::OutQuad ? -t * (t - 2.f) : Easing::Evaluate(h.ease, t);
                    if (h.kind == TweenKind::FloatField) {
                        h.position = pos;
                        *static_cast<float*>(h.ctx) = h.f.from + (h.f.to - h.f.from) * e;
                        continue;
                    }
                    if (h.kind == TweenKind::FloatFn) {
                        h.position = pos;
                        h.f.set(h.ctx, h.f.from + (h.f.to - h.f.from) * e);
                        base = hot.data();
                        continue;
                    }
                    // An ease reaching 1 early lands on the exact end: the general lane knows it.
                    if (e != 1.f) {
                        h.position = pos;
                        SetTransform(h, h.v.from + h.v.delta * e);
                        continue;
                    }
                }
            }
            StepGeneral(static_cast<int>(k), step); // completion, a dead target, or the general lane
            base = hot.data();
        }
    }


    void Complete(int i, bool killAfter) {
        if (cold[i].killed) return;
        if (!Alive(i)) {
            Kill(i, true);
            return;
        }
        if (LoopsOf(i) < 0) {
            if (killAfter) Kill(i, true);
            return;
        }
        if (!cold[i].started && !Startup(i)) return;
        if (!cold[i].complete) GotoFull(i, TotalOf(i));
        if (killAfter) Kill(i, true);
    }

    template <class F>
    int ForEachTop(F&& matches, void (*action)(Runner&, int)) {
        Scope scope(*this);
        int count = 0;
        const size_t n = hot.size();
        for (size_t k = 0; k < n; ++k) {
            const int i = static_cast<int>(k);
            if (cold[i].killed || cold[i].nested || !matches(i)) continue;
            ++count;
            action(*this, i);
        }
        return count;
    }
};

Runner& R() { return Runner::Instance(); }
const ResetWithRuntime tweensReset{[] { R().DropAll(); }};

template <class T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) {
    return Vector2::LerpUnclamped(a, b, t);
}
template <>
Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
template <>
Color LerpValue(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : get_(std::move(getter)), set_(std::move(setter)), to_(end) {}
    void Start() override { from_ = get_ ? get_() : T{}; }
    void Apply(float eased, int increments) override {
        if (!set_) return;
        T v = LerpValue(from_, to_, eased);
        if (increments != 0) v = v + (to_ - from_) * static_cast<float>(increments);
        set_(v);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T to_;
};

class QuaternionPlugin final : public TweenPlugin {
public:
    QuaternionPlugin(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end)
        : get_(std::move(getter)), set_(std::move(setter)), to_(end) {}
    void Start() override { from_ = get_ ? get_() : Quaternion::identity(); }
    void Apply(float eased, int) override {
        if (set_) set_(eased == 1.f ? to_ : Quaternion::SlerpUnclamped(from_, to_, eased));
    }

private:
    std::function<Quaternion()> get_;
    std::function<void(Quaternion)> set_;
    Quaternion from_ = Quaternion::identity();
    Quaternion to_;
};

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

bool TweenOps::IsActive(TweenId id) { return R().Find(id) >= 0; }

bool TweenOps::IsPlaying(TweenId id) {
    LH_TWEEN_INDEX(id, false);
    return r.cold[i].playing && !r.cold[i].complete;
}

bool TweenOps::IsComplete(TweenId id) {
    LH_TWEEN_INDEX(id, false);
    return r.cold[i].complete;
}

void TweenOps::SetEase(TweenId id, Ease ease) {
    LH_TWEEN_INDEX(id, );
    if (ease == Ease::Unset) ease = r.hot[i].kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
    r.hot[i].ease = ease;
}

void TweenOps::SetDelay(TweenId id, float delay) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].started) return;
    if (!std::isfinite(delay) || delay < 0.f) delay = 0.f;
    r.cold[i].delay = delay;
    r.cold[i].delayLeft = delay;
}

void TweenOps::SetLoops(TweenId id, int loops, LoopType type) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].started) return;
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
    r.hot[i].unscaled = unscaled;
}

void TweenOps::SetTarget(TweenId id, const Object* target) {
    LH_TWEEN_INDEX(id, );
    r.cold[i].targetHold = target ? target->Control() : nullptr;
    r.hot[i].target = r.cold[i].targetHold.get();
    r.Refresh(i);
}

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
    r.Refresh(i);
}

void TweenOps::Kill(TweenId id, bool complete) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].nested) {
        Debug::LogWarning("A tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    Runner::Scope scope(r);
    if (complete) r.Complete(i, true);
    else r.Kill(i, true);
}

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
    if (r.cold[i].started && !r.cold[i].complete) r.Fire(i, Cb::Play);
}

void TweenOps::Restart(TweenId id) {
    LH_TWEEN_INDEX(id, );
    if (r.cold[i].nested) return;
    Runner::Scope scope(r);
    r.cold[i].delayLeft = r.cold[i].delay;
    r.cold[i].playing = true;
    if (r.cold[i].started) r.RewindTween(i);
    if (!r.cold[i].killed) r.Refresh(i);
}

float TweenOps::Elapsed(TweenId id, bool includeLoops) {
    LH_TWEEN_INDEX(id, 0.f);
    double pos = r.hot[i].position;
    if (!includeLoops) {
        double d = r.hot[i].duration;
        pos = r.cold[i].complete ? d : pos - d * r.cold[i].completedLoops;
    }
    return static_cast<float>(pos);
}

float TweenOps::Duration(TweenId id, bool includeLoops) {
    LH_TWEEN_INDEX(id, 0.f);
    double d = r.hot[i].duration;
    int loops = r.LoopsOf(i);
    if (!includeLoops || loops < 0) return static_cast<float>(d);
    return static_cast<float>(d * loops);
}

int TweenOps::CompletedLoops(TweenId id) {
    LH_TWEEN_INDEX(id, 0);
    return r.cold[i].completedLoops;
}

float TweenOps::Delay(TweenId id) {
    LH_TWEEN_INDEX(id, 0.f);
    return r.cold[i].delay;
}

const Object* TweenOps::Target(TweenId id) {
    LH_TWEEN_INDEX(id, nullptr);
    const ObjectControl* c = r.hot[i].target;
    return c && c->alive ? c->object : nullptr;
}

// ---- sequences ----

namespace {

// The sequence to add to, or -1 (with a warning) when it can no longer take anything.
int EditableSequence(Runner& r, TweenId seq) {
    int si = r.Find(seq);
    if (si < 0 || r.hot[si].kind != TweenKind::Sequence) return -1;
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
    if (ci == si || r.cold[ci].nested || r.cold[ci].started) {
        Debug::LogWarning("A tween that has started or already belongs to a sequence cannot be added to one");
        return -1;
    }
    return ci;
}

double Span(Runner& r, int ci) { return r.cold[ci].delay + r.SpanOf(ci); }

void Adopt(Runner& r, int si, int ci, double start) {
    SeqData& s = *r.cold[si].seq;
    SeqItem item;
    item.start = start;
    item.child = TweenId{r.cold[ci].slot, r.slots[r.cold[ci].slot].generation};
    s.items.push_back(std::move(item));
    s.lastStart = start;
    s.end = std::max(s.end, start + Span(r, ci));
    Runner::SetDurationOf(r.hot[si], static_cast<float>(s.end));
    r.cold[ci].nested = true;
    r.Refresh(ci);
}

void ShiftAll(SeqData& s, double by) {
    for (auto& item : s.items) item.start += by;
    s.end += by;
    s.lastStart += by;
}

} // namespace

TweenId SequenceOps::Create() {
    Runner& r = R();
    TweenId id = r.Create(TweenKind::Sequence, 0.f);
    int i = r.Find(id);
    r.cold[i].seq = std::make_unique<SeqData>();
    r.hot[i].ease = Ease::Linear;
    return id;
}

void SequenceOps::Insert(TweenId seq, float atTime, TweenId child) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0) return;
    int ci = AddableChild(r, si, child);
    if (ci < 0) return;
    Adopt(r, si, ci, atTime < 0.f ? r.cold[si].seq->end : atTime);
}

void SequenceOps::Join(TweenId seq, TweenId child) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0) return;
    int ci = AddableChild(r, si, child);
    if (ci < 0) return;
    Adopt(r, si, ci, r.cold[si].seq->lastStart);
}

void SequenceOps::Prepend(TweenId seq, TweenId child) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0) return;
    int ci = AddableChild(r, si, child);
    if (ci < 0) return;
    SeqData& s = *r.cold[si].seq;
    double last = s.lastStart;
    ShiftAll(s, Span(r, ci));
    Adopt(r, si, ci, 0.0);
    s.lastStart = last + Span(r, ci);
}

void SequenceOps::AppendInterval(TweenId seq, float seconds) {
    Runner& r = R();
    int si = EditableSequence(r, seq);
    if (si < 0 || !(seconds > 0.f)) return;
    SeqData& s = *r.cold[si].seq;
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
    const bool usable = getter && setter;
    detail::TweenId id = r.Create(usable ? TweenKind::FloatFn : TweenKind::Virtual, duration);
    int i = r.Find(id);
    r.hot[i].ctx = context;
    r.hot[i].f.set = usable ? setter : nullptr;
    r.cold[i].get = getter;
    r.hot[i].f.to = end;
    return Tween(id);
}

detail::TweenId detail::TweenOps::CreateTransformTween(Transform* target, TransformLane lane,
                                                      const Vector3& end, float duration) {
    auto& r = R();
    if (!target) return r.Create(TweenKind::Virtual, duration);
    const auto kind =
        static_cast<TweenKind>(static_cast<uint8_t>(TweenKind::Move) + static_cast<uint8_t>(lane));
    detail::TweenId id = r.Create(kind, duration);
    const int i = r.Find(id);
    r.hot[i].ctx = target;
    r.cold[i].end = end;
    r.cold[i].transformHold = target->Control();
    TweenOps::SetTarget(id, target); // refreshes the lane with the target in place
    return id;
}

Tween Tween::Custom(std::unique_ptr<TweenPlugin> plugin, float duration) {
    auto& r = R();
    detail::TweenId id = r.Create(plugin ? TweenKind::Plugin : TweenKind::Virtual, duration);
    r.cold[r.Find(id)].plugin = std::move(plugin);
    return Tween(id);
}

// ---- global controls ----

namespace {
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

bool DOTween::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
    const ObjectControl* c = ControlOf(target);
    if (!c) return false;
    auto& r = R();
    for (size_t k = 0; k < r.hot.size(); ++k) {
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

int DOTween::TotalActiveTweens() {
    auto& r = R();
    int n = 0;
    for (size_t k = 0; k < r.hot.size(); ++k)
        if (!r.cold[k].killed && !r.cold[k].nested) ++n;
    return n;
}

void DOTween::ManualUpdate(float deltaTime, float unscaledDeltaTime) { R().Update(deltaTime, unscaledDeltaTime); }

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
    void Start() override {}
    void Apply(float eased, int increments) override {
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
