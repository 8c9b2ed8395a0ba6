// The parameter relay: commands cut, read and logged with the invariant rules, on every listed
// Animator; the active toggle; the vector midpoint.
#include "tests/support/EngineTest.h"

#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "scene_components/lod/AnimatorParameterRelay.h"
#include "scene_components/lod/ListUtility.h"

namespace lh::test {
namespace {

using engine::Animator;
using engine::AnimatorControllerParameterType;

// A decimal comma, as a German or French machine would have it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The "\3" groups digits by three, so a stream under this locale would print 1000 as 1.000.
    std::string do_grouping() const override { return "\3"; }
};

class Relay : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // Two doors and the relay, in a fresh runtime's scene.
    void Build() {
        // Build runs again after a runtime reset, when the old pointers belong to a scene that is
        // gone.
        doors.clear();
        // One controller serves both doors, but parameter values are read from each Animator, so a
        // relay that set only the first would be caught.
        auto controller = std::make_shared<engine::AnimatorController>("Door");
        controller->AddState("Idle", 1.f, true);
        controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
        controller->AddParameter("Open", AnimatorControllerParameterType::Bool);
        controller->AddParameter("Count", AnimatorControllerParameterType::Int);
        controller->AddParameter("Fire", AnimatorControllerParameterType::Trigger);
        for (const char* name : {"Door A", "Door B"}) {
            auto* a = engine::GameObject::Create(name)->AddComponent<Animator>();
            a->setRuntimeAnimatorController(controller);
            doors.push_back(a);
        }
        relay = engine::GameObject::Create("Relay")->AddComponent<AnimatorParameterRelay>();
        relay->animators = {doors[0], nullptr, doors[1]}; // an empty slot is skipped
    }
    void TearDown() override {
        // The global locale belongs to the process. Putting it back here, not at the end of a
        // test, covers a test that stops early at a failed assertion.
        std::locale::global(std::locale::classic());
        EngineTest::TearDown();
    }
    int Infos() const { return log.Count(engine::LogType::Log); }

    std::vector<Animator*> doors;
    AnimatorParameterRelay* relay = nullptr;
};

TEST_F(Relay, CommandsAreCutReadAndLoggedOnce) {
    struct Case {
        const char* command;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*call)(AnimatorParameterRelay&, std::string_view);
        std::string logged; // empty: refused with an error
        std::function<bool(const Animator&)> holds;
    };
    using R = AnimatorParameterRelay;
    const auto Float = [](R& r, std::string_view s) { r.SetFloat(s); };
    const auto Bool = [](R& r, std::string_view s) { r.SetBool(s); };
    const auto Int = [](R& r, std::string_view s) { r.SetInt(s); };
    const auto Trigger = [](R& r, std::string_view s) { r.SetTrigger(s); };
    // The name ends at the first comma or semicolon and is not trimmed: " Open,true" is logged
    // with its space and leaves Open false. The value ends at the next comma, so "Count,3,7" gives
    // 3, and spaces round it are dropped. A missing, unreadable or out of range value is refused;
    // 2147483648 is one past the largest 32-bit int. A trigger ignores what follows the name.
    const std::vector<Case> cases = {
        {"Speed,0.5", Float, "Speed = 0.5", [](const Animator& a) { return a.GetFloat("Speed") == 0.5f; }},
        {"Speed;-1e3", Float, "Speed = -1000", [](const Animator& a) { return a.GetFloat("Speed") == -1000.f; }},
        {"Speed,fast", Float, "", [](const Animator& a) { return a.GetFloat("Speed") == 0.f; }},
        {"Open;TRUE", Bool, "Open = True", [](const Animator& a) { return a.GetBool("Open"); }},
        {"Open, true", Bool, "Open = True", [](const Animator& a) { return a.GetBool("Open"); }},
        {" Open,true", Bool, " Open = True", [](const Animator& a) { return !a.GetBool("Open"); }},
        {"Open,yes", Bool, "", [](const Animator& a) { return !a.GetBool("Open"); }},
        {"Count,3,7", Int, "Count = 3", [](const Animator& a) { return a.GetInteger("Count") == 3; }},
        {"Count", Int, "", [](const Animator& a) { return a.GetInteger("Count") == 0; }},
        {"Count,", Int, "", [](const Animator& a) { return a.GetInteger("Count") == 0; }},
        {"Count,2147483648", Int, "", [](const Animator& a) { return a.GetInteger("Count") == 0; }},
        {"Count, -2147483648 ", Int, "Count = -2147483648",
         [](const Animator& a) { return a.GetInteger("Count") == -2147483647 - 1; }},
        {"Fire,5", Trigger, "Fire", [](const Animator& a) { return a.GetBool("Fire"); }},
    };
    for (const Case& c : cases) {
        // A fresh runtime per case keeps a value set by one command from passing for the result of
        // the next. "Count" expecting 0 would otherwise still read 3.
        engine::Runtime::Reset();
        log.Clear();
        Build();
        c.call(*relay, c.command);
        for (Animator* door : doors) EXPECT_TRUE(c.holds(*door)) << c.command << " on " << door->name();
        if (c.logged.empty()) {
            // One error for the whole command, not one per Animator; the check above proves that
            // the parameters kept their defaults.
            EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.command;
            EXPECT_EQ(Infos(), 0) << c.command;
        } else {
            EXPECT_EQ(log.Count(engine::LogType::Error), 0) << c.command;
            ASSERT_EQ(Infos(), 1) << c.command;
            EXPECT_TRUE(log.Contains(engine::LogType::Log, c.logged)) << c.command << ": " << log.All();
        }
    }
}

TEST_F(Relay, ADecimalCommaLocaleDoesNotChangeTheReading) {
    // The new locale owns the facet and deletes it, so the bare new does not leak.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    relay->SetFloat("Speed,0.5");
    EXPECT_EQ(doors[0]->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Speed = 0.5")) << log.All();
    // Under this locale the dot is a valid thousands separator and 1.250 would read as 1250, so
    // the text tells a locale-bound reading from an invariant one.
    relay->SetFloat("Speed;1.250");
    EXPECT_EQ(doors[1]->GetFloat("Speed"), 1.25f);
}

TEST_F(Relay, ToggleActiveFlipsTheObjectsOwnFlag) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* child = engine::GameObject::Create("Child", parent->transform());
    parent->SetActive(false);
    ASSERT_TRUE(child->activeSelf());
    relay->ToggleActive(child);
    EXPECT_FALSE(child->activeSelf()) << "hidden by its parent, active by itself: switched off";
    relay->ToggleActive(child);
    EXPECT_TRUE(child->activeSelf());
    // No expectation follows: the call just has to return on null.
    relay->ToggleActive(nullptr);
}

TEST(ListUtilityTest, MidpointIsHalfTheWayFromTheFirst) {
    EXPECT_EQ(ListUtility::Midpoint({0.f, 0.f, 0.f}, {2.f, 4.f, -6.f}), engine::Vector3(1.f, 2.f, -3.f));
    // Floats near 1e8 lie 8 apart, so both ends and the midpoint 1e8 + 8 are exact: half the
    // difference of 16 is 8, added to the first.
    const engine::Vector3 m = ListUtility::Midpoint({1e8f, 0.f, 0.f}, {1e8f + 16.f, 0.f, 0.f});
    EXPECT_EQ(m.x, 1e8f + 8.f);
}

} // namespace
} // namespace lh::test
