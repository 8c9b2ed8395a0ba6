// The set-up checks: which of the 43 clip checks report under which switches, row numbers, the
// hit-event check, and that nothing is changed.
#include "tests/support/EngineTest.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "platform/anim/AnimationClip.h"

namespace {

using namespace lh::creatures;
using Texts = CreatureTexts;

// Both ends are included, so Range(36, 43) holds eight numbers. `from` must not lie above `to`, as
// a negative size would turn into a huge one.
std::vector<int> Range(int from, int to) {
    std::vector<int> out(static_cast<size_t>(to - from + 1));
    std::iota(out.begin(), out.end(), from);
    return out;
}
// Parts are appended in the order given, neither sorted nor freed of duplicates. The result is
// compared with the log line by line, so callers must list the checks in the order they report.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// These ten checks go through a list of rows and end their message with a row number. The others
// look at a single slot and have no number.
bool IsRowCheck(int n) { return n <= 8 || n == 11 || n == 28; }

// Check numbers start at 1 and the text table at 0, so check 11 uses ValidationTexts[10]. The row
// is fixed at "1" because the fixture puts exactly one row without a clip into each list.
std::string Expected(int n) {
    std::string line = std::string(Texts::ValidationPrefix) + "Wolf" + std::string(Texts::ValidationTexts[n - 1]);
    if (IsRowCheck(n)) line += "1" + std::string(Texts::ValidationRowSuffix);
    return line;
}

// Events all sit at 0.5 s, halfway through the clip; only their names matter here. An empty list
// gives a clip that exists but carries no event.
std::shared_ptr<engine::AnimationClip> ClipWith(std::initializer_list<std::string_view> events) {
    auto clip = std::make_shared<engine::AnimationClip>("Clip", 1.f);
    for (std::string_view e : events) clip->AddEvent({0.5f, std::string(e)});
    return clip;
}

// One object named Wolf carries both the creature and the set-up component, with no clips
// anywhere. Every check that applies must then complain, so the logged lines show exactly which
// checks ran. A test narrows this down by changing switches or filling clips, then calls the
// set-up method and compares what Lines() returns.
class SetupValidationTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("Wolf");
        creature = go->AddComponent<CreatureAiSystem>();
        setup = go->AddComponent<CreatureAiSetup>();
        // Every list holds one row without a clip; every slot is empty.
        for (auto* rows : AllRows()) rows->emplace_back(1.f, nullptr);
    }
    // The pointers lead into the current creature. After another SetUp() they must be fetched
    // again.
    std::vector<std::vector<ClipRow>*> AllRows() {
        auto& c = *creature;
        return {&c.attackClipRows01, &c.attackClipRows02, &c.attackClipRows03, &c.attackClipRows04,
                &c.attackClipRows05, &c.attackClipRows06, &c.attackClipRows07, &c.attackClipRows08,
                &c.attackClipRows09, &c.attackClipRows10};
    }
    // Returns the messages of one severity in logged order, counting from the last log.Clear().
    std::vector<std::string> Lines(engine::LogType type) const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log.Entries())
            if (e.type == type) out.push_back(e.message);
        return out;
    }

    CreatureAiSystem* creature = nullptr;
    CreatureAiSetup* setup = nullptr;
};

TEST_F(SetupValidationTest, EachCheckReportsUnderItsSwitches) {
    const std::vector<int> always = Join({{33}, Range(36, 43)});
    // The attack type decides which of these two blocks runs. Switching by distance with value 1
    // runs both, and a timid follower gets neither.
    const std::vector<int> meleeBlock = Join({{9}, Range(11, 19)});
    const std::vector<int> rangedBlock = Join({{10}, Range(20, 27)});
    struct Case {
        const char* name;
        std::function<void(CreatureAiSystem&)> set;
        std::vector<int> checks;
    };
    const std::vector<Case> cases{
        {"melee only", [](auto&) {}, Join({{1, 2, 3, 7}, meleeBlock, always})},
        {"ranged only", [](auto& c) { c.attackType = AttackType::Ranged; },
         Join({{1, 2, 4, 5, 6, 8}, rangedBlock, always})},
        {"both by distance, melee deaths", [](auto& c) { c.switchAttackTypeByDistance = 1; },
         Join({Range(1, 7), {9, 10}, Range(11, 27), always})},
        {"both by distance, ranged deaths",
         [](auto& c) {
             // Both blocks run here, but attackType still picks the death check: 8 for ranged
             // where the melee case above has 7.
             c.switchAttackTypeByDistance = 1;
             c.attackType = AttackType::Ranged;
         },
         Join({Range(1, 6), {8, 9, 10}, Range(11, 27), always})},
        {"a timid follower skips block A",
         [](auto& c) {
             c.behaviourKind = BehaviourKind::Follower;
             c.confidence = Confidence::Timid;
             // This switch is on at 0 and off at 1, the reverse of resumeDelayed beside it. Here
             // it adds check 28, and resumeDelayed adds 29 and 30.
             c.useSecondaryAttacks = 0;
             c.resumeDelayed = 1;
         },
         Join({{1, 2, 3, 7, 28, 29, 30}, always})},
        {"a steady follower keeps it", [](auto& c) { c.behaviourKind = BehaviourKind::Follower; },
         Join({{1, 2, 3, 7}, meleeBlock, always})},
        {"no hit reactions, melee", [](auto& c) { c.hitReactionsEnabled = 0; }, Join({{1, 7}, meleeBlock, always})},
        {"no hit reactions, ranged",
         [](auto& c) {
             // Without hit reactions a ranged creature loses checks 2 and 4, and a melee one loses
             // 2 and 3. Check 1 stays in both cases.
             c.hitReactionsEnabled = 0;
             c.attackType = AttackType::Ranged;
         },
         Join({{1, 5, 6, 8}, rangedBlock, always})},
        {"ragdoll death", [](auto& c) { c.deathType = 1; }, Join({{1, 2, 3}, meleeBlock, always})},
        {"secondary, resume and warning, melee",
         [](auto& c) {
             c.useSecondaryAttacks = 0;
             c.resumeDelayed = 1;
             // The warning adds 34 for melee or 35 for ranged, which falls between 33 and 36. The
             // expected list therefore spells these numbers out, as `always` would put 36 to 43
             // too early.
             c.warningAnimation = 1;
         },
         Join({{1, 2, 3, 7}, meleeBlock, {28, 29, 30, 33, 34}, Range(36, 43)})},
        {"resume and warning, ranged",
         [](auto& c) {
             c.attackType = AttackType::Ranged;
             c.resumeDelayed = 1;
             c.warningAnimation = 1;
             c.useSecondaryAttacks = 0; // secondary attacks are melee
         },
         Join({{1, 2, 4, 5, 6, 8}, rangedBlock, {31, 32, 33, 35}, Range(36, 43)})},
        {"an unknown switch value uses neither type",
         [](auto& c) {
             // With 5 neither attack block runs and check 3 goes too, but 7 and 28 still follow
             // from the melee type and the secondary switch.
             c.switchAttackTypeByDistance = 5;
             c.useSecondaryAttacks = 0;
         },
         Join({{1, 2, 7, 28}, always})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new Wolf so that one case's switches do not reach the next. The log is cleared
        // afterwards to leave only what ValidateSetup() writes.
        SetUp();
        c.set(*creature);
        log.Clear();
        setup->ValidateSetup();
        std::vector<std::string> expected;
        for (int n : c.checks) expected.push_back(Expected(n));
        EXPECT_EQ(Lines(engine::LogType::Error), expected);
        EXPECT_TRUE(Lines(engine::LogType::Log).empty());
    }
}

TEST_F(SetupValidationTest, RowChecksNameEveryMissingRowAndSetClipsPass) {
    const auto clip = ClipWith({});
    for (auto* rows : AllRows()) rows->front().clip = clip;
    // Row 1 is filled and rows 2 and 3 are not, so check 11 must report twice, with numbers
    // counted from 1.
    creature->attackClipRows02 = {{1.f, clip}, {1.f, nullptr}, {1.f, nullptr}};
    creature->requiredClip06 = clip;
    log.Clear();
    setup->ValidateSetup();
    const std::string start = std::string(Texts::ValidationPrefix) + "Wolf" + std::string(Texts::ValidationTexts[10]);
    std::vector<std::string> rows;
    // Slots left empty elsewhere still log their own errors. Only lines starting with check 11's
    // text are kept, cut down to the row number and suffix.
    for (const std::string& line : Lines(engine::LogType::Error))
        if (line.rfind(start, 0) == 0) rows.push_back(line.substr(start.size()));
    const std::string suffix(Texts::ValidationRowSuffix);
    EXPECT_EQ(rows, (std::vector<std::string>{"2" + suffix, "3" + suffix}));
    EXPECT_FALSE(log.Contains(Expected(33)));
    EXPECT_FALSE(log.Contains(Expected(1)));
    // The test never set this field, so ValidateSetup() finds the creature itself.
    EXPECT_EQ(setup->system, creature);
}

TEST_F(SetupValidationTest, AttackClipsMustCarryTheirHitEvent) {
    for (auto* rows : AllRows()) rows->clear();
    // As the melee list, row 1 fails because it has only the ranged event. Rows 2 and 4 pass with
    // the generic and melee events, and row 3, without a clip, is passed over in silence.
    creature->attackClipRows02 = {{1.f, ClipWith({Texts::RangedHitEvent})},
                                  {1.f, ClipWith({Texts::GenericHitEvent})},
                                  {1.f, nullptr},
                                  {1.f, ClipWith({Texts::MeleeHitEvent})}};
    // As the ranged list, it is the other way round: the melee event in row 1 fails and the
    // generic one in row 2 passes.
    creature->attackClipRows07 = {{1.f, ClipWith({Texts::MeleeHitEvent})}, {1.f, ClipWith({Texts::GenericHitEvent})}};
    creature->attackClipRows03 = {{1.f, ClipWith({})}};
    // Both clips carry the same event. With resumeDelayed on, the pair yields a single E3 line.
    creature->movementClipB = ClipWith({Texts::MovementClipEventB});
    creature->movementClipC = ClipWith({Texts::MovementClipEventB});
    // Set by hand because CheckAttackAnimationEvents() is called here without ValidateSetup()
    // before it.
    setup->system = creature;
    const std::string start = std::string(Texts::ValidationPrefix) + "Wolf";
    const std::string rowEnd(Texts::EventCheckRowSuffix);
    const std::string e1 = start + std::string(Texts::EventCheckE1), e2 = start + std::string(Texts::EventCheckE2);
    struct Case {
        const char* name;
        std::function<void(CreatureAiSystem&)> set;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"melee: a ranged-only event fails", [](auto&) {}, {e1 + "1" + rowEnd}},
        {"ranged: a melee-only event fails", [](auto& c) { c.attackType = AttackType::Ranged; }, {e1 + "1" + rowEnd}},
        {"secondary attacks too", [](auto& c) { c.useSecondaryAttacks = 0; }, {e1 + "1" + rowEnd, e2 + "1" + rowEnd}},
        {"secondary by distance with a ranged type",
         [](auto& c) {
             c.attackType = AttackType::Ranged;
             c.switchAttackTypeByDistance = 1;
             c.useSecondaryAttacks = 0;
         },
         {e1 + "1" + rowEnd, e2 + "1" + rowEnd}},
        {"resume clips",
         [](auto& c) { c.resumeDelayed = 1; },
         {e1 + "1" + rowEnd, start + std::string(Texts::EventCheckE3)}},
        {"a timid follower is not checked",
         [](auto& c) {
             c.behaviourKind = BehaviourKind::Follower;
             c.confidence = Confidence::Timid;
             c.resumeDelayed = 1;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switches are put back one by one instead of through SetUp(), which would replace the
        // creature and lose the clips prepared above.
        creature->attackType = AttackType::Melee;
        creature->switchAttackTypeByDistance = 0;
        creature->useSecondaryAttacks = 1;
        creature->resumeDelayed = 0;
        creature->behaviourKind = BehaviourKind::Passive;
        creature->confidence = Confidence::Steady;
        c.set(*creature);
        log.Clear();
        setup->CheckAttackAnimationEvents();
        // Hit-event findings are plain log messages, while missing clips are errors, so the two
        // kinds can be told apart by severity.
        EXPECT_EQ(Lines(engine::LogType::Log), c.lines);
        EXPECT_TRUE(Lines(engine::LogType::Error).empty());
    }
}

} // namespace
