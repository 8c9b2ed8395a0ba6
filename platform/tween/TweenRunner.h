// Internal state of the tween scheduler, shared by its stepping code (TweenRunner.cpp) and the handle
// operations and factories (TweenApi.cpp). Nothing outside platform/tween includes this.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
namespace detail {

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

// The scheduler: its bookkeeping and look-ups here, its stepping in TweenRunner.cpp. Entries are
// addressed by index; an index stays valid while a Scope is open (killed entries are swept when the
// outermost one closes).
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

    static Runner& Instance() {
        static Runner* runner = new Runner(); // never freed: tweens may be touched by late statics
        return *runner;
    }

    int Find(TweenId id) const {
        if (id.slot >= slots.size()) return -1;
        const Slot& s = slots[id.slot];
        if (!s.live || s.generation != id.generation) return -1;
        return static_cast<int>(s.index);
    }

    static void SetDurationOf(TweenHot& h, float duration) {
        h.duration = std::isfinite(duration) && duration > 0.f ? duration : 0.f;
    }

    void Refresh(int i) {
        TweenHot& h = hot[i];
        const TweenCold& c = cold[i];
        if (c.killed || c.nested || !c.playing || c.complete) h.lane = LaneSkip;
        else if (c.started && c.loops == 1 && HasFastLane(h.kind) && !c.callbacks[static_cast<int>(Cb::Update)] &&
                 !c.linkHold && (!c.transformHold || c.transformHold.get() == h.target) && h.duration > 0.f)
            h.lane = LaneFast;
        else h.lane = LaneGeneral;
    }

    bool Alive(int i) const {
        const ObjectControl* t = hot[i].target;
        const ObjectControl* l = cold[i].linkHold.get();
        const ObjectControl* o = cold[i].transformHold.get();
        return (!t || t->alive) && (!l || l->alive) && (!o || o->alive);
    }

    bool ChildAlive(int ci) const { return Alive(ci); }

    int LoopsOf(int i) const {
        int loops = cold[i].loops;
        return cold[i].nested && loops < 0 ? 1 : loops;
    }

    double TotalOf(int i) const {
        int loops = LoopsOf(i);
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(hot[i].duration) * loops;
    }

    double SpanOf(int ci) const {
        int loops = LoopsOf(ci) < 0 ? 1 : LoopsOf(ci);
        return static_cast<double>(hot[ci].duration) * loops;
    }

    // Entries and their life.
    void EnsureHook();
    TweenId Create(TweenKind kind, float duration);
    void Fire(int i, Cb which);
    static void CallSafely(const TweenCallback& cb);
    void Kill(int i, bool fireOnKill);
    void DropAll();
    // Removes killed entries, keeping creation order; indices change, so never with a call on the stack.
    void Sweep();

    // Stepping.
    // Captures the start value and fires OnStart, OnPlay; false when the tween died meanwhile.
    bool Startup(int i);
    void LockSequence(int i);
    // Sets the value for an eased progress; false when the tween died meanwhile.
    bool ApplyValue(int i, float eased, int increments, int loopIndex, double seqLocal = 0);
    // Places the tween at `full` seconds of play (all loops), applies the value and fires what it passed.
    void GotoFull(int i, double full);
    bool ApplySequence(int i, double local, int loopIndex);
    // Brings every child to timeline position `local`, in timeline order; callbacks fire when passed forward.
    bool Timeline(int i, SeqData& s, double local);
    // Back to the start values, latest first, so earlier children win on a shared property.
    void Rewind(SeqData& s);
    void RewindTween(int i);
    void StepGeneral(int i, float dt);
    void Update(float dt, float unscaledDt);
    void Complete(int i, bool killAfter);

    // Runs `action` on every top-level live tween that `matches`, inside one Scope; returns how many.
    template <class F> int ForEachTop(F&& matches, void (*action)(Runner&, int)) {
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

inline Runner& R() { return Runner::Instance(); }

} // namespace detail
} // namespace engine
