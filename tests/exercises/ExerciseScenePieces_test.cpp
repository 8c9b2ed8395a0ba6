// The scene pieces around the exercise screens: the layout's fit to the screen's shape, the drag
// items' shared events under the virtual pointer, the mascot cues and the scene's UI helper.
#include "exercises/DraggableItem.h"
#include "exercises/MascotController.h"
#include "exercises/MascotCues.h"
#include "exercises/SceneUIHelper.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Screen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/PointerEventData.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Each case sets the screen's resolution, which is static state, and then reads what the manager
// did on waking. No frame is stepped after the manager is made, so all the layout's effects must
// be in place when the activation returns.
class SceneLayout : public EngineTest {
protected:
    // The resolution outlives the objects of a single case, so it is put back here before the base
    // fixture tears down.
    void TearDown() override {
        engine::Screen::ResetForTests();
        EngineTest::TearDown();
    }

    // A manager on a camera object, woken once its fields are set; `scaler` and `fxRoot` may be left out.
    FeedbackFxManager* MakeManager(bool scaler = true, bool fxRoot = true) {
        // `root` is assigned only when an effects root is asked for. After a call without one it
        // still holds the pointer of an earlier call, so it must not be read then.
        if (fxRoot) {
            root = GameObject::Create(std::string(ExerciseNames::FxRootName));
            // The root stands away from the origin, so a decoration left at (0, 0, 0) can be told
            // from one placed at the root.
            root->transform()->setPosition({2.f, 3.f, 0.f});
            // One child is there from the start: a count of 1 later means nothing was added, and
            // added objects start at index 1.
            GameObject::Create("Backdrop", root->transform());
        }
        target = GameObject::CreateUI("Frame");
        auto* go = GameObject::Create("FxCamera");
        // The object stays inactive while it is put together, because a manager added to an active
        // one would wake before its target and prefabs were set.
        go->SetActive(false);
        go->AddComponent<engine::Camera>();
        // 0.5 is neither end of the range: a 0 afterwards shows that the layout wrote the value,
        // and a 0.5 that it left it alone.
        if (scaler) go->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
        auto* fx = go->AddComponent<FeedbackFxManager>();
        fx->LetterboxTarget = target->transform();
        fx->WideScreenPrefabA = std::make_shared<engine::Prefab>("WideLeft", [](GameObject&) {});
        fx->WideScreenPrefabB = std::make_shared<engine::Prefab>("WideRight", [](GameObject&) {});
        fx->IsWideScreen = true; // to show what the layout leaves alone
        go->SetActive(true);
        return fx;
    }

    GameObject* root = nullptr;
    GameObject* target = nullptr;
};

// The shapes come out at 1024/768 = 1.33, 2520/1080 = 2.33 and 1920/1080 = 1.78, so they lie
// below, above and on 16:9. The flag starts true, so `wide` is true for 16:9 only because that
// shape leaves it as it was, while 4:3 has to clear it.
TEST_F(SceneLayout, TheLayoutFitsNarrowScreensDecoratesWideOnesAndLeavesSixteenByNineAlone) {
    struct Case {
        const char* name;
        int width, height;
        bool fitter;
        float match;
        bool wide;
    } cases[] = {
        {"4:3", 1024, 768, true, 0.f, false},
        {"21:9", 2520, 1080, false, 0.5f, true},
        {"16:9", 1920, 1080, false, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the root and the prefab clones of the case before would still be in
        // the scene under the same names.
        engine::Runtime::Reset();
        // The resolution has to be set before the manager is made, since the layout is worked out
        // while it wakes.
        engine::Screen::SetResolution(c.width, c.height);
        FeedbackFxManager* fx = MakeManager();
        EXPECT_NEAR(fx->GetComponent<engine::Camera>()->aspect(), float(c.width) / float(c.height), 1e-5f);

        auto* fitter = target->GetComponent<engine::AspectRatioFitter>();
        ASSERT_EQ(fitter != nullptr, c.fitter);
        if (fitter) {
            // A 16:9 frame that envelops a narrower 4:3 parent keeps the parent's full height and
            // runs over at its sides, so no bars are left above or below.
            EXPECT_EQ(fitter->aspectMode, engine::AspectRatioFitter::AspectMode::EnvelopeParent);
            EXPECT_FLOAT_EQ(fitter->aspectRatio, 16.f / 9.f);
        }
        EXPECT_EQ(fx->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
        EXPECT_EQ(fx->IsWideScreen, c.wide);

        engine::Transform* parent = root->transform();
        // The name decides here because `wide` cannot: it is true for 16:9 as well, where no
        // decoration is placed.
        const bool decorated = std::string(c.name) == "21:9";
        // The backdrop alone makes 1, and the backdrop with the left and right pieces makes 3.
        ASSERT_EQ(parent->childCount(), decorated ? 3 : 1);
        if (decorated) {
            // Both after what the root held, in order, at its place and unturned.
            EXPECT_EQ(parent->GetChild(1)->gameObject()->name(), "WideLeft(Clone)");
            EXPECT_EQ(parent->GetChild(2)->gameObject()->name(), "WideRight(Clone)");
            for (int i = 1; i <= 2; ++i) {
                EXPECT_EQ(parent->GetChild(i)->position(), Vector3(2.f, 3.f, 0.f));
                EXPECT_EQ(parent->GetChild(i)->rotation(), engine::Quaternion::identity());
            }
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
    }
}

// Each half takes away the one object its screen shape needs: the scaler on a narrow screen, the
// effects root on a wide one. The layout has to log its error and stop before it changes anything,
// so no half-done fit is left behind.
TEST_F(SceneLayout, AMissingScalerOrEffectsRootIsReportedAndPlacesNothing) {
    engine::Screen::SetResolution(1024, 768);
    FeedbackFxManager* narrow = MakeManager(false, true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, FeedbackFxManager::NoScalerLog));
    EXPECT_FALSE(target->GetComponent<engine::AspectRatioFitter>());
    // The flag is still at its starting value, which shows that the narrow branch gave up before
    // the point where it would have cleared it.
    EXPECT_TRUE(narrow->IsWideScreen);

    engine::Runtime::Reset();
    engine::Screen::SetResolution(2520, 1080);
    FeedbackFxManager* wide = MakeManager(true, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, FeedbackFxManager::NoFxRootLog));
    // The search goes through the whole scene, as there is no root whose children could be
    // counted: a clone placed at the top level would be found too.
    EXPECT_FALSE(GameObject::Find("WideLeft(Clone)"));
    EXPECT_TRUE(wide->IsWideScreen); // untouched
}

// ---- drag items ----

class DragItemEvents : public EngineTest {
protected:
    // Builds a scene with no exercise items of its own and adds three drag items: the pear on the
    // left, and on the right a tray with the apple inside it. The handlers turn the shared events
    // into names that a test can compare as plain lists.
    void SetUp() override {
        EngineTest::SetUp();
        // The events are static, so handlers left by another test would still be called. They are
        // dropped before this test adds its own.
        ClearEvents();
        scene.Build({}, {});
        auto* canvas = scene.canvas->transform();
        pear = ExerciseScene::Element<DraggableItem>("Pear", canvas, {-300, 0});
        tray = ExerciseScene::Element<DraggableItem>("Tray", canvas, {300, 0});
        // At 300 wide and centred on x = 300, the tray covers x from 150 to 450. A drag can
        // therefore touch it at 150, well before it gets to the apple in its middle.
        static_cast<engine::RectTransform*>(tray->transform())->setSizeDelta({300, 300});
        apple = ExerciseScene::Element<DraggableItem>("Apple", tray->transform(), {0, 0});
        DraggableItem::Pressed.Add([this](DraggableItem* i) { events.push_back("pressed " + Name(i)); });
        // Drag reports go to a list of their own, because their number depends on the steps of the
        // drag. `events` then holds just the press and the release.
        DraggableItem::DraggedOver.Add([this](DraggableItem* i) { over.push_back(Name(i)); });
        DraggableItem::Released.Add([this](DraggableItem* i) { events.push_back("released " + Name(i)); });
        Step(2);
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they have to go before it is destroyed.
        ClearEvents();
        EngineTest::TearDown();
    }
    static void ClearEvents() {
        DraggableItem::Pressed.Clear();
        DraggableItem::DraggedOver.Clear();
        DraggableItem::Released.Clear();
    }
    // An event may carry a null item, when the pointer is over none, and that shows up as "none"
    // in the lists.
    static std::string Name(DraggableItem* item) { return item ? item->gameObject()->name() : "none"; }
    // Turns an offset from the middle of the canvas, as used to place the items, into the screen
    // point the pointer driver expects.
    static Vector2 At(Vector2 offset) { return ExerciseScene::Centre + offset; }

    ExerciseScene scene;
    DraggableItem* pear = nullptr;
    DraggableItem* tray = nullptr;
    DraggableItem* apple = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> over;
};

TEST_F(DragItemEvents, APressDragAndReleaseReportTheItemsUnderThePointerTheLastHoveredWinning) {
    // Straight onto the apple the hovered list gains the apple, then the tray it lies in: the tray
    // is reported, the walk does not stop at the first item.
    engine::PointerDriver::Drag(At({-300, 0}), At({300, 0}), 1);
    // Checked with an assertion that ends the test, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(over.empty());
    EXPECT_EQ(over.back(), "Tray");
    EXPECT_EQ(events, (std::vector<std::string>{"pressed Pear", "released Tray"}));

    // Over the tray first, the apple joins the list after it and is reported.
    events.clear();
    // Both lists are emptied, since the next check compares the whole of `over` and not just its
    // last entry.
    over.clear();
    // Four steps from -300 to 300 put the pointer at x = -150, 0, 150 and 300. The first two
    // points lie on no item, the third is on the tray's edge and the last on the apple, which
    // gives the four names expected below.
    engine::PointerDriver::Drag(At({-300, 0}), At({300, 0}), 4);
    EXPECT_EQ(over, (std::vector<std::string>{"none", "none", "Tray", "Apple"}));
    EXPECT_EQ(events.back(), "released Apple");

    // Released over nothing: still raised, with no item.
    events.clear();
    // The two steps end at (-150, -75) and (0, -150), both to the left of the tray, so the release
    // finds no item.
    engine::PointerDriver::Drag(At({-300, 0}), At({0, -150}), 2);
    EXPECT_EQ(over.back(), "none");
    EXPECT_EQ(events, (std::vector<std::string>{"pressed Pear", "released none"}));

    // With no screen subscribed a drag raises nothing and fails nothing.
    ClearEvents();
    engine::PointerDriver::Drag(At({300, 0}), At({-300, 0}), 2);
    // The two entries are those of the drag before, as the list was not emptied in between. A
    // press or release that still got through would make it more than 2.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

// Calls the search directly with hand-made hovered lists, so the order of entries is fixed here
// and does not depend on how the pointer system fills the list.
TEST_F(DragItemEvents, TheHoveredWalkKeepsTheLastObjectThatCarriesAnItem) {
    GameObject* plain = GameObject::Create("Plain");
    GameObject* gone = GameObject::Create("Gone");
    // The reference is taken while the object is alive and the object destroyed afterwards, which
    // yields the kind of stale entry a hovered list can hold.
    engine::Ref<GameObject> goneRef = gone;
    engine::Object::DestroyImmediate(gone);
    struct Case {
        const char* name;
        std::vector<GameObject*> hovered;
        DraggableItem* expected;
    } cases[] = {
        {"nothing hovered", {}, nullptr},
        {"no item among them", {plain}, nullptr},
        {"the last of two", {pear->gameObject(), plain, apple->gameObject(), plain}, apple},
        {"order decides", {apple->gameObject(), pear->gameObject()}, pear},
    };
    // Every list ends with the stale entry, and "the last of two" also has a plain object behind
    // the apple. A walk that just looked at the final entry would find no item there, while the
    // right one goes on to the apple.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PointerEventData data(scene.eventSystem);
        for (GameObject* go : c.hovered) data.hovered.emplace_back(go);
        data.hovered.emplace_back(goneRef); // a destroyed entry is passed over
        EXPECT_EQ(DraggableItem::FindHoveredItem(data), c.expected);
    }
}

// This test has no fixture, so it resets the runtime itself at both ends.
TEST(DragItemParts, LabelAndEffectAreTheFirstInTheChildren) {
    engine::Runtime::Reset();
    auto* go = GameObject::CreateUI("Item");
    // The item is added last and the object activated after that, so both children exist by the
    // time the item wakes.
    go->SetActive(false);
    go->AddComponent<engine::Button>();
    auto* first = GameObject::CreateUI("First", go->transform());
    first->SetActive(false); // inactive children count
    auto* label = first->AddComponent<engine::Text>();
    // A second text further down the children: it is active, unlike the first, and still must not
    // be chosen.
    GameObject::CreateUI("Second", go->transform())->AddComponent<engine::Text>();
    auto* sparkle = GameObject::Create("Sparkle", go->transform())->AddComponent<engine::ParticleSystem>();
    auto* item = go->AddComponent<DraggableItem>();
    go->SetActive(true);
    EXPECT_EQ(item->Label.get(), label);
    EXPECT_EQ(item->Effect(), sparkle);
    engine::Runtime::Reset();
}

// ---- mascot cues ----

std::shared_ptr<engine::AnimatorController> MascotAnimations() {
    // No transitions are added, so a state changes only when code plays one directly, and a
    // trigger that is set has nothing to use it up.
    auto c = std::make_shared<engine::AnimatorController>("Mascot");
    c->AddState("Idle", 1.f, true);
    for (auto name :
         {MascotController::MascotStateA, MascotController::MascotStateB, MascotController::MascotLineState})
        c->AddState(std::string(name), 1.f, true);
    c->AddParameter(std::string(MascotController::MascotTrigger), engine::AnimatorControllerParameterType::Trigger);
    return c;
}

class MascotCues : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene.Build({}, {}, [](MatchScreen& s) { s.Config.HintRestartDelay = -1.f; });
        auto* go = GameObject::Create("Mascot");
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(MascotAnimations());
        // The cues are given a line and their timings but no mascot. They reach it through the
        // controller's shared instance, so just one is made here.
        mascot = go->AddComponent<MascotController>();
        line = GameObject::Create("Line")->AddComponent<HintCue>();
        place = GameObject::Create("Place");
        // The cues are added to this object, and x = 5 is where the jumping and walking ones take
        // the mascot from 0.
        place->transform()->setPosition({5.f, 0.f, 0.f});
        Step();
        // The hint controller is put into its hinting state by hand, so a cue can play at once
        // without waiting for a hint to begin.
        scene.hints->IsHinting = true;
        scene.hints->State = IdleHintController::StateHinting;
    }
    // Looks at the state playing on the animator's first layer.
    bool InState(std::string_view state) const {
        return mascot->Animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    float MascotX() const { return mascot->transform()->position().x; }

    ExerciseScene scene;
    MascotController* mascot = nullptr;
    HintCue* line = nullptr;
    GameObject* place = nullptr;
};

// The mascot is looked at 0.4 s and 0.7 s after the cue plays, on either side of the points where
// the cues differ. The sums all come to 0.8 s: 0.5 + 0.3 for delay and hold, 0.2 + 0.6 for the two
// floats, and 5 units at speed 10 plus a hold of 0.3 for the walk.
TEST_F(MascotCues, EachCueHandsItsFieldsToTheMascotInItsOwnOrder) {
    // Every cue gives its line 0.8 s after it plays; they differ in what the mascot does before.
    struct Case {
        const char* name;
        std::function<void(GameObject*, HintCue*)> play;
        const char* stateAt04;
        const char* stateAt07;
        float xAt04, xAt07;
    } cases[] = {
        {"jump after the delay",
         [](GameObject* at, HintCue* l) {
             auto* cue = at->AddComponent<MascotCue>();
             cue->Line = l;
             cue->Delay = 0.5f;
             cue->Hold = 0.3f;
             cue->Play();
         },
         "Idle", "Idle", 0.f, 5.f},
        {"prompt line after the delay",
         [](GameObject* at, HintCue* l) {
             auto* cue = at->AddComponent<MascotPrompt>();
             cue->Line = l;
             cue->Delay = 0.5f;
             cue->Hold = 0.3f;
             cue->Play();
         },
         "Idle", "MascotLine", 0.f, 0.f},
        {"first kind: second float is the delay",
         [](GameObject* at, HintCue* l) {
             auto* cue = at->AddComponent<MascotToggleCue>();
             cue->Line = l;
             // The two floats differ so that a mix-up shows. With 0.6 as the delay the mascot is
             // still idle at 0.4 s, while with 0.2 it would already have changed.
             cue->First = 0.2f;
             cue->Second = 0.6f;
             cue->Play();
         },
         "Idle", "MascotA", 0.f, 0.f},
        {"second kind: first float is the delay",
         [](GameObject* at, HintCue* l) {
             auto* cue = at->AddComponent<MascotToggleCue>();
             cue->Line = l;
             cue->First = 0.2f;
             cue->Second = 0.6f;
             cue->UseSecondKind = true;
             cue->Play();
         },
         "MascotB", "MascotB", 0.f, 0.f},
        {"walk at its speed",
         [](GameObject* at, HintCue* l) {
             auto* cue = at->AddComponent<MascotPointCue>();
             cue->Line = l;
             // At 10 units a second the mascot is at x = 4 after 0.4 s and arrives at 5 after 0.5
             // s, before the second look.
             cue->Speed = 10.f;
             cue->Hold = 0.3f;
             cue->Play();
         },
         "Idle", "Idle", 4.f, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one mascot and one line. A routine still running could move the mascot
        // or play a state after the reset, so it is stopped first, and only then are position,
        // state and count put back.
        mascot->StopAllCoroutines(); // the last case's routine
        mascot->transform()->setPosition(Vector3::zero());
        mascot->Animator->Play("Idle");
        line->TriggerCount = 0;
        Step();

        c.play(place, line);
        // 24 frames at 60 a second are 0.4 s, 18 more make 0.7 s and the last 12 make 0.9 s.
        Step(24);
        EXPECT_TRUE(InState(c.stateAt04));
        // The walk moves 10/60 = 0.17 units a frame, so 0.2 allows for being one frame off. The
        // check at 0.7 s is tight because by then the mascot stands still.
        EXPECT_NEAR(MascotX(), c.xAt04, 0.2f);
        Step(18);
        EXPECT_TRUE(InState(c.stateAt07));
        EXPECT_NEAR(MascotX(), c.xAt07, 1e-4f);
        // No trigger at 0.7 s and exactly one at 0.9 s puts the line's start between the two,
        // around 0.8 s.
        EXPECT_EQ(line->TriggerCount, 0);
        Step(12);
        EXPECT_EQ(line->TriggerCount, 1);
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.All();
}

// First a slow walk is cut short by another cue, then the mascot is destroyed and both cues are
// played again.
TEST_F(MascotCues, ACueReplacesTheWalkAndACueWithoutAMascotDoesNothing) {
    auto* walk = place->AddComponent<MascotPointCue>();
    walk->Line = line;
    walk->Speed = 1.f;
    walk->Play();
    // Half a second at speed 1 brings the mascot to about 0.5, far from the place at 5, so it is
    // surely still walking when the prompt plays.
    Step(30);
    float stopped = MascotX();
    EXPECT_GT(stopped, 0.3f);

    auto* prompt = GameObject::Create("Prompt")->AddComponent<MascotPrompt>();
    prompt->Line = line;
    prompt->Play();
    Step(60);
    // Compared exactly: had the walk gone on for these 60 frames, x would have grown by about 1.
    EXPECT_EQ(MascotX(), stopped) << "the walk stopped where it stood";
    // This single trigger belongs to the prompt, as the walk would have needed some 5 s just to
    // arrive.
    EXPECT_EQ(line->TriggerCount, 1);

    engine::Object::DestroyImmediate(mascot->gameObject());
    // The instance must read as empty once the mascot is destroyed, since that is what the cues go
    // by. The count then stays at 1 although both are played.
    EXPECT_FALSE(MascotController::Instance);
    walk->Play();
    prompt->Play();
    Step(60);
    EXPECT_EQ(line->TriggerCount, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

// ---- the scene's UI helper ----

std::shared_ptr<engine::AnimatorController> HelperAnimations() {
    // One set of animations serves the start button and the screen, so it holds the states and
    // triggers used on either. It has no transitions, so a trigger stays set and can still be read
    // a frame later.
    auto c = std::make_shared<engine::AnimatorController>("Helper");
    c->AddState("Idle", 1.f, true);
    c->AddState(std::string(SceneUIHelper::StartButtonState), 1.f, true);
    c->AddState(std::string(SceneUIHelper::ScreenResetState), 1.f, true);
    c->AddParameter(std::string(SceneUIHelper::StartButtonTrigger), engine::AnimatorControllerParameterType::Trigger);
    for (auto name : {AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger})
        c->AddParameter(std::string(name), engine::AnimatorControllerParameterType::Trigger);
    return c;
}

class UIHelper : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene.Build({}, {});
        auto* startGo = ExerciseScene::Ui("Start", scene.canvas->transform(), {0, 0});
        startGo->AddComponent<engine::Animator>()->setRuntimeAnimatorController(HelperAnimations());
        startGo->AddComponent<engine::Button>();
        start = startGo->AddComponent<AnswerButton>();
        auto* go = GameObject::Create("Helper");
        // Kept inactive until the button, animator, panel and prefab are set, so that the helper
        // does not wake without them.
        go->SetActive(false);
        screenAnimator = go->AddComponent<engine::Animator>();
        screenAnimator->setRuntimeAnimatorController(HelperAnimations());
        helper = go->AddComponent<SceneUIHelper>();
        helper->StartButton = start;
        helper->Animator = screenAnimator;
        helper->Panel = GameObject::Create("Panel");
        helper->FrontPrefab = std::make_shared<engine::Prefab>("Front", [](GameObject&) {});
        go->SetActive(true);
        Step();
    }

    ExerciseScene scene;
    AnswerButton* start = nullptr;
    engine::Animator* screenAnimator = nullptr;
    SceneUIHelper* helper = nullptr;
};

// A later helper must neither take over the instance nor, when it is destroyed, clear an instance
// that is not itself.
TEST_F(UIHelper, TheFirstHelperStaysTheInstanceUntilItIsGone) {
    auto* second = GameObject::Create("Second")->AddComponent<SceneUIHelper>();
    EXPECT_EQ(SceneUIHelper::Instance.get(), helper);
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(SceneUIHelper::Instance.get(), helper);
    engine::Object::DestroyImmediate(helper->gameObject());
    EXPECT_FALSE(SceneUIHelper::Instance);
}

// In front means last among the root's children, so each call has to add at the end and return a
// new object.
TEST_F(UIHelper, EachBringToFrontPlacesANewObjectInFrontAndWithoutTheRootNothing) {
    GameObject* fxRoot = GameObject::Find(std::string(ExerciseNames::FxRootName));
    // With this child at index 0, the two new objects belong at 1 and 2, and the count comes to 3.
    GameObject::Create("Earlier", fxRoot->transform());
    GameObject* first = helper->BringToFront();
    GameObject* second = helper->BringToFront();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), fxRoot->transform());
    EXPECT_EQ(fxRoot->transform()->childCount(), 3);
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);

    engine::Object::DestroyImmediate(fxRoot);
    // With the root gone the call gives null and logs the error, so callers have to be ready for a
    // null result.
    EXPECT_EQ(helper->BringToFront(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SceneUIHelper::NoFxRootLog));
}

TEST_F(UIHelper, ThePanelIsHiddenBeforeItsClosedEventAndTheButtonStatesPlay) {
    bool hiddenAtEvent = false;
    // The listener records the panel's state at the moment of the event, as a check after
    // ClosePanel returns could not tell which came first.
    helper->PanelClosed.AddListener([&] { hiddenAtEvent = !helper->Panel->activeSelf(); });
    helper->ClosePanel();
    EXPECT_TRUE(hiddenAtEvent);

    // The start button's state blocks input for a second.
    helper->PlayButtonState();
    Step();
    EXPECT_TRUE(start->Animator->GetCurrentAnimatorStateInfo(0).IsName(SceneUIHelper::StartButtonState));
    EXPECT_FALSE(scene.eventSystem->enabled());
    // Together with the step before, this is 56 frames or 0.93 s, still inside the block. The ten
    // frames allowed next reach 1.1 s, so input has to come back close to the full second.
    Step(55);
    EXPECT_FALSE(scene.eventSystem->enabled());
    EXPECT_TRUE(StepUntil([&] { return scene.eventSystem->enabled(); }, 10));

    // Set by hand, so that the reset has a pressed state to clear.
    start->IsPressed = true;
    helper->ResetButton();
    Step();
    EXPECT_FALSE(start->IsPressed);
    EXPECT_TRUE(screenAnimator->GetCurrentAnimatorStateInfo(0).IsName(SceneUIHelper::ScreenResetState));
    // The reset also sets the start button's trigger, which can still be read here because no
    // transition uses it up.
    EXPECT_TRUE(start->Animator->GetBool(SceneUIHelper::StartButtonTrigger));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.All();
}

} // namespace
} // namespace lh::test
