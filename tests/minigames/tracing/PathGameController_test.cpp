// The stand-alone puzzle built in code: a set of a single-figure level and a board level of three
// groups, the pen, the clock with its star timer, the result panel under the win object and the
// overlay; loading, the end of a figure and of the level, moving between levels, the hint, the
// restart, the pause switch and custom-text mode.
#include "minigames/tracing/PathGameController.h"

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/NamedObjectFinder.h"
#include "minigames/tracing/OverlayPanel.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/StarRevealPanel.h"
#include "minigames/tracing/StarTimer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/LineRenderer.h"
#include "platform/text/StringUtil.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/BoardScene.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::InputDevice;
using engine::Vector3;
using lh::LevelEntry;
using lh::LevelSet;
using lh::PathGameController;
using lh::ProgressStore;
using lh::StarRevealPanel;
using lh::TraceGroup;
using lh::TraceShape;

const Color Red{1, 0, 0, 1};

// A figure: a TraceGroup with its win Animator and picture, its shapes' waypoints with colliders
// and the waypoint tag. Shape s of figure g is named "shape-g-s".
void BuildFigure(GameObject& root, int g, const std::vector<std::vector<Vector3>>& shapes,
                 const std::vector<int>& kinds) {
    // The picture and the animator are made before the group component, so they are there whenever
    // the group looks for them. The picture is recognised by its name, which therefore must be the
    // group's own constant.
    auto* picture = GameObject::CreateUI(std::string(TraceGroup::PictureChildName));
    picture->transform()->SetParent(root.transform(), false);
    picture->AddComponent<engine::Image>();
    lh::test::AnimatorWith(&root, {std::string(PathGameController::WinTrigger)});
    auto* group = root.AddComponent<TraceGroup>();
    // shapes and kinds run in parallel, so kinds needs an entry for every shape. In these tests 0
    // is a radial fill and 1 a linear one.
    for (size_t s = 0; s < shapes.size(); ++s) {
        lh::test::ShapeParts parts = lh::test::MakeShape("shape-" + std::to_string(g) + "-" + std::to_string(s),
                                                         root.transform(), shapes[s], kinds[s]);
        for (const engine::Ref<engine::Transform>& waypoint : parts.path->Waypoints) {
            waypoint->gameObject()->setTag(std::string(PathGameController::WaypointTag));
            waypoint->gameObject()->AddComponent<engine::CircleCollider2D>()->setRadius(0.3f);
        }
        group->Shapes.emplace_back(parts.shape);
    }
}

// A circle of radius 2 around (cx, 0), from below, the way a clockwise radial fill grows.
std::vector<Vector3> Circle(float cx) {
    // Bottom, left, top, right and a last point 0.5 to the right of the first. The round stays
    // open by that gap, so its start and its end are two separate waypoints.
    return {{cx, -2, 0}, {cx - 2, 0, 0}, {cx, 2, 0}, {cx + 2, 0, 0}, {cx + 0.5f, -1.94f, 0}};
}

// A test first makes the set, then chooses the level index, then builds the scene, and the first
// stepped frame starts the controller on what it finds. Start() does this in order; tests that
// need something changed in between call the steps themselves.
class Puzzle : public lh::test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Defined before MakeScene() tags the title, which the controller finds by this tag.
        engine::Tags::Define(std::string(PathGameController::TitleTag));
        camera->gameObject()->setTag(engine::Camera::MainCameraTag);
        camera->setAspect(2.f);
        audio->Clip5 = engine::AudioClip::Create("Star", 0.1f);
        icon = std::make_shared<engine::Sprite>();
    }

    // Level 0: one figure of a radial and a linear shape. Level 1: a board of three one-shape groups.
    static std::shared_ptr<engine::Prefab> FigurePrefab() {
        return std::make_shared<engine::Prefab>("Apple-1", [](GameObject& root) {
            // The circle reaches from x = -5 to -1 and the line stands at x = 3, so tracing one
            // never touches the waypoints of the other.
            BuildFigure(root, 0, {Circle(-3), {{3, -1, 0}, {3, 1, 0}}}, {0, 1});
        });
    }
    static std::shared_ptr<engine::Prefab> BoardLevelPrefab() {
        return std::make_shared<engine::Prefab>("Board-2", [](GameObject& root) {
            auto* builder = root.AddComponent<lh::LevelBuilder>();
            builder->Layout.clear();
            builder->Scale = 0.5f; // × aspect 2: the board keeps its size
            const char* names[3] = {"A-piece", "B-piece", "C-piece"};
            for (int g = 0; g < 3; ++g) {
                // The part of the name before the hyphen becomes the title, so this board's first
                // group is announced as A and the figure prefab as Apple.
                auto* go = GameObject::Create(names[g], root.transform());
                // The groups stand at x = 3g - 3, that is at -3, 0 and 3, each a single upward
                // line.
                BuildFigure(*go, g, {{{float(3 * g - 3), -1, 0}, {float(3 * g - 3), 1, 0}}}, {1});
                builder->Groups.emplace_back(go->GetComponent<TraceGroup>());
            }
        });
    }

    void MakeSet(bool unlockAll = false) {
        // The base's MakeSet is named in full because this class's own function of that name hides
        // it.
        set = TracingTest::MakeSet(std::string(LevelSet::TracingSetName), [&](LevelSet& s) {
            s.Title = "Fruits";
            s.StrictPath = false;
            s.UnlockAll = unlockAll;
            s.Levels = {Entry(FigurePrefab()), Entry(BoardLevelPrefab())};
            // Icon and voice clip are given to level 0 alone. The board level then shows what
            // happens without a sprite, and a count of Voice0 tells how often level 0 was loaded.
            s.Levels[0].Icon = icon;
            s.Levels[0].VoiceClip = engine::AudioClip::Create("Voice0", 0.1f);
        });
    }

    // The puzzle scene; the controller starts on the next frame.
    void MakeScene() {
        auto* timerObject = GameObject::CreateUI("Clock");
        timer = timerObject->AddComponent<lh::LevelTimer>();
        starTimer = GameObject::CreateUI("StarTimer")->AddComponent<lh::StarTimer>();
        timer->starTimer = starTimer;

        auto* overlayObject = GameObject::CreateUI("Overlay");
        lh::test::AnimatorWith(overlayObject, {std::string(lh::OverlayPanel::ShowParameter)});
        overlay = overlayObject->AddComponent<lh::OverlayPanel>();

        auto* go = GameObject::Create("Puzzle");
        // Inactive until every reference is set, so the controller wakes up with a complete scene.
        go->SetActive(false);
        controller = go->AddComponent<PathGameController>();
        controller->levelParent = GameObject::Create("Levels")->transform();
        auto* titles = GameObject::CreateUI("Titles");
        auto* title = GameObject::CreateUI("Title", titles->transform());
        title->setTag(std::string(PathGameController::TitleTag));
        titleText = title->AddComponent<engine::Text>();
        controller->titleHolder = titles->transform();
        controller->levelCounterText = GameObject::CreateUI("Counter")->AddComponent<engine::Text>();
        controller->subtitleText = GameObject::CreateUI("Subtitle")->AddComponent<engine::Text>();
        controller->levelPicture = GameObject::CreateUI("Picture")->AddComponent<engine::Image>();
        controller->hiddenInCustomMode = {GameObject::CreateUI("Next")->transform(),
                                          GameObject::CreateUI("Previous")->transform()};
        auto* marker = GameObject::Create("Marker");
        marker->transform()->setLocalScale({1.2f, 1.2f, 1.2f});
        marker->AddComponent<engine::MeshRenderer>();
        controller->pointerMarker = marker->transform();
        controller->trailParticles = GameObject::Create("Trail")->AddComponent<engine::ParticleSystem>();
        // The hand is not passed to the controller, which has to find it through this object name.
        // The overlay is not passed either.
        hand =
            GameObject::Create(std::string(PathGameController::FollowerObjectName))->AddComponent<lh::PathFollower>();
        auto* win = GameObject::CreateUI("WinObject");
        controller->winObject = win->transform();
        controller->timerDisplay = timerObject->transform();
        // The panel is a child of the win object, so it is visible only while that object is
        // active.
        controller->resultPanel = MakeResultPanel(win);
        controller->selectedPen = pen = MakePen(Red);
        go->SetActive(true);
    }

    StarRevealPanel* MakeResultPanel(GameObject* parent) {
        auto* go = GameObject::CreateUI("Result", parent->transform());
        // The star objects must exist under their expected names before the panel wakes, since the
        // tests read its star animators without ever assigning them.
        go->SetActive(false);
        lh::test::AnimatorWith(go, {std::string(StarRevealPanel::PlayParameter)});
        auto* stars = GameObject::CreateUI(std::string(StarRevealPanel::StarGroupName), go->transform());
        for (std::string_view name : StarRevealPanel::StarNames)
            lh::test::AnimatorWith(GameObject::CreateUI(std::string(name), stars->transform()),
                                   {std::string(StarRevealPanel::PlayParameter)});
        auto* panel = go->AddComponent<StarRevealPanel>();
        go->SetActive(true);
        return panel;
    }

    // Set and scene at `index`, started.
    void Start(int index = 0, bool unlockAll = false) {
        MakeSet(unlockAll);
        // Set before the first frame, because the controller reads the index when it starts.
        LevelEntry::CurrentIndex = index;
        MakeScene();
        Step();
    }

    // World positions, so a shape is traced where its board has put it after scaling.
    static std::vector<Vector3> WaypointsOf(const TraceShape* shape) {
        std::vector<Vector3> points;
        for (const auto& waypoint : shape->Path->Waypoints) points.push_back(waypoint->position());
        return points;
    }
    void TraceShapeAt(TraceGroup* group, int s) { Trace(WaypointsOf(group->Shapes[static_cast<size_t>(s)].get())); }
    TraceGroup* BoardGroup(int g) const { return controller->board->Groups[static_cast<size_t>(g)].get(); }
    bool Triggered(engine::Animator* animator, std::string_view parameter) const {
        // A missing animator counts as not triggered, so a check for true also proves that the
        // animator was found.
        return animator && animator->GetBool(parameter);
    }
    bool Won() const { return controller->winObject->gameObject()->activeSelf(); }
    bool Star1Revealed() const {
        return Triggered(controller->resultPanel->star1Animator.get(), StarRevealPanel::PlayParameter);
    }

    LevelSet* set = nullptr;
    PathGameController* controller = nullptr;
    lh::LevelTimer* timer = nullptr;
    lh::StarTimer* starTimer = nullptr;
    lh::OverlayPanel* overlay = nullptr;
    lh::PathFollower* hand = nullptr;
    lh::PenButton* pen = nullptr;
    engine::Text* titleText = nullptr;
    std::shared_ptr<engine::Sprite> icon;
};

TEST_F(Puzzle, TheFigureLevelLoadsWithItsTitlesPictureAndDemonstration) {
    Start(0);
    EXPECT_EQ(LevelSet::CurrentSetName, LevelSet::TracingSetName);
    ASSERT_TRUE(controller->currentGroup);
    EXPECT_FALSE(controller->board);
    EXPECT_EQ(controller->currentGroup->gameObject()->name(), "Apple-1");
    EXPECT_EQ(controller->currentGroup->transform()->parent(), controller->levelParent.get());
    // The counter text starts at one while the index remembered in the set starts at zero.
    EXPECT_EQ(controller->levelCounterText->text(), "1 / 2");
    EXPECT_EQ(set->LastLevelIndex, 0);
    EXPECT_EQ(titleText->text(), "Fruits: Apple");
    EXPECT_EQ(controller->subtitleText->text(), "Trace the fruits Apple.");
    EXPECT_EQ(controller->levelPicture->sprite, icon);
    EXPECT_TRUE(controller->levelPicture->enabled());
    EXPECT_EQ(controller->levelCounterText->color, Red);
    EXPECT_TRUE(pen->GetComponent<engine::Animator>()->GetBool(lh::PenButton::SelectedParameter));
    EXPECT_EQ(controller->demoFollower.get(), hand);
    EXPECT_FLOAT_EQ(controller->reducedMarkerScale.x, 1.f);
    EXPECT_TRUE(controller->inputEnabled);
    EXPECT_EQ(ClipCount("Voice0"), 1);
    EXPECT_TRUE(timer->running);
    // The demonstration of the first shape, half a second after the load.
    Step(27);
    EXPECT_FALSE(hand->moving);
    Step(4);
    EXPECT_TRUE(hand->moving);
    EXPECT_EQ(hand->path.get(), controller->currentGroup->Shapes[0]->Path.get());
}

TEST_F(Puzzle, TheBoardLevelLoadsItsFirstGroupAndNoPictureWithoutASprite) {
    Start(1);
    ASSERT_TRUE(controller->board);
    EXPECT_EQ(controller->currentGroup.get(), BoardGroup(0));
    EXPECT_EQ(controller->levelCounterText->text(), "2 / 2");
    EXPECT_EQ(set->LastLevelIndex, 1);
    // On a board the title comes from the current group's name, A-piece, and not from the level
    // prefab's.
    EXPECT_EQ(titleText->text(), "Fruits: A");
    EXPECT_FALSE(controller->levelPicture->enabled());
    EXPECT_FLOAT_EQ(controller->board->transform()->localScale().x, 1.f); // Scale 0.5 × aspect 2
}

TEST_F(Puzzle, TracingTheFigureWinsAndStoresTheLevel) {
    Start(0);
    TraceGroup* group = controller->currentGroup.get();
    TraceShapeAt(group, 0); // radial
    EXPECT_TRUE(group->Shapes[0]->Done);
    EXPECT_FALSE(Won());
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    TraceShapeAt(group, 1); // linear
    // The last shape ends the figure in the same call, and its sound is the win clip in place of
    // the shape clip: ShapeDone was heard once, for the first shape.
    EXPECT_TRUE(group->Done);
    EXPECT_TRUE(Won());
    EXPECT_EQ(ClipCount("Win"), 1);
    EXPECT_TRUE(log.Contains(PathGameController::WonMessage));
    EXPECT_TRUE(Triggered(group->Animator.get(), PathGameController::WinTrigger));
    EXPECT_TRUE(group->Picture->GetComponent<engine::Image>()->enabled()); // the flag is off
    // Stored: the stars of the winning frame, the next level open, the colours under group -1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ProgressStore::GetStarsKey(0, *set)), 3);
    EXPECT_EQ(set->Levels[0].Stars, 3);
    // The default of 1 means locked, so a 0 proves that the win really wrote the key and opened
    // the next level.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ProgressStore::GetLockKey(1, *set), 1), 0);
    EXPECT_FALSE(set->Levels[1].Locked);
    // Shape 1 is checked by its colour and shape 0 by the presence of its key, so both shapes of
    // the figure are known to be stored.
    EXPECT_EQ(ProgressStore::LoadColor(0, -1, 0, 1, *set), Red);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(ProgressStore::GetColorKey(0, -1, 0, 0, *set)));
    EXPECT_TRUE(controller->resultPanel->revealEnabled);
    EXPECT_TRUE(Star1Revealed());
    EXPECT_TRUE(controller->inputEnabled); // the done group leaves the pointer idle
}

TEST_F(Puzzle, AFinishedGroupHandsOverToTheNextAndTheLastWinsTheBoard) {
    Start(1);
    controller->hideGroupPicturesOnWin = true;
    // Three stars are given up to the par time, two up to twice the par and one after that. With a
    // par of 1 s, the 63 frames stepped below already take the clock past the first limit.
    set->Levels[1].ParSeconds = 1; // the board below takes between one and two seconds: two stars
    // Each group has one shape, so a single hint finishes group 0 and makes group 1 the current
    // one within the call.
    controller->SolveOneShape();   // the hint: no release reschedules the demonstration
    EXPECT_TRUE(BoardGroup(0)->Done);
    EXPECT_EQ(controller->currentGroup.get(), BoardGroup(1));
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    EXPECT_FALSE(Won());
    EXPECT_FALSE(BoardGroup(0)->Shapes[0]->Path->gameObject()->activeSelf()); // only the current one shows
    // Its demonstration a second after the hand-over.
    Step(55);
    // After 55 frames the hand must still rest and after 63 it must move, so the second is
    // bracketed just as the half second is after loading.
    EXPECT_FALSE(hand->moving);
    Step(8);
    EXPECT_TRUE(hand->moving);
    EXPECT_EQ(hand->path.get(), BoardGroup(1)->Shapes[0]->Path.get());

    TraceShapeAt(BoardGroup(1), 0);
    TraceShapeAt(BoardGroup(2), 0);
    EXPECT_TRUE(Won());
    for (int g = 0; g < 3; ++g) {
        EXPECT_TRUE(Triggered(BoardGroup(g)->Animator.get(), PathGameController::WinTrigger)) << g;
        EXPECT_FALSE(BoardGroup(g)->Picture->GetComponent<engine::Image>()->enabled()) << g;
        // Group 0 was solved by the hint and the others by hand, and they are stored alike in the
        // pen's colour. The keys carry the group's index here, where a single figure uses -1.
        EXPECT_EQ(ProgressStore::LoadColor(1, g, g, 0, *set), Red) << g;
    }
    EXPECT_EQ(starTimer->StarCount, 2);
    EXPECT_EQ(ProgressStore::GetStars(1, *set), 2);
    // Level 1 is the last of the two, so no lock entry may be written for a level 2 that does not
    // exist.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ProgressStore::GetLockKey(2, *set))); // the last level
    EXPECT_EQ(ClipCount("Win"), 1);
    EXPECT_EQ(controller->resultPanel->stars, 2);
}

TEST_F(Puzzle, AWorseReplayLowersTheStoredStars) {
    Start(0);
    // The better result is stored first. The slow run then overwrites it, so the store holds the
    // latest result and not the best one.
    ProgressStore::SetStars(0, 3, *set);
    set->Levels[0].ParSeconds = 1;
    Step(130); // past twice the par: one star
    TraceGroup* group = controller->currentGroup.get();
    TraceShapeAt(group, 0);
    TraceShapeAt(group, 1);
    EXPECT_EQ(ProgressStore::GetStars(0, *set), 1);
}

TEST_F(Puzzle, NextAndPreviousLevel) {
    struct Case {
        const char* name;
        int from;
        bool unlockAll;
        bool storedOpen; // level 1's stored lock is 0
        bool next;       // NextLevel, else PreviousLevel
        int to;
    };
    const Case cases[] = {
        {"next into a locked level", 0, false, false, true, 0},
        {"next into a locked level, all unlocked", 0, true, false, true, 1},
        {"next into an open level", 0, false, true, true, 1},
        {"next on the last level", 1, false, true, true, 1},
        {"previous at 0", 0, false, false, false, 0},
        {"previous from 1", 1, false, false, false, 0},
    };
    Start(0);
    for (const Case& c : cases) {
        set->UnlockAll = c.unlockAll;
        // The lock of level 1 may be left over from the case before. Without a stored value the
        // level counts as locked, which is the starting point of each case.
        engine::PlayerPrefs::DeleteKey(ProgressStore::GetLockKey(1, *set));
        if (c.storedOpen) ProgressStore::SetLocked(1, false, *set);
        LevelEntry::CurrentIndex = c.from;
        controller->LoadLevel();
        // The clock has to be above 0 before the move; only then does an elapsed time of 0
        // afterwards show that a level was loaded.
        Step(30);
        const int loadedBefore = ClipCount("Voice0");
        if (c.next) controller->NextLevel();
        else controller->PreviousLevel();
        // A refused move leaves the index as it was: into a locked level, past the last one or
        // before the first. There is no wrapping between levels.
        EXPECT_EQ(LevelEntry::CurrentIndex, c.to) << c.name;
        EXPECT_EQ(controller->board.get() != nullptr, c.to == 1) << c.name;
        const bool moved = c.from != c.to;
        // The voice belongs to level 0, so one more play is expected just for the move from 1 to
        // 0. A refused move adds none, which shows that the current level is not loaded again.
        EXPECT_EQ(ClipCount("Voice0") - loadedBefore, moved && c.to == 0 ? 1 : 0) << c.name;
        // A move starts the new level's clock from 0.
        EXPECT_EQ(timer->elapsed == 0.f, moved) << c.name;
    }
}

TEST_F(Puzzle, AnIndexPastTheSetLoadsLevelZeroWithAWarning) {
    Start(7);
    // The index itself is corrected to 0 and not merely ignored, so next, previous and the stored
    // results work with a valid level from here on.
    EXPECT_EQ(LevelEntry::CurrentIndex, 0);
    ASSERT_TRUE(controller->currentGroup);
    EXPECT_EQ(controller->currentGroup->gameObject()->name(), "Apple-1");
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, engine::StringUtil::Format(PathGameController::IndexOutsideWarning, 7, 2,
                                                                          LevelSet::TracingSetName)));
}

TEST_F(Puzzle, TheHintCompletesOneShapeInThePenColour) {
    Start(0);
    TraceGroup* group = controller->currentGroup.get();
    controller->SolveOneShape();
    EXPECT_TRUE(group->Shapes[0]->Done);
    EXPECT_EQ(group->Shapes[0]->FillImage->color, Red);
    EXPECT_FALSE(group->Done);
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    // The hint completes a shape without the pointer, so no shape may be left as the one being
    // traced.
    EXPECT_FALSE(controller->trace.currentShape);
    Step(55);
    EXPECT_FALSE(hand->moving);
    Step(8);
    EXPECT_EQ(hand->path.get(), group->Shapes[1]->Path.get());
    // The last shape has no line to draw in the fill mode: the figure ends at once.
    controller->SolveOneShape();
    EXPECT_TRUE(group->Done);
    EXPECT_TRUE(Won());
    // Nothing pending: nothing changes.
    controller->SolveOneShape();
    // Neither count moves on the third call. The figure's two shapes gave one ShapeDone and one
    // Win, because the finishing shape plays the win sound.
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    EXPECT_EQ(ClipCount("Win"), 1);
}

TEST_F(Puzzle, InTheFreeLineModeTheLastHintEndsTheFigureWithItsLineAnimation) {
    // The stored choice has to be there before the scene starts. Option 0 ends up as DrawMode 1,
    // the free line; the two numbers do not run alike.
    ProgressStore::SetDrawOption(0);
    MakeSet();
    // Set between MakeSet() and the scene, so the shapes already receive their lines when the
    // level is loaded. With a minimum distance of 0 no point of a line is dropped for being too
    // close.
    set->LinePrefab = std::make_shared<engine::Prefab>("Line", [](GameObject& root) {
        root.AddComponent<engine::LineRenderer>();
        root.AddComponent<lh::DrawnLine>()->minPointDistance = 0.f;
    });
    MakeScene();
    Step();
    ASSERT_EQ(set->DrawMode, 1);
    TraceGroup* group = controller->currentGroup.get();
    ASSERT_TRUE(group->Shapes[1]->Line);
    controller->SolveOneShape();
    controller->SolveOneShape();
    EXPECT_EQ(lh::GameHelpers::GetFirstColor(&group->Shapes[1]->Line->colorGradient()), Red);
    EXPECT_FALSE(group->Done);
    // The figure is done only after the line animation has run through, so frames are stepped
    // until then, with 120 as the limit.
    EXPECT_TRUE(StepUntil([&] { return group->Done; }, 120));
    EXPECT_TRUE(Won());
}

TEST_F(Puzzle, RestartAfterAWinStartsTheBoardOver) {
    Start(1);
    for (int g = 0; g < 3; ++g) TraceShapeAt(BoardGroup(g), 0);
    ASSERT_TRUE(Won());
    // The overlay is shown by hand and time is let pass, so the restart has something to hide and
    // a clock to set back.
    overlay->Show();
    Step(120);
    ASSERT_GT(timer->elapsed, 1.f);
    controller->RestartLevel();
    EXPECT_FALSE(Won());
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(controller->resultPanel->revealEnabled);
    EXPECT_FALSE(Star1Revealed());
    // Restart works on the groups already in the scene and does not replace them, so their done
    // flags and win triggers have to be cleared one by one, and group 0 becomes current again.
    for (int g = 0; g < 3; ++g) {
        EXPECT_FALSE(BoardGroup(g)->Done) << g;
        EXPECT_FALSE(BoardGroup(g)->Shapes[0]->Done) << g;
        EXPECT_FALSE(Triggered(BoardGroup(g)->Animator.get(), PathGameController::WinTrigger)) << g;
    }
    EXPECT_EQ(controller->currentGroup.get(), BoardGroup(0));
    EXPECT_EQ(timer->elapsed, 0.f);
    // The hand waits clearly longer after a restart than after a hand-over: it is still at rest
    // after 115 frames and moves by 123.
    Step(115);
    EXPECT_FALSE(hand->moving);
    Step(8);
    EXPECT_TRUE(hand->moving);
    EXPECT_EQ(hand->path.get(), BoardGroup(0)->Shapes[0]->Path.get());
    TraceShapeAt(BoardGroup(0), 0); // playable again
    EXPECT_TRUE(BoardGroup(0)->Done);
}

TEST_F(Puzzle, PauseStopsTheClockAndResumeLetsItCount) {
    Start(0);
    Step(10);
    controller->Pause();
    EXPECT_FALSE(controller->inputEnabled);
    // Read after the pause, so the equality below shows that twenty frames added nothing at all.
    const float paused = timer->elapsed;
    Step(20);
    EXPECT_EQ(timer->elapsed, paused);
    controller->Resume();
    EXPECT_TRUE(controller->inputEnabled);
    Step(20);
    EXPECT_GT(timer->elapsed, paused);
    // Without input a pause does nothing.
    controller->DisableInput();
    controller->Pause();
    EXPECT_FALSE(timer->paused);
}

TEST_F(Puzzle, APressShowsTheMarkerAndAReleaseClearsTheShapeAndDemonstratesLater) {
    Start(0);
    TraceGroup* group = controller->currentGroup.get();
    auto* marker = controller->pointerMarker->GetComponentInChildren<engine::Renderer>();
    const std::vector<Vector3> points = WaypointsOf(group->Shapes[0].get());
    // The pointer is placed before the button goes down, because the press picks the shape whose
    // waypoint lies under it in the next frame.
    PointAt(points[0]);
    InputDevice::PressMouseButton(0);
    Step();
    EXPECT_EQ(controller->trace.currentShape.get(), group->Shapes[0].get());
    EXPECT_TRUE(marker->enabled());
    EXPECT_TRUE(controller->trailParticles->emission.enabled);
    EXPECT_EQ(group->Shapes[0]->FillImage->color, Red);
    // Half way between the first two waypoints, about 1.4 from either and so outside their
    // colliders of 0.3. The shape is begun but its next waypoint is not reached when the button is
    // released.
    PointAt(points[1] * 0.5f + points[0] * 0.5f);
    Step();
    InputDevice::ReleaseMouseButton(0);
    Step();
    EXPECT_FALSE(controller->trace.currentShape);
    // Letting go loses the progress on the shape: it starts again from its first waypoint.
    EXPECT_EQ(group->Shapes[0]->NextWaypoint, 0);
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(controller->trailParticles->emission.enabled);
    Step(55);
    EXPECT_FALSE(hand->moving);
    Step(8);
    EXPECT_TRUE(hand->moving);
}

TEST_F(Puzzle, WinAndRestartGoOnWithoutOverlayResultPanelClockOrHand) {
    MakeSet();
    MakeScene();
    controller->resultPanel = nullptr;
    controller->winObject = nullptr;
    // Destroyed before the first frame, so the controller has to start, win and restart without
    // them.
    for (engine::Component* piece : std::initializer_list<engine::Component*>{overlay, timer, hand})
        engine::Object::DestroyImmediate(piece->gameObject());
    Step();
    // Starting without these pieces may log errors of its own. They are counted here, and the
    // final check asks that the win and the restart add none.
    const int errors = log.Count(engine::LogType::Error); // the scene's own
    TraceGroup* group = controller->currentGroup.get();
    ASSERT_TRUE(group);
    TraceShapeAt(group, 0);
    TraceShapeAt(group, 1);
    EXPECT_TRUE(group->Done);
    EXPECT_EQ(ClipCount("Win"), 1);
    // With no clock to take time off, the win still stores the full three stars.
    EXPECT_EQ(ProgressStore::GetStars(0, *set), 3);
    controller->RestartLevel();
    EXPECT_FALSE(group->Done);
    EXPECT_EQ(log.Count(engine::LogType::Error), errors);
}

TEST_F(Puzzle, WithoutASetOrItsLevelsNothingLoads) {
    // No set selected between wake-up and start, or the tracing set missing from the scene.
    for (bool emptyName : {true, false}) {
        log.Clear();
        if (!emptyName) LevelSet::Sets.clear();
        else MakeSet();
        MakeScene();
        // Waking up selects the tracing set, so the name has to be cleared after MakeScene() and
        // before the frame that runs Start.
        if (emptyName) LevelSet::CurrentSetName.clear();
        Step();
        EXPECT_FALSE(controller->currentGroup) << emptyName;
        EXPECT_EQ(engine::FindObjectOfType<TraceGroup>(), nullptr) << emptyName;
        const std::string error =
            emptyName ? std::string(PathGameController::NoSetError)
                      : engine::StringUtil::Format(PathGameController::MissingSetError, LevelSet::TracingSetName);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, error)) << emptyName;
        engine::Object::DestroyImmediate(controller->gameObject());
        // The controller and the set of this round are removed, so the next round starts with an
        // empty scene and its error cannot come from leftovers.
        if (set) engine::Object::DestroyImmediate(set->gameObject());
        set = nullptr;
    }
}

// A session object with a text switches the controller to custom mode. The ordinary set is still
// made and selected, which lets the tests check that nothing of it is shown or overwritten.
class CustomPuzzle : public Puzzle {
protected:
    // The typed text's pieces come from a set of the finder's; the custom prefab holds the builder.
    void StartCustom(const std::string& text) {
        auto pieces = std::make_shared<engine::Prefab>("CustomPieces", [](GameObject& root) {
            auto* pieceSet = root.AddComponent<LevelSet>();
            // The letters are matched by the start of the piece names, so A and B can be built and
            // other characters have no figure here.
            for (const char* name : {"A-piece", "B-piece"})
                pieceSet->Levels.push_back(Entry(std::make_shared<engine::Prefab>(name, [](GameObject& piece) {
                    BuildFigure(piece, 0, {{{0, -1, 0}, {0, 1, 0}}}, {1});
                })));
        });
        auto* finderObject = GameObject::Create("Finder");
        // Inactive until its prefabs are listed, so the finder wakes with them.
        finderObject->SetActive(false);
        finderObject->AddComponent<lh::NamedObjectFinder>()->Prefabs = {pieces};
        finderObject->SetActive(true);
        auto* session = GameObject::Create("Session")->AddComponent<lh::PathGameSession>();
        session->Text = text;
        MakeSet();
        LevelEntry::CurrentIndex = 0;
        MakeScene();
        // Set after the controller has woken but before its first frame, which is in time because
        // the level is built in Start.
        controller->customLevelPrefab = std::make_shared<engine::Prefab>(
            "Custom", [](GameObject& root) { root.AddComponent<lh::LevelBuilder>()->Layout.clear(); });
        Step();
    }
};

TEST_F(CustomPuzzle, ATypedTextBuildsItsBoardAndHidesTheLevelPieces) {
    StartCustom("AB");
    ASSERT_TRUE(controller->board);
    ASSERT_EQ(controller->board->Groups.size(), 2u);
    EXPECT_EQ(controller->currentGroup.get(), BoardGroup(0));
    // In custom mode the title is the letter alone, without the set's title in front.
    EXPECT_EQ(titleText->text(), "A");
    EXPECT_EQ(controller->subtitleText->text(), "Trace A.");
    EXPECT_FALSE(controller->levelCounterText->gameObject()->activeSelf());
    EXPECT_FALSE(controller->levelPicture->gameObject()->activeSelf());
    for (const auto& hidden : controller->hiddenInCustomMode) EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_FALSE(timer->running); // the clock is not started in this mode

    // A star count of 1 that must be ignored: with no clock in this mode the result panel always
    // reveals three stars.
    starTimer->StarCount = 1;
    TraceShapeAt(BoardGroup(0), 0);
    TraceShapeAt(BoardGroup(1), 0);
    EXPECT_TRUE(Won());
    // A custom board is no level of the set, so neither stars nor the next level's lock may be
    // stored.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ProgressStore::GetStarsKey(0, *set)));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ProgressStore::GetLockKey(1, *set)));
    Step(60);
    EXPECT_EQ(controller->resultPanel->stars, 3);
    EXPECT_TRUE(Triggered(controller->resultPanel->star3Animator.get(), StarRevealPanel::PlayParameter));
}

TEST_F(CustomPuzzle, DigitsBuildNoFigureAndThePointerIsIgnored) {
    // No piece exists for the digits or the space, so the board has no groups. Pointer, hint and
    // restart are then called in turn and each has to cope with there being no current group.
    StartCustom("12 3");
    EXPECT_FALSE(controller->currentGroup);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, PathGameController::NoGroupWarning));
    PointAt({0, 0, 0});
    InputDevice::PressMouseButton(0);
    Step(3);
    InputDevice::ReleaseMouseButton(0);
    Step();
    controller->SolveOneShape();
    controller->RestartLevel();
    EXPECT_FALSE(Won());
}

TEST_F(CustomPuzzle, ResumeLeavesTheClockStopped) {
    StartCustom("A");
    // Started by hand, since this mode does not start the clock. Pause then stops it, and Resume
    // gives back the input but not the clock, so paused stays true.
    timer->StartTimer();
    controller->Pause();
    controller->Resume();
    EXPECT_TRUE(timer->paused);
    EXPECT_TRUE(controller->inputEnabled);
    // Entering the mode once more has to stop a clock that is running and hide its display,
    // whatever state it was left in.
    controller->EnterSessionMode();
    EXPECT_FALSE(timer->running);
    EXPECT_FALSE(controller->timerDisplay->gameObject()->activeSelf());
}

} // namespace
