// A sequence: a tween made of other tweens, intervals and callbacks placed on one timeline. Tweens
// added to it are owned by it (they no longer play on their own); everything is added before it starts.
#pragma once

#include "platform/tween/Tween.h"

namespace engine {

namespace detail {
struct SequenceOps {
    static TweenId Create();
    static void Insert(TweenId seq, float atTime, TweenId child); // atTime < 0: at the end
    static void Join(TweenId seq, TweenId child);
    static void Prepend(TweenId seq, TweenId child);
    static void AppendInterval(TweenId seq, float seconds);
    static void PrependInterval(TweenId seq, float seconds);
    static void InsertCallback(TweenId seq, float atTime, TweenCallback cb); // atTime < 0: at the end
    static void PrependCallback(TweenId seq, TweenCallback cb);
};
} // namespace detail

// Adding to a sequence that has started, or adding a tween that has started, is killed or already
// belongs to a sequence, is refused with a warning. A part whose target dies kills the whole sequence
// at its next update (the sequence's OnKill fires, the parts' do not).
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenId id) : TweenControls(id) {}
    static Sequence Create() { return Sequence(detail::SequenceOps::Create()); }

    operator Tween() const { return Tween(id_); }

    // At the end of the timeline; a tween's delay counts into its length.
    Sequence& Append(const Tween& t) { return Put(-1.f, t); }
    // At the start time of the last item appended, joined or inserted (an interval's start too).
    Sequence& Join(const Tween& t) {
        detail::SequenceOps::Join(id_, t.id());
        return *this;
    }
    // At an absolute time; may overlap others and extend the duration.
    Sequence& Insert(float atTime, const Tween& t) { return Put(atTime < 0.f ? 0.f : atTime, t); }
    // At the start; everything already there moves later by its length.
    Sequence& Prepend(const Tween& t) {
        detail::SequenceOps::Prepend(id_, t.id());
        return *this;
    }
    // A gap of `seconds` (nothing when not positive).
    Sequence& AppendInterval(float seconds) {
        detail::SequenceOps::AppendInterval(id_, seconds);
        return *this;
    }
    Sequence& PrependInterval(float seconds) {
        detail::SequenceOps::PrependInterval(id_, seconds);
        return *this;
    }
    // Callbacks fire when the timeline passes their time playing forwards (not on a yoyo's way back).
    Sequence& AppendCallback(TweenCallback cb) {
        detail::SequenceOps::InsertCallback(id_, -1.f, std::move(cb));
        return *this;
    }
    Sequence& InsertCallback(float atTime, TweenCallback cb) {
        detail::SequenceOps::InsertCallback(id_, atTime < 0.f ? 0.f : atTime, std::move(cb));
        return *this;
    }
    Sequence& PrependCallback(TweenCallback cb) {
        detail::SequenceOps::PrependCallback(id_, std::move(cb));
        return *this;
    }

private:
    Sequence& Put(float atTime, const Tween& t) {
        detail::SequenceOps::Insert(id_, atTime, t.id());
        return *this;
    }
};

} // namespace engine
