// The set-up checks of a creature's animation clips: they report, one line per problem, and never
// change the creature.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "platform/anim/AnimationClip.h"
#include "platform/log/Debug.h"

namespace lh::creatures {
namespace {

using Texts = CreatureTexts;
using Rows = std::vector<ClipRow> CreatureAnimationSettings::*;
using Slot = ClipSlot CreatureAnimationSettings::*;

// With the switch by distance on, both this and RangedInUse are true, so the clips of both styles
// are checked; with it off, attackType picks one.
bool MeleeInUse(const CreatureAiSystem& s) {
    return s.switchAttackTypeByDistance == 1 ||
           (s.switchAttackTypeByDistance == 0 && s.attackType == AttackType::Melee);
}
bool RangedInUse(const CreatureAiSystem& s) {
    return s.switchAttackTypeByDistance == 1 ||
           (s.switchAttackTypeByDistance == 0 && s.attackType == AttackType::Ranged);
}
// Secondary attacks follow the attack type itself or the switch by distance, whatever the other says.
bool SecondaryInUse(const CreatureAiSystem& s) {
    // Here 0 is the value that means secondary attacks are in use, unlike the switch flag beside
    // it, where 1 means on.
    return s.useSecondaryAttacks == 0 && (s.attackType == AttackType::Melee || s.switchAttackTypeByDistance == 1);
}
// Such a creature never fights, so its combat clips are not needed.
bool TimidFollower(const CreatureAiSystem& s) {
    return s.behaviourKind == BehaviourKind::Follower && s.confidence == Confidence::Timid;
}

// Writes problems under a shared prefix with the creature's name, at one log type fixed at
// construction: plain log for event checks, error for missing clips.
class Report {
public:
    Report(const CreatureAiSystem& s, engine::LogType type)
        : start_(std::string(Texts::ValidationPrefix) + s.gameObject()->name()), type_(type) {}
    void Slot(std::string_view text) const { engine::Debug::Write(type_, start_ + std::string(text)); }
    void Row(std::string_view text, size_t index, std::string_view suffix) const {
        // Rows are numbered from 1 in the message, so index 2 is reported as 3.
        engine::Debug::Write(type_, start_ + std::string(text) + std::to_string(index + 1) + std::string(suffix));
    }

private:
    std::string start_;
    engine::LogType type_;
};

bool HasEither(const engine::AnimationClip& clip, std::string_view a, std::string_view b) {
    return clip.HasEvent(a) || clip.HasEvent(b);
}

// A clip passes if it carries either the specific event or the generic hit event. Rows without a
// clip are skipped here because ValidateSetup reports those, and an empty list reports nothing.
void CheckHitEvents(const Report& report, const std::vector<ClipRow>& rows, std::string_view event,
                    std::string_view text) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].clip && !HasEither(*rows[i].clip, event, Texts::GenericHitEvent))
            report.Row(text, i, Texts::EventCheckRowSuffix);
}

// Names the circumstances in which a check applies; Holds gives each its meaning, so a new
// enumerator needs a case there or its checks are never run.
enum class When {
    Always,
    HitReactions,
    HitReactionsMelee,
    HitReactionsRanged,
    Ranged,
    DeathMelee,
    DeathRanged,
    BlockAMelee,
    BlockARanged,
    Secondary,
    ResumeMelee,
    ResumeRanged,
    WarningMelee,
    WarningRanged,
};

// Translates a condition into the creature's current settings. It reads them afresh on each call,
// so the result follows changes made between validations.
bool Holds(When when, const CreatureAiSystem& s) {
    const bool melee = MeleeInUse(s), ranged = RangedInUse(s), hits = s.hitReactionsEnabled == 1;
    // The three flags do not share a convention: deathType selects the animated death at 0, while
    // the other two are on at 1.
    const bool animatedDeath = s.deathType == 0, resume = s.resumeDelayed == 1, warning = s.warningAnimation == 1;
    switch (when) {
    case When::Always: return true;
    case When::HitReactions: return hits;
    case When::HitReactionsMelee: return hits && melee;
    case When::HitReactionsRanged: return hits && ranged;
    case When::Ranged: return ranged;
    // The death conditions go by attackType alone, so exactly one death list is chosen even when
    // the switch by distance puts both styles in use.
    case When::DeathMelee: return animatedDeath && s.attackType == AttackType::Melee;
    case When::DeathRanged: return animatedDeath && s.attackType == AttackType::Ranged;
    case When::BlockAMelee: return !TimidFollower(s) && melee;
    case When::BlockARanged: return !TimidFollower(s) && ranged;
    case When::Secondary: return SecondaryInUse(s);
    case When::ResumeMelee: return resume && melee;
    case When::ResumeRanged: return resume && ranged;
    case When::WarningMelee: return warning && melee;
    case When::WarningRanged: return warning && ranged;
    }
    // Reached only by a value outside the enumerators, for which no check should run.
    return false;
}

// A check looks at a list of rows or at one slot.
struct Check {
    // Exactly one of the two member pointers is meant to be set. ValidateSetup looks at slot first
    // and otherwise follows rows without a null test, so an entry with neither would be undefined
    // behaviour.
    When when;
    Rows rows = nullptr;
    Slot slot = nullptr;
};

using A = CreatureAnimationSettings;
// The position of an entry is also the index of its message in ValidationTexts, so inserting,
// removing or reordering entries means doing the same there. The array size must match too: a
// spare element would be zero-filled into an Always check with neither pointer set.
constexpr std::array<Check, 43> Checks{{
    {When::Always, &A::attackClipRows01},
    {When::HitReactions, &A::attackClipRows06},
    {When::HitReactionsMelee, &A::attackClipRows05},
    {When::HitReactionsRanged, &A::attackClipRows08},
    {When::Ranged, &A::attackClipRows07},
    {When::Ranged, &A::attackClipRows09},
    {When::DeathMelee, &A::attackClipRows04},
    {When::DeathRanged, &A::attackClipRows10},
    {When::BlockAMelee, nullptr, &A::combatIdleClip},
    {When::BlockARanged, nullptr, &A::requiredClipC1},
    {When::BlockAMelee, &A::attackClipRows02},
    {When::BlockAMelee, nullptr, &A::clip02B},
    {When::BlockAMelee, nullptr, &A::clip01B},
    {When::BlockAMelee, nullptr, &A::clip04B},
    {When::BlockAMelee, nullptr, &A::clip06B},
    {When::BlockAMelee, nullptr, &A::clip05B},
    {When::BlockAMelee, nullptr, &A::clip07B},
    {When::BlockAMelee, nullptr, &A::requiredClip04},
    {When::BlockAMelee, nullptr, &A::requiredClip05},
    {When::BlockARanged, nullptr, &A::requiredClipC3},
    {When::BlockARanged, nullptr, &A::requiredClipC2},
    {When::BlockARanged, nullptr, &A::requiredClipC5},
    {When::BlockARanged, nullptr, &A::requiredClipC7},
    {When::BlockARanged, nullptr, &A::requiredClipC6},
    {When::BlockARanged, nullptr, &A::requiredClipC8},
    {When::BlockARanged, nullptr, &A::requiredClipC10},
    {When::BlockARanged, nullptr, &A::requiredClipC11},
    {When::Secondary, &A::attackClipRows03},
    {When::ResumeMelee, nullptr, &A::movementClipB},
    {When::ResumeMelee, nullptr, &A::movementClipC},
    {When::ResumeRanged, nullptr, &A::movementClipE},
    {When::ResumeRanged, nullptr, &A::movementClipD},
    {When::Always, nullptr, &A::requiredClip06},
    {When::WarningMelee, nullptr, &A::requiredClip01},
    {When::WarningRanged, nullptr, &A::requiredClipC9},
    {When::Always, nullptr, &A::requiredClip08},
    {When::Always, nullptr, &A::requiredClip07},
    {When::Always, nullptr, &A::requiredClip09},
    {When::Always, nullptr, &A::requiredClip11},
    {When::Always, nullptr, &A::requiredClip10},
    {When::Always, nullptr, &A::requiredClip12},
    {When::Always, nullptr, &A::requiredClip02},
    {When::Always, nullptr, &A::requiredClip03},
}};

} // namespace

// Looks for the animation events that clips need in order to act at the right moment. It uses the
// system reference as it stands, whereas ValidateSetup fetches it again, and it returns silently
// if there is none or the creature is a timid follower.
void CreatureAiSetup::CheckAttackAnimationEvents() {
    CreatureAiSystem* s = system.get();
    if (!s || TimidFollower(*s)) return;
    const Report report(*s, engine::LogType::Log);
    if (s->attackType == AttackType::Melee)
        CheckHitEvents(report, s->attackClipRows02, Texts::MeleeHitEvent, Texts::EventCheckE1);
    if (s->attackType == AttackType::Ranged)
        CheckHitEvents(report, s->attackClipRows07, Texts::RangedHitEvent, Texts::EventCheckE1);
    if (SecondaryInUse(*s)) CheckHitEvents(report, s->attackClipRows03, Texts::MeleeHitEvent, Texts::EventCheckE2);
    // The remaining checks concern only the delayed resume, so anything added below this line is
    // skipped when that is off.
    if (s->resumeDelayed != 1) return;
    // An unset clip is passed over here, since its absence is a matter for ValidateSetup.
    if (s->movementClipB && !s->movementClipB->HasEvent(Texts::MovementClipEventA)) report.Slot(Texts::EventCheckE3);
    if (s->movementClipC && !s->movementClipC->HasEvent(Texts::MovementClipEventB)) report.Slot(Texts::EventCheckE4);
}

// Walks the table and reports clips that are required under the present settings but not assigned.
// Problems do not stop the walk, so one run lists them together.
void CreatureAiSetup::ValidateSetup() {
    system = GetComponent<CreatureAiSystem>();
    CreatureAiSystem* s = system.get();
    if (!s) return;
    const Report report(*s, engine::LogType::Error);
    for (size_t n = 0; n < Checks.size(); ++n) {
        const Check& check = Checks[n];
        if (!Holds(check.when, *s)) continue;
        // The same index serves both tables: entry 0 checks attackClipRows01 and takes message 0.
        const std::string_view text = Texts::ValidationTexts[n];
        if (check.slot) {
            if (!(s->*check.slot)) report.Slot(text);
            continue;
        }
        const std::vector<ClipRow>& rows = s->*check.rows;
        // Only rows that exist are examined, so an empty list passes. If the third row has no
        // clip, the message carries the number 3.
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].clip) report.Row(text, i, Texts::ValidationRowSuffix);
    }
}

} // namespace lh::creatures
