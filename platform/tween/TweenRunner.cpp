// The tween scheduler: every tween and sequence in two parallel contiguous arrays (the few fields the
// per-frame pass touches, and the rest), stepped once a frame after Update by a frame hook.
//
// Plain float tweens (a field or a function-pointer setter) and transform poses (position, scale,
// Euler rotation), with one loop and no per-update callback, take a fast lane: advance, ease,
// write. Everything else (delays, loops, sequences, callbacks, custom values, completion) takes the
// general lane, which places a tween at an absolute position.
// Killed tweens are swept out (creation order kept) only when no scheduler call is on the stack,
// so an index stays valid while callbacks run.
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace detail {

namespace {
const ResetWithRuntime tweensReset{[] { R().DropAll(); }};

// A transform tween's start pose and its way to the end.
void StartTransform(TweenHot& h, const Vector3& end) {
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

// Never calls out: the transform setters run no user code. Inline: the fast lane writes through it.
inline void SetTransform(const TweenHot& h, const Vector3& value) {
    auto* t = static_cast<Transform*>(h.ctx);
    switch (h.kind) {
    case TweenKind::Move: t->setPosition(value); break;
    case TweenKind::LocalMove: t->setLocalPosition(value); break;
    case TweenKind::Scale: t->setLocalScale(value); break;
    case TweenKind::Rotate: t->setRotation(Quaternion::Euler(value)); break;
    default: t->setLocalRotation(Quaternion::Euler(value)); break;
    }
}

} // namespace

void Runner::EnsureHook() {
    if (hookId != 0 && FrameHooks::Contains(hookId)) return;
    if (hookId != 0) DropAll(); // the runtime was reset: the old world's tweens go with it
    hookId = FrameHooks::Add(FramePhase::AfterUpdate,
                             [] { Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

TweenId Runner::Create(TweenKind kind, float duration) {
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

void Runner::Fire(int i, Cb which) {
    TweenCallback cb = cold[i].callbacks[static_cast<int>(which)]; // a copy: the arrays may grow
    if (!cb) return;
    CallSafely(cb);
}

void Runner::CallSafely(const TweenCallback& cb) {
    try {
        cb();
    } catch (...) { Debug::LogException(std::current_exception()); }
}

void Runner::Kill(int i, bool fireOnKill) {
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

void Runner::DropAll() {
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

void Runner::Sweep() {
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

bool Runner::Startup(int i) {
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

void Runner::LockSequence(int i) {
    SeqData& s = *cold[i].seq;
    std::stable_sort(s.items.begin(), s.items.end(),
                     [](const SeqItem& a, const SeqItem& b) { return a.start < b.start; });
    SetDurationOf(hot[i], static_cast<float>(s.end));
}

bool Runner::ApplyValue(int i, float eased, int increments, int loopIndex, double seqLocal) {
    TweenHot& h = hot[i];
    try {
        switch (h.kind) {
        case TweenKind::FloatField:
            *static_cast<float*>(h.ctx) = h.f.from + (h.f.to - h.f.from) * (eased + static_cast<float>(increments));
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

void Runner::GotoFull(int i, double full) {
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

bool Runner::ApplySequence(int i, double local, int loopIndex) {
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

bool Runner::Timeline(int i, SeqData& s, double local) {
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

void Runner::Rewind(SeqData& s) {
    for (size_t k = s.items.size(); k-- > 0;) {
        if (s.items[k].isCallback) continue;
        int ci = Find(s.items[k].child);
        if (ci < 0 || !cold[ci].started) continue;
        RewindTween(ci);
    }
}

void Runner::RewindTween(int i) {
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

void Runner::StepGeneral(int i, float dt) {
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

void Runner::Update(float dt, float unscaledDt) {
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

void Runner::Complete(int i, bool killAfter) {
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

} // namespace detail
} // namespace engine
