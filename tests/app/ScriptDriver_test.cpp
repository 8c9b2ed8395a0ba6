// The learner script played against a small scene: typing, clicking, keys, waits, walking by the
// virtual axes, and the clear failures a broken run must give.
#include <cmath>

#include "app/ScriptDriver.h"
#include "app/Trace.h"
#include "hub/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using app::LearnerScript;
using app::ScriptDriver;
using app::Trace;
using engine::GameObject;
using engine::Input;
using engine::InputDevice;

// Tank steering on the virtual axes: enough of a player to be walked.
struct AxisWalker : engine::MonoBehaviour {
    // Both axes are scaled by the frame time, giving 180 degrees and 4 units a second at full
    // deflection: a frame of 0.05 s turns 9 degrees and moves 0.2 units. The turn comes first, so
    // the step already follows the new heading.
    void Update() override {
        float dt = engine::Time::deltaTime();
        transform()->Rotate(0.f, Input::GetAxis("Horizontal") * 180.f * dt, 0.f);
        transform()->Translate(engine::Vector3(0, 0, Input::GetAxis("Vertical") * 4.f * dt));
    }
};

// The scene the scripts play against: a login field and a submit button. A click on the button
// writes the field's text to the event log and raises "signed-in", so a test can see both what was
// typed and when it was sent.
class ScriptDrivers : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input devices and the trace are shared by the whole process, so a key or milestone left
        // by an earlier test would otherwise be seen by this one.
        InputDevice::Reset();
        Trace::Clear();
        Trace::SetQuiet(true);
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        field = GameObject::CreateUI("LoginField")->AddComponent<engine::InputField>();
        button = GameObject::CreateUI("SubmitButton")->AddComponent<engine::Button>();
        button->onClick.AddListener([this] {
            EventLog::Add("submitted " + field->text());
            Trace::Milestone("signed-in");
        });
    }
    // Plays a whole script and returns its driver whether or not it succeeded, so callers check
    // failed() themselves. The parse is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value. The driver stays in the scene until it is destroyed.
    ScriptDriver* Run(const std::string& script, std::map<std::string, std::string> values = {}) {
        auto parsed = LearnerScript::Parse(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        auto* d = GameObject::Create("Driver")->AddComponent<ScriptDriver>();
        d->Load(parsed.commands, std::move(values));
        StepUntil([d] { return d->finished(); }, 20000);
        return d;
    }
    engine::InputField* field = nullptr;
    engine::Button* button = nullptr;
};

// The click raises "signed-in" half a second before the script reaches its wait-for, so the wait
// has to accept a milestone that is already in the trace and not only one still to come.
TEST_F(ScriptDrivers, TypesClicksAndWaitsForMilestones) {
    auto* d = Run("type LoginField {login}\n"
                  "click SubmitButton\n"
                  "wait 0.5\n"
                  "wait-for signed-in",
                  {{"login", "ann@example.org"}});
    EXPECT_TRUE(d->finished());
    EXPECT_FALSE(d->failed()) << d->error();
    EXPECT_EQ(EventLog::Joined(), "submitted ann@example.org");
}

// Steps the frames itself instead of using Run, because the key has to be looked at after each
// one. The wait after the hold leaves frames in which the key is already up, for the last check.
TEST_F(ScriptDrivers, HoldsAKeyForItsGameTime) {
    auto parsed = LearnerScript::Parse("hold up 0.5\nwait 0.2");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    auto* d = GameObject::Create("Driver")->AddComponent<ScriptDriver>();
    d->Load(parsed.commands, {});
    int heldFrames = 0;
    // The second condition ends the loop if the key is never let go.
    while (!d->finished() && heldFrames < 1000) {
        Step(1, 0.05f);
        if (Input::GetKey(engine::KeyCode::UpArrow)) ++heldFrames;
    }
    EXPECT_FALSE(d->failed()) << d->error();
    // 0.5 s divided by 0.05 s is 10 frames; one either way allows for the frames in which the key
    // goes down and comes up.
    EXPECT_NEAR(heldFrames, 10, 1) << "half a second at 0.05 s a frame";
    EXPECT_FALSE(Input::GetKey(engine::KeyCode::UpArrow));
}

// The driver only moves the virtual axes and AxisWalker turns them into motion, so arriving shows
// that the steering reacts to where the player actually is.
TEST_F(ScriptDrivers, WalksThePlayerToANamedObjectByTheAxes) {
    auto* playerObject = GameObject::Create("Player");
    playerObject->AddComponent<PlayerController>();
    playerObject->AddComponent<AxisWalker>();
    auto* fountain = GameObject::Create("Fountain");
    fountain->transform()->setPosition(engine::Vector3(-6, 0, 8)); // behind-left: turn, then walk
    auto* d = Run("walk Fountain\nuse");
    ASSERT_FALSE(d->failed()) << d->error();
    engine::Vector3 p = playerObject->transform()->position();
    // The distance on the ground to (-6, 8). The player starts 10 units away, since 6 and 8 are
    // the sides of a right triangle with 10 as its longest side, so standing still cannot pass.
    EXPECT_LT(std::hypot(p.x + 6.f, p.z - 8.f), ScriptDriver::ArriveDistance + 0.2f);
    Step(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.f); // steering let go on arrival
}

TEST_F(ScriptDrivers, FailuresNameTheLineAndStopTheRun) {
    struct Case {
        const char* script;
        const char* expect;
    } cases[] = {
        {"click Nowhere", "line 1 (click Nowhere): no active object named 'Nowhere'"},
        {"wait 0.1\nclick LoginField", "line 2 (click LoginField): 'LoginField' is not a button"},
        {"type LoginField {missing}", "no value for {missing}"},
        {"walk SubmitButton", "there is no player to walk"},
    };
    // The button exists in each case, so an unwanted press would show in the event log. No values
    // are passed to Run, which is what leaves {missing} without one.
    for (auto& c : cases) {
        auto* d = Run(c.script);
        EXPECT_TRUE(d->failed()) << c.script;
        EXPECT_NE(d->error().find(c.expect), std::string::npos) << d->error();
        // Removed at once, so that the next case runs with a single driver in the scene.
        engine::Object::DestroyImmediate(d->gameObject());
    }
    EXPECT_EQ(EventLog::Joined(), ""); // nothing was pressed by a failed run
}

TEST_F(ScriptDrivers, AButtonThatNeverBecomesUsableTimesOut) {
    // The object is there and is a button, so neither of those refusals applies. The driver keeps
    // waiting for it to become usable until the command's time runs out.
    button->setInteractable(false);
    auto* d = Run("click SubmitButton");
    EXPECT_TRUE(d->failed());
    EXPECT_NE(d->error().find("did not complete"), std::string::npos);
}

TEST_F(ScriptDrivers, AWaitForThatTimesOutNamesTheMilestoneAndTheLastThreeSeen) {
    // Four milestones, one more than the message lists: "signed-in" is the oldest and drops out,
    // and the other three are named in the order they came.
    for (const char* m : {"signed-in", "catalog-loaded", "name-asked", "course-choice"}) Trace::Milestone(m);
    auto* d = Run("wait-for hub-ready");
    ASSERT_TRUE(d->failed());
    EXPECT_NE(d->error().find("the milestone 'hub-ready' did not come within 120 s; the last seen: catalog-loaded, "
                              "name-asked, course-choice"),
              std::string::npos)
        << d->error();
}

// The sign-in's error panel ends a wait at once (not after the command's time), unless the script
// waits for exactly that.
TEST_F(ScriptDrivers, AFailedSignInEndsTheWaitAtOnce) {
    // Takes off the fixture's listener, which would raise "signed-in" on the same click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [] { Trace::Milestone("sign-in-failed", "Sign-in failed: The login or password is not right."); });
    auto* d = Run("click SubmitButton\nwait-for name-asked");
    ASSERT_TRUE(d->failed());
    EXPECT_NE(
        d->error().find("script line 2 (wait-for name-asked): the sign-in ended with the message \"Sign-in failed: "
                        "The login or password is not right.\""),
        std::string::npos)
        << d->error();
    // Under two seconds of game time for the whole run, against the 120 s a wait-for may take,
    // shows that the wait was cut short.
    EXPECT_LT(engine::Time::time(), 2.f);

    auto* expected = Run("click SubmitButton\nwait-for sign-in-failed");
    EXPECT_FALSE(expected->failed()) << expected->error();
}

// Where the pointer is and whether it is pressed, each frame.
struct PointerLog : engine::MonoBehaviour {
    std::vector<engine::Vector2> pressed;
    // Set only by an unpressed frame that follows a pressed one, so the idle pointer before the
    // trace does not count as a release.
    bool released = false;
    void Update() override {
        if (Input::GetMouseButton(0)) pressed.push_back({Input::mousePosition().x, Input::mousePosition().y});
        else if (!pressed.empty()) released = true;
    }
};

class ScriptTraces : public ScriptDrivers {
protected:
    // The tag is what makes this the main camera. It stands 10 units in front of the plane z = 0,
    // where the waypoints lie. It is made on request and not in SetUp, because one test needs a
    // scene without it.
    engine::Camera* MainCamera() {
        auto* go = GameObject::Create("BoardCamera");
        go->setTag(engine::Camera::MainCameraTag);
        go->transform()->setPosition({0, 0, -10});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        return camera;
    }
    const std::vector<engine::Vector3> waypoints{{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}};
};

// The expected count is one press and ten moves for each of the two stretches, 21 positions in
// all. Waypoint i is therefore found at index 10 * i: 0, 10 and 20.
TEST_F(ScriptTraces, PressesOnTheFirstWaypointMovesTenFramesPerStretchAndReleasesAfterTheLast) {
    engine::Camera* camera = MainCamera();
    MakeShape("ring-0-0", GameObject::Create("Board")->transform(), waypoints);
    auto* log = GameObject::Create("Log")->AddComponent<PointerLog>();
    auto* d = Run("trace Board/ring-0-0");
    ASSERT_FALSE(d->failed()) << d->error();
    // One more frame, so that the log gets to see the pointer after the driver has let it go.
    Step();
    ASSERT_EQ(log->pressed.size(), 1u + 2u * ScriptDriver::TraceSteps);
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(waypoints[i]);
        const engine::Vector2 at = log->pressed[i * ScriptDriver::TraceSteps];
        EXPECT_NEAR(at.x, screen.x, 0.01f) << "waypoint " << i;
        EXPECT_NEAR(at.y, screen.y, 0.01f) << "waypoint " << i;
    }
    // Between two waypoints the pointer moves on the straight line, a tenth of the way per frame.
    const engine::Vector2 a = log->pressed[0], b = log->pressed[ScriptDriver::TraceSteps];
    // Index 3 is three tenths of the way along the first stretch.
    EXPECT_NEAR(log->pressed[3].x, a.x + (b.x - a.x) * 0.3f, 0.01f);
    EXPECT_NEAR(log->pressed[3].y, a.y + (b.y - a.y) * 0.3f, 0.01f);
    EXPECT_TRUE(log->released);
}

// The missing camera is tried first, with a shape that could be traced. The camera is then added,
// so that the second run can fail only on its target.
TEST_F(ScriptTraces, ATraceNeedsAShapeAndAMainCamera) {
    MakeShape("line-0-0", GameObject::Create("Board")->transform(), waypoints);
    auto* d = Run("trace Board/line-0-0");
    EXPECT_NE(d->error().find("line 1 (trace Board/line-0-0): there is no main camera to trace through"),
              std::string::npos)
        << d->error();
    engine::Object::DestroyImmediate(d->gameObject());
    MainCamera();
    d = Run("trace SubmitButton");
    EXPECT_NE(d->error().find("'SubmitButton' is not a traceable shape"), std::string::npos) << d->error();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing was pressed";
}

} // namespace
} // namespace lh::test

// With a pointer module the script's clicks and drags go through the UI raycasts, as a person's.
#include "tests/platform/ui/PointerFixture.h"

namespace lh::test {
namespace {

class ScriptDriverPointer : public PointerTest {};

TEST_F(ScriptDriverPointer, ClicksAndDragsGoThroughThePointer) {
    app::Trace::SetQuiet(true);
    auto* canvas = MakeCanvas("Canvas");
    // The three images are kept apart, with half-widths of 100, 25 and 40 around 0, -300 and 300,
    // so a pointer at the middle of one cannot hit another.
    auto* ok = MakeImage("OkButton", canvas, {200, 80}, {0, 0});
    ok->AddComponent<engine::Button>()->onClick.AddListener([] { EventLog::Add("ok clicked"); });
    MakeImage("Item", canvas, {50, 50}, {-300, 0}, true);
    MakeImage("Piece", canvas, {80, 80}, {300, 0}, true);
    auto parsed = app::LearnerScript::Parse("click OkButton\ndrag Item Piece");
    ASSERT_TRUE(parsed.ok());
    auto* d = engine::GameObject::Create("Driver")->AddComponent<app::ScriptDriver>();
    d->Load(parsed.commands, {});
    StepUntil([d] { return d->finished(); }, 200);
    ASSERT_FALSE(d->failed()) << d->error();
    std::string log = EventLog::Joined();
    // The log is searched for single entries because the pointer may cause other events around
    // them.
    EXPECT_NE(log.find("ok clicked"), std::string::npos) << log;
    EXPECT_NE(log.find("Item:begin"), std::string::npos) << log;
    EXPECT_NE(log.find("Piece:drop(Item)"), std::string::npos) << log;
}

} // namespace
} // namespace lh::test
