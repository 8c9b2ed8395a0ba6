// The line-drawing screens played by the virtual pointer: connect-the-dots (plain and with paint)
// and the connect-the-numbers board.
#include "exercises/ConnectDotsScreen.h"
#include "exercises/ItemBoardManager.h"
#include "platform/ui/AspectRatioFitter.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <optional>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// The item controller with the swatches' highlight and the state played when they leave.
std::shared_ptr<engine::AnimatorController> SwatchController() {
    // Built on the first call and shared by every later swatch, also across runtime resets, so
    // nothing should change it per test.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Swatch");
        c->AddState("Idle", 1.f, true);
        for (auto name : {ExerciseNames::ItemIntroState, ExerciseNames::AfterAnswerState})
            c->AddState(std::string(name), 0.5f);
        c->AddParameter(std::string(SwatchSelection::HighlightBool), engine::AnimatorControllerParameterType::Bool);
        return c;
    }();
    return controller;
}

// Swaps the controller that the scene's element came with for one that has the highlight
// parameter, which the selection tests read back. The element must already carry an Animator.
AnswerButton* Swatch(const std::string& name, engine::Transform* parent, Vector2 offset) {
    auto* swatch = ExerciseScene::Element<AnswerButton>(name, parent, offset);
    swatch->GetComponent<engine::Animator>()->setRuntimeAnimatorController(SwatchController());
    return swatch;
}

// Dots on a zigzag 200 apart, so a straight move between two dots passes over no other; screen,
// line parent and pictures all sit at the canvas centre, so a dot's local position is its offset
// from the centre.
Vector2 DotOffset(size_t i) { return {-300.f + 200.f * static_cast<float>(i), i % 2 ? 200.f : -200.f}; }

// Shared ground for the dot screens and, through a subclass, the item board. Build() makes the
// scene and the marker prefab, then DotsScreen() or Board() creates the screen on top of Root(),
// and Stroke() plays the pointer over its dots. Lines drawn by a screen end up under lineParent
// beside their template, where LineObjects() counts them. The DraggableItem events are static and
// outlive a scene, so they are cleared around each one.
class LineScreens : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A fresh scene; after a runtime reset, for the next row of a table.
    void Build() {
        scene = ExerciseScene{};
        pictures.clear();
        completedAt.reset();
        // Listeners of the scene before would otherwise still hear the new dots. This matters for
        // the table test, which rebuilds without passing through TearDown.
        ClearEvents();
        scene.Build({}, {});
        scene.fx->ExerciseCompleted.AddListener(engine::Action<>([this] { completedAt = engine::Time::time(); }));
        // Each build gets its own prefab, because ApplyMarkerFitter changes it and a shared one
        // would carry the fitter into the next test. With playOnAwake off, a playing marker is one
        // that the screen started.
        marker = std::make_shared<engine::Prefab>(
            "Marker", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>()->main.playOnAwake = false; });
    }
    void TearDown() override {
        // Cleared before the base class tears the engine down, so no listener is left pointing at
        // this test's screen.
        ClearEvents();
        EngineTest::TearDown();
    }
    static void ClearEvents() {
        DraggableItem::Pressed.Clear();
        DraggableItem::DraggedOver.Clear();
        DraggableItem::Released.Clear();
    }

    // The screen's object with its line parent and line template; the screen component is added
    // last, once everything below it woke.
    GameObject* Root(const std::string& name) {
        GameObject* root = ExerciseScene::Ui(name, scene.canvas->transform(), {0, 0}, {1920, 1080});
        // The image covers the whole 1920 x 1080 area and would otherwise take part in the
        // pointer's hits.
        root->GetComponent<engine::Image>()->raycastTarget = false;
        lineParent = GameObject::CreateUI("Lines", root->transform());
        // Together with After below, this puts the template in the middle at index 1. A clone
        // placed right above it gets index 2 with After still behind it, which a clone merely
        // appended at the end would not.
        GameObject::CreateUI("Before", lineParent->transform());
        auto* templ = GameObject::CreateUI("Line", lineParent->transform());
        lineTemplate = templ->AddComponent<engine::UILineRenderer>();
        lineTemplate->raycastTarget = false;
        GameObject::CreateUI("After", lineParent->transform());
        return root;
    }

    // Names count from 1, positions from DotOffset(0): dot 1 is at (-300, -200), dot 2 at (-100,
    // 200), dot 3 at (100, -200) and dot 4 at (300, 200). The DraggableItem is added last, when
    // its label, animator and button are already there.
    std::vector<DraggableItem*> Dots(engine::Transform* parent, size_t count, const std::string& prefix) {
        std::vector<DraggableItem*> dots;
        for (size_t i = 0; i < count; ++i) {
            GameObject* go = ExerciseScene::Ui(prefix + std::to_string(i + 1), parent, DotOffset(i), {100, 100});
            auto* label = GameObject::CreateUI("Label", go->transform())->AddComponent<engine::Text>();
            // The label lies on top of the dot, so pointer hits are left to the dot itself.
            label->raycastTarget = false;
            go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(ItemController());
            go->AddComponent<engine::Button>();
            dots.push_back(go->AddComponent<DraggableItem>());
        }
        return dots;
    }

    // Makes the dots first and then four small images at (0, 300). At 50 wide they stay clear of
    // the nearest dot, which is 100 wide around (-100, 200), so they do not get in the way of a
    // stroke.
    DotPicture* Picture(engine::Transform* parent, size_t dotCount, const std::string& name) {
        GameObject* go = GameObject::CreateUI(name, parent);
        auto* picture = go->AddComponent<DotPicture>();
        for (DraggableItem* dot : Dots(go->transform(), dotCount, name + "-dot")) picture->Dots.emplace_back(dot);
        // The list holds the addresses of the picture's own fields, so each pass creates an image
        // and stores it straight into its field.
        for (auto* image :
             {&picture->OutlineImage, &picture->ColorImage, &picture->FilledImage, &picture->PaintImage}) {
            auto* img =
                ExerciseScene::Ui(name + "-image", go->transform(), {0, 300}, {50, 50})->GetComponent<engine::Image>();
            img->raycastTarget = false;
            *image = img;
        }
        // Must come after the loop, which switched raycasts off for all four images; only the
        // paint surface is meant to be tapped.
        picture->PaintImage->raycastTarget = true;
        picture->PaintImage->gameObject()->AddComponent<engine::Button>();
        picture->NameClip = engine::AudioClip::Create(name + "-name", 1.f);
        return picture;
    }

    // Built as a prefab instance is: everything wakes in the order it was added, the screen last,
    // once its dots found their labels.
    template <class Screen> Screen* DotsScreen(std::vector<size_t> dotCounts, bool useLetters = false) {
        // Set inside the build lambda and valid once Instantiate below has run it.
        Screen* screen = nullptr;
        auto build = std::make_shared<engine::Prefab>("Build", [&](GameObject&) {
            GameObject* root = Root("DotsScreen");
            for (size_t p = 0; p < dotCounts.size(); ++p)
                pictures.push_back(Picture(root->transform(), dotCounts[p], "Picture" + std::to_string(p + 1)));
            celebration = GameObject::Create("Celebration")->AddComponent<engine::ParticleSystem>();
            celebration->main.playOnAwake = false;
            // Looping keeps the system playing once started, so isPlaying() can be read at any
            // later time as proof that a picture was connected.
            celebration->main.loop = true;
            // Runs before the screen component is added, so whatever a test hangs under the root
            // wakes ahead of the screen.
            configure(root);
            screen = root->AddComponent<Screen>();
            // The fields can still be filled after AddComponent, because the screen does not wake
            // until the build is over.
            screen->MarkerPrefab = marker;
            screen->EffectPrefab = scene.effect;
            screen->LinePrefab = lineTemplate;
            screen->LineParent = lineParent;
            screen->UseLetters = useLetters;
            screen->Celebration = celebration;
            // Comes last among the settings, so a test can add to or override what was assigned
            // above.
            configureScreen(screen);
        });
        engine::Instantiate(build);
        Step(2);
        return screen;
    }

    static Vector2 ScreenOf(const engine::Component* c) { return ExerciseScene::ScreenOf(c); }
    // One stroke: press on the first dot, move over the others a frame each, then release unless
    // the stroke is held.
    void Stroke(const std::vector<const engine::Component*>& path, bool release = true) {
        // The path needs at least one item. A path of just one is a plain press, as front() is
        // then the whole stroke.
        engine::PointerDriver::MoveTo(ScreenOf(path.front()));
        engine::PointerDriver::Press();
        Step();
        // Every further item takes two frames. A stroke over four dots is thus 1 frame for the
        // press, 6 for the moves and 1 for the release.
        for (size_t i = 1; i < path.size(); ++i) {
            // Half-way first, so the pointer leaves the item before it reaches the next.
            engine::PointerDriver::MoveTo((ScreenOf(path[i - 1]) + ScreenOf(path[i])) * 0.5f);
            Step();
            engine::PointerDriver::MoveTo(ScreenOf(path[i]));
            Step();
        }
        // The button stays down on the last item, so the caller can go on moving the pointer or
        // release it later.
        if (!release) return;
        engine::PointerDriver::Release();
        Step();
    }
    // Passing true counts inactive lines as well, so one that was only hidden instead of removed
    // still shows up. The template is subtracted.
    int LineObjects() const {
        return static_cast<int>(lineParent->GetComponentsInChildren<engine::UILineRenderer>(true).size()) - 1;
    }

    ExerciseScene scene;
    std::shared_ptr<engine::Prefab> marker;
    GameObject* lineParent = nullptr;
    engine::UILineRenderer* lineTemplate = nullptr;
    std::vector<DotPicture*> pictures;
    engine::ParticleSystem* celebration = nullptr;
    std::optional<float> completedAt;
    // Both hooks do nothing by default and are called from within DotsScreen(), so a test has to
    // set them before it builds the screen.
    std::function<void(GameObject*)> configure = [](GameObject*) {};
    std::function<void(ConnectDotsScreen*)> configureScreen = [](ConnectDotsScreen*) {};
};

// Lines join consecutive numbers only, and a stroke counts only from the dot reached last. In the
// row with three strokes, 1 to 2 gives the first line, the stroke from 1 to 3 gives nothing
// because 2 is now the start, and 2 to 3 gives the second. That makes 2 lines with 3 reached, and
// no celebration as dot 4 is still open.
TEST_F(LineScreens, StrokesOverFourDotsJoinThemOnlyInOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> strokes; // dot numbers; a leading negative number: held, no release
        size_t lines;
        int reached;
        bool connected;
    } cases[] = {
        {"press 2", {{2}}, 0, 1, false},
        {"press 1, drag over 2, 3, 4", {{1, 2, 3, 4}}, 3, 4, true},
        {"press 1, drag over 3", {{1, 3}}, 0, 1, false},
        {"press 1, over 2, release; the next stroke must start on 2", {{1, 2}, {1, 3}, {2, 3}}, 2, 3, false},
        {"press 3, drag over 2", {{3, 2}}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        Build();
        auto* screen = DotsScreen<ConnectDotsScreen>({4});
        const auto& dots = pictures[0]->Dots;
        // Dot 1 counts as reached before anything is drawn, so the number of lines is always one
        // less than the number reached in this table.
        ASSERT_EQ(screen->Reached(), 1);
        ASSERT_EQ(screen->Next(), 2);
        for (const auto& stroke : c.strokes) {
            std::vector<const engine::Component*> path;
            // The table uses the dots' numbers, which start at 1, while the list starts at 0.
            for (int n : stroke) path.push_back(dots[static_cast<size_t>(n - 1)].get());
            Stroke(path);
        }
        EXPECT_EQ(screen->Lines().size(), c.lines);
        EXPECT_EQ(screen->Reached(), c.reached);
        // Also holds for the finished picture: with 4 reached, Next() is 5, a number no dot has.
        EXPECT_EQ(screen->Next(), c.reached + 1);
        EXPECT_EQ(screen->CurrentLine(), nullptr) << "a release drops the unfinished line";
        EXPECT_EQ(LineObjects(), static_cast<int>(c.lines)) << "no line object is left over";
        EXPECT_EQ(celebration->isPlaying(), c.connected);
        // Each kept line runs from the dot it started on to the next one, in the dots' space.
        for (size_t i = 0; i < screen->Lines().size(); ++i) {
            engine::UILineRenderer* line = screen->Lines()[i].get();
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->Points.size(), 2u);
            EXPECT_EQ(line->Points[1], DotOffset(i));
            EXPECT_EQ(line->Points[0], DotOffset(i + 1));
            // New points alone do not prove that anything was drawn; the count shows that the line
            // was redrawn at least once.
            EXPECT_GT(line->redrawCount(), 0);
            EXPECT_EQ(line->transform()->parent(), lineParent->transform());
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
    }
}

TEST_F(LineScreens, TheDraggedLineFollowsThePointerFromTheDotAndDrawsAboveItsTemplate) {
    auto* screen = DotsScreen<ConnectDotsScreen>({4});
    DraggableItem* first = pictures[0]->Dots[0].get();
    // Only presses dot 1 and holds, which leaves a line in progress to be looked at.
    Stroke({first}, false);
    // This spot lies between dots 1 and 2 and over neither, so the line's end has to come from the
    // pointer and not from a dot.
    engine::PointerDriver::MoveTo(ExerciseScene::Centre + Vector2(-250, 120));
    Step();
    engine::UILineRenderer* line = screen->CurrentLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject()->name(), "Line(Clone)");
    EXPECT_EQ(line->transform()->GetSiblingIndex(), lineTemplate->transform()->GetSiblingIndex() + 1);
    EXPECT_EQ(line->Points[1], DotOffset(0));
    EXPECT_EQ(line->Points[0], Vector2(-250, 120));
    EXPECT_FALSE(screen->StartMarker()->isPlaying()) << "pressing dot 1 stops its marker";
    EXPECT_TRUE(screen->NextMarker()->isPlaying());
    EXPECT_EQ(screen->NextMarker()->transform()->position(), pictures[0]->Dots[1]->transform()->position());
    // The points went into the clone. Had they been written to the template, later clones would
    // start out with them.
    EXPECT_TRUE(lineTemplate->Points.empty()) << "the template stays as it was";
}

// The letter is only what the label shows: the dot at index 2 reads c but keeps Number 3.
TEST_F(LineScreens, LettersLabelTheDotsWhileTheirNumbersStayOneToFour) {
    DotsScreen<ConnectDotsScreen>({4}, true);
    const char* letters[] = {"a", "b", "c", "d"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pictures[0]->Dots[i]->Number, static_cast<int>(i) + 1);
        EXPECT_EQ(pictures[0]->Dots[i]->Label->text(), letters[i]);
    }
}

TEST_F(LineScreens, AConnectedPictureIsRevealedThenTheNextIsSetUpAndTheLastCompletes) {
    auto* screen = DotsScreen<ConnectDotsScreen>({2, 3});
    Stroke({pictures[0]->Dots[0].get(), pictures[0]->Dots[1].get()});
    const float connectedAt = engine::Time::time();
    // The reveal (0.5 + 0.5 + 0.5 + 1.5 + 3.0), the fade and 2.0 s later the second picture.
    StepUntil([&] { return screen->CurrentPicture.get() == pictures[1]; }, 1000);
    // The reveal adds up to 6.0 s and the pause adds 2.0 s, which gives 8.0 s. The fade therefore
    // has no room of its own beyond the tolerance.
    EXPECT_NEAR(engine::Time::time() - connectedAt, 8.f, 0.05f);
    EXPECT_TRUE(pictures[1]->gameObject()->activeSelf());
    EXPECT_EQ(screen->Reached(), 1);
    EXPECT_EQ(pictures[1]->Dots[2]->Label->text(), "3");
    EXPECT_FALSE(completedAt);

    const auto& dots = pictures[1]->Dots;
    Stroke({dots[0].get(), dots[1].get(), dots[2].get()});
    const float lastAt = engine::Time::time();
    StepUntil([&] { return completedAt.has_value(); }, 1000);
    ASSERT_TRUE(completedAt);
    // The last picture takes only the 6.0 s of its reveal; the 2.0 s before a next picture do not
    // apply.
    EXPECT_NEAR(*completedAt - lastAt, 6.f, 0.05f);
    EXPECT_TRUE(screen->Pictures.empty());
}

TEST_F(LineScreens, TheMarkerPrefabCarriesOneFitterOutsideTheWideLayout) {
    // Set before the screen is built, because the layout is already looked at while the screen
    // starts up.
    scene.fx->IsWideScreen = false;
    auto* screen = DotsScreen<ConnectDotsScreen>({3});
    // Two more calls must not stack up fitters. The check counts with GetComponents, as
    // GetComponent would hide a second one.
    screen->ApplyMarkerFitter();
    screen->ApplyMarkerFitter();
    GameObject* made = engine::Instantiate(marker);
    ASSERT_NE(made, nullptr);
    auto fitters = made->GetComponents<engine::AspectRatioFitter>();
    ASSERT_EQ(fitters.size(), 1u);
    EXPECT_EQ(fitters[0]->aspectMode, engine::AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_FLOAT_EQ(fitters[0]->aspectRatio, ConnectDotsScreen::MarkerAspectRatio);
    EXPECT_EQ(screen->NextMarker()->GetComponents<engine::AspectRatioFitter>().size(), 1u);
}

TEST_F(LineScreens, TheWideLayoutLeavesTheMarkerPrefabAlone) {
    scene.fx->IsWideScreen = true;
    DotsScreen<ConnectDotsScreen>({3});
    // A fresh instance shows the state of the prefab itself, whatever the screen did to its own
    // markers.
    EXPECT_EQ(engine::Instantiate(marker)->GetComponent<engine::AspectRatioFitter>(), nullptr);
}

// ---- the paint screen ----

TEST_F(LineScreens, ThePaintScreenAlternatesLabelsAndCompletesAfterTheLastPaintTap) {
    std::vector<AnswerButton*> swatches;
    // Captures the local list by reference, which is fine as the hook runs inside the DotsScreen()
    // call of this same test.
    configure = [&](GameObject* root) {
        for (int i = 0; i < 2; ++i)
            swatches.push_back(Swatch("Swatch" + std::to_string(i), root->transform(), {-100.f + 200.f * i, -400}));
        // Only the second swatch gets a green picture. The paint image turning green later shows
        // that the colour came from the chosen swatch's Picture.
        auto* colour = ExerciseScene::Ui("Colour", swatches[1]->transform(), {0, 0}, {50, 50});
        colour->GetComponent<engine::Image>()->color = engine::Color(0, 1, 0, 1);
        colour->GetComponent<engine::Image>()->raycastTarget = false;
        swatches[1]->Picture = colour->GetComponent<engine::Image>();
    };
    configureScreen = [&](ConnectDotsScreen* s) {
        // The cast holds because this test builds no other kind of screen than
        // ConnectAndPaintScreen.
        auto* screen = static_cast<ConnectAndPaintScreen*>(s);
        for (AnswerButton* swatch : swatches) screen->Swatches.emplace_back(swatch);
        screen->Effects = GameObject::Create("Effects")->AddComponent<FeedbackEffects>();
    };
    // With UseLetters false the first picture shows letters and the second numbers, so the setting
    // is flipped before the first picture already.
    auto* screen = DotsScreen<ConnectAndPaintScreen>({2, 2}, false);
    EXPECT_EQ(pictures[0]->Dots[0]->Label->text(), "a") << "the first picture uses the opposite of the scene";
    // Locked by hand, so that the wait in paint() ends only when the screen itself opens the
    // swatches.
    for (AnswerButton* swatch : swatches) swatch->SetInteractable(false);

    // Plays one whole picture: connect its two dots, wait for the swatches, choose the second one
    // and paint. A failed assertion in here leaves just this lambda, and the test goes on after
    // the call.
    auto paint = [&](DotPicture* picture) {
        Stroke({picture->Dots[0].get(), picture->Dots[1].get()});
        // Swatches and the paint surface open after the reveal and the paint intro.
        ASSERT_TRUE(StepUntil([&] { return swatches[1]->IsInteractable(); }, 1000));
        engine::Button* paintButton = screen->PaintButton.get();
        ASSERT_NE(paintButton, nullptr);
        EXPECT_TRUE(paintButton->interactable());
        // Tapping without a choice can be tried only while nothing is selected, as on the first
        // picture. It must neither paint nor use up the button.
        if (!screen->SelectedSwatch()) {
            const engine::Color before = picture->PaintImage->color;
            paintButton->Press();
            EXPECT_EQ(picture->PaintImage->color, before) << "a tap with no swatch chosen does nothing";
            EXPECT_TRUE(paintButton->interactable());
        }
        swatches[1]->Button->Press();
        EXPECT_EQ(screen->SelectedSwatch(), swatches[1]);
        EXPECT_FALSE(swatches[1]->IsInteractable()) << "the chosen swatch locks";
        EXPECT_TRUE(SwatchSelection::IsHighlighted(*swatches[1]));
        paintButton->Press();
        EXPECT_EQ(picture->PaintImage->color, engine::Color(0, 1, 0, 1));
        // One successful tap finishes the picture, so the button locks and cannot paint a second
        // time.
        EXPECT_FALSE(paintButton->interactable());
    };
    paint(pictures[0]);
    StepUntil([&] { return screen->CurrentPicture.get() == pictures[1]; }, 1000);
    EXPECT_EQ(pictures[1]->Dots[0]->Label->text(), "1") << "the second picture uses numbers";
    EXPECT_FALSE(SwatchSelection::IsHighlighted(*swatches[1])) << "highlights clear between pictures";
    EXPECT_FALSE(completedAt);

    paint(pictures[1]);
    // No frame passes between the paint tap at the end of paint() and this reading, so the 6.5 s
    // below count from the tap itself.
    const float tapAt = engine::Time::time();
    StepUntil([&] { return completedAt.has_value(); }, 1000);
    ASSERT_TRUE(completedAt);
    EXPECT_NEAR(*completedAt - tapAt, 6.5f, 0.05f);
}

TEST_F(LineScreens, ChoosingAnotherSwatchOpensThePreviousOneAgain) {
    std::vector<AnswerButton*> swatches;
    for (int i = 0; i < 2; ++i)
        swatches.push_back(Swatch("Swatch" + std::to_string(i), scene.canvas->transform(), {0, 0}));
    auto cue = engine::AudioClip::Create("cue", 0.2f);
    scene.sound->CueClip = cue;
    // The selection is used by itself here, with no paint screen around it, so locking and
    // highlighting are shown to be its own work.
    SwatchSelection selection;
    selection.Select(swatches[0]);
    selection.Select(swatches[1]);
    EXPECT_TRUE(swatches[0]->IsInteractable());
    EXPECT_FALSE(SwatchSelection::IsHighlighted(*swatches[0]));
    EXPECT_FALSE(swatches[1]->IsInteractable());
    EXPECT_TRUE(SwatchSelection::IsHighlighted(*swatches[1]));
    EXPECT_EQ(selection.Selected(), swatches[1]);
    // A null choice is ignored rather than treated as clearing, so the second swatch stays
    // selected.
    selection.Select(nullptr);
    EXPECT_EQ(selection.Selected(), swatches[1]);
}

// ---- the item board ----

class ItemBoard : public LineScreens {
protected:
    // Builds the board on the same root, dots and line template as the dot screens, so Stroke()
    // and LineObjects() work on it unchanged. The board component is added after everything it
    // refers to and gets its fields before it wakes.
    ItemBoardManager* Board(size_t itemCount) {
        ItemBoardManager* board = nullptr;
        auto build = std::make_shared<engine::Prefab>("Build", [&](GameObject&) {
            GameObject* root = Root("Board");
            items = Dots(root->transform(), itemCount, "Item");
            decoy = Dots(root->transform(), 1, "Decoy").front();
            // Dots() puts the first dot of any group at (-300, -200), which is where Item1 already
            // sits, so the decoy is moved out of its way.
            static_cast<engine::RectTransform*>(decoy->transform())->setAnchoredPosition({0, -400});
            // The parts are named with the manager's own path constants, so the board and
            // PartShown() look up the same children.
            hints = GameObject::Create("Hints", root->transform());
            for (auto path :
                 {ItemBoardManager::DragHintAPath, ItemBoardManager::DragHintBPath, ItemBoardManager::IdleHintPath})
                GameObject::Create(std::string(path), hints->transform());
            status = GameObject::Create("Status", root->transform());
            for (auto path : {ItemBoardManager::DonePartPath, ItemBoardManager::PlayPartPath})
                GameObject::Create(std::string(path), status->transform());
            auto* character = GameObject::Create("Character");
            character->AddComponent<engine::Animator>()->setRuntimeAnimatorController(ItemController());
            auto* hand = GameObject::Create("Hand", character->transform());
            overlay = ExerciseScene::Ui("Overlay", scene.canvas->transform(), {0, 0}, {10, 10})
                          ->GetComponent<engine::Image>();
            overlay->raycastTarget = false;
            // Fully transparent at the start; the completion test expects it to be so again at the
            // end.
            overlay->color = engine::Color(0, 0, 0, 0);
            celebration = GameObject::Create("Celebration")->AddComponent<engine::ParticleSystem>();
            celebration->main.playOnAwake = false;
            board = root->AddComponent<ItemBoardManager>();
            for (DraggableItem* item : items) board->Items.emplace_back(item);
            board->Decoys.emplace_back(decoy);
            board->ConnectEffectPrefab = scene.effect;
            board->MarkerPrefab = marker;
            board->HintPanel = hints;
            board->StatusPanel = status;
            board->LinePrefab = lineTemplate;
            board->LineParent = lineParent;
            board->CharacterRoot = hand->transform();
            board->Overlay = overlay;
            board->Celebration = celebration;
            board->CompletionClip = engine::AudioClip::Create("fanfare", 2.f);
        });
        engine::Instantiate(build);
        Step(2);
        return board;
    }
    // Reads the part's own switch and not that of the panel above it. The path must exist, since
    // the result of Find is used directly.
    bool PartShown(GameObject* panel, std::string_view path) const {
        return panel->transform()->Find(path)->gameObject()->activeSelf();
    }

    std::vector<DraggableItem*> items;
    // Belongs to Decoys and not to Items, so it can be dragged but never closes a segment.
    DraggableItem* decoy = nullptr;
    GameObject* hints = nullptr;
    GameObject* status = nullptr;
    engine::Image* overlay = nullptr;
};

TEST_F(ItemBoard, OneStrokeOverEveryNumberJoinsThemAndCompletesAfterTheCelebration) {
    ItemBoardManager* board = Board(3);
    // Nothing is joined yet: a stroke has to start on 1 and its first goal is 2.
    EXPECT_EQ(board->NextNumber(), 1);
    EXPECT_EQ(board->TargetNumber(), 2);
    EXPECT_EQ(items[2]->Label->text(), "3");
    EXPECT_FALSE(PartShown(hints, ItemBoardManager::DragHintAPath));

    // Three items in one stroke give two lines. The pointer is still held afterwards, so the board
    // has to finish on reaching the last number and not on the release.
    Stroke({items[0], items[1], items[2]}, false);
    const float lastAt = engine::Time::time();
    ASSERT_EQ(board->Lines().size(), 2u);
    // The second segment starts where the first ended: from item 2 at (-100, 200) to item 3 at
    // (100, -200).
    EXPECT_EQ(board->Lines()[1]->Points[1], DotOffset(1));
    EXPECT_EQ(board->Lines()[1]->Points[0], DotOffset(2));
    EXPECT_EQ(board->CurrentLine(), nullptr);
    EXPECT_TRUE(PartShown(status, ItemBoardManager::DonePartPath));
    EXPECT_FALSE(PartShown(status, ItemBoardManager::PlayPartPath));
    EXPECT_FALSE(items[0]->enabled());
    EXPECT_TRUE(decoy->Animated) << "decoys share the drag feedback";

    StepUntil([&] { return completedAt.has_value(); }, 1000);
    ASSERT_TRUE(completedAt);
    EXPECT_NEAR(*completedAt - lastAt, 6.6f, 0.05f);
    // The overlay may be faded in during the ending, but it must not be left covering the screen.
    EXPECT_NEAR(overlay->color.a, 0.f, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

TEST_F(ItemBoard, AReleaseBeforeTheNextNumberDropsTheSegmentAndOnlyTheReachedItemStartsAgain) {
    ItemBoardManager* board = Board(3);
    Stroke({items[0]}, false);
    EXPECT_NE(board->CurrentLine(), nullptr);
    EXPECT_TRUE(PartShown(hints, ItemBoardManager::DragHintBPath));
    EXPECT_FALSE(PartShown(hints, ItemBoardManager::IdleHintPath));
    // Released while still on item 1, so the segment never met its target. The two steps let its
    // object go before lines are counted.
    engine::PointerDriver::Release();
    Step(2);
    EXPECT_EQ(board->CurrentLine(), nullptr);
    EXPECT_EQ(LineObjects(), 0);
    EXPECT_FALSE(PartShown(hints, ItemBoardManager::DragHintAPath));
    EXPECT_TRUE(PartShown(hints, ItemBoardManager::IdleHintPath));

    // These strokes all leave the board at start 1 and target 2, so the plain stroke from 1 to 2
    // at the end still works and moves the start on to 2.
    Stroke({items[1], items[2]});
    EXPECT_TRUE(board->Lines().empty()) << "2 cannot start, and 3 is not the target";
    Stroke({items[0], items[2]});
    EXPECT_TRUE(board->Lines().empty()) << "passing over 3 while the target is 2 does nothing";
    Stroke({decoy, items[1]});
    EXPECT_TRUE(board->Lines().empty()) << "a drag from a decoy has no segment to close";
    Stroke({items[0], items[1]});
    EXPECT_EQ(board->Lines().size(), 1u);
    EXPECT_EQ(board->NextNumber(), 2);
    EXPECT_FALSE(completedAt);
}

// The smallest board that can be joined: the marker begins on item 2, and after the single
// connection there is no further number for it to move to.
TEST_F(ItemBoard, TwoItemsCompleteWithOneConnection) {
    ItemBoardManager* board = Board(2);
    EXPECT_EQ(board->NextMarker()->transform()->position(), items[1]->transform()->position());
    Stroke({items[0], items[1]});
    EXPECT_FALSE(board->NextMarker()->isPlaying()) << "no third number to mark";
    StepUntil([&] { return completedAt.has_value(); }, 1000);
    EXPECT_TRUE(completedAt);
    EXPECT_EQ(board->Lines().size(), 1u);
}

TEST_F(ItemBoard, ADisabledBoardHearsNoItems) {
    ItemBoardManager* board = Board(3);
    // The item events are static and reach every listener, so a disabled board has to stop
    // listening. It is switched off after Board() has stepped twice, when it was already running.
    board->setEnabled(false);
    Stroke({items[0], items[1]});
    EXPECT_TRUE(board->Lines().empty());
    EXPECT_EQ(LineObjects(), 0);
}

} // namespace
} // namespace lh::test
