// The line-pairing screen played by taps of the virtual pointer.
#include "exercises/LinePairScreen.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <optional>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// Taps go through the virtual pointer to a screen made of a left column of sources and a right
// column of targets. SetUp prepares only the shared scene; a test then calls Screen() with its
// names, which fills sources, targets, board and screen, so Tap() and LineObjects() have nothing
// to work on before that. Build() may run again after a runtime reset, which lets one test walk a
// table of cases.
class LinePair : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    void Build() {
        scene = ExerciseScene{};
        // These are plain pointers into the previous scene, so they go before Screen() appends the
        // new buttons; otherwise sources[0] would still be the old one.
        sources.clear();
        targets.clear();
        completedAt.reset();
        scene.Build({}, {});
        scene.fx->ExerciseCompleted.AddListener(engine::Action<>([this] { completedAt = engine::Time::time(); }));
    }

    // Sources on the left, targets on the right; the screen wakes last, once its buttons have.
    LinePairScreen* Screen(const std::vector<std::string>& sourceNames, const std::vector<std::string>& targetNames) {
        // The lambda captures the name lists and locals by reference and must run before Screen()
        // returns, which the Instantiate call below sees to.
        auto build = std::make_shared<engine::Prefab>("Build", [&](GameObject&) {
            engine::Transform* canvas = scene.canvas->transform();
            GameObject* lines = GameObject::CreateUI("Lines", canvas);
            lineTemplate = GameObject::CreateUI("Line", lines->transform())->AddComponent<engine::UILineRenderer>();
            // A line lies across the buttons it joins, so it must not catch the pointer in their
            // place.
            lineTemplate->raycastTarget = false;
            board = GameObject::Create("Board");
            // Starts hidden so that a test finding it active knows the screen turned it on.
            board->SetActive(false);
            // Each column is a group of its own, as the screen's scenes lay them out.
            auto* left = ExerciseScene::Ui("Left", canvas, {-400, 0}, {200, 800});
            auto* right = ExerciseScene::Ui("Right", canvas, {400, 0}, {200, 800});
            for (auto* column : {left, right}) column->GetComponent<engine::Image>()->raycastTarget = false;
            for (size_t i = 0; i < sourceNames.size(); ++i)
                sources.push_back(Element(sourceNames[i], left->transform(), Row(i)));
            for (size_t i = 0; i < targetNames.size(); ++i)
                targets.push_back(Element(targetNames[i], right->transform(), Row(i)));
            screen = GameObject::Create("Screen")->AddComponent<LinePairScreen>();
            // Elements and slots are appended together, so an index means the same pair in both
            // lists.
            for (AnswerButton* s : sources) {
                screen->Sources.emplace_back(s);
                screen->SourceSlots.emplace_back(Slot(s));
            }
            for (AnswerButton* t : targets) {
                screen->Targets.emplace_back(t);
                screen->TargetSlots.emplace_back(Slot(t));
            }
            screen->DrawArea = static_cast<engine::RectTransform*>(canvas);
            screen->Board = board;
            screen->LinePrefab = lineTemplate;
            screen->EffectPrefab = scene.effect;
        });
        engine::Instantiate(build);
        Step();
        // front() needs at least one source name. With one source and one target the wait below is
        // 0.5 + 0.1 + 0.5 + 0.1 = 1.2 s.
        EXPECT_FALSE(sources.front()->IsInteractable()) << "locked through the intro";
        // The intro: 0.5 s, 0.1 s per source, 0.5 s, 0.1 s per target, then the sources open.
        StepUntil([&] { return sources.front()->IsInteractable(); });
        return screen;
    }
    // Rows run downwards from 200 in steps of 150: row 0 at 200, row 1 at 50, row 2 at -100.
    static Vector2 Row(size_t i) { return {0.f, 200.f - 150.f * static_cast<float>(i)}; }
    // The slot shares its element's parent, so the anchored position can be copied without
    // conversion.
    static engine::Transform* Slot(const AnswerButton* element) {
        auto* slot = GameObject::CreateUI(element->gameObject()->name() + "Slot", element->transform()->parent());
        static_cast<engine::RectTransform*>(slot->transform())
            ->setAnchoredPosition(static_cast<engine::RectTransform*>(element->transform())->anchoredPosition());
        return slot->transform();
    }
    static AnswerButton* Element(const std::string& name, engine::Transform* parent, Vector2 offset) {
        auto* button = ExerciseScene::Element<AnswerButton>(name, parent, offset);
        button->PlayVoiceOnClick = false; // what a tap says is the screen's
        button->VoiceClip = engine::AudioClip::Create(name + "-voice", 0.4f);
        return button;
    }
    void Tap(const AnswerButton* button) { engine::PointerDriver::Click(ExerciseScene::ScreenOf(button)); }
    // The template lives under the same parent as its clones and is taken off the count, so 0
    // means that no drawn line is left.
    int LineObjects() const {
        return static_cast<int>(
                   lineTemplate->transform()->parent()->GetComponentsInChildren<engine::UILineRenderer>().size()) -
               1;
    }

    ExerciseScene scene;
    LinePairScreen* screen = nullptr;
    engine::UILineRenderer* lineTemplate = nullptr;
    GameObject* board = nullptr;
    std::vector<AnswerButton*> sources;
    std::vector<AnswerButton*> targets;
    // Empty until ExerciseCompleted fires, then the engine time of that moment, so tests can check
    // both whether and how late it came.
    std::optional<float> completedAt;
};

// The rows pin down the direction and the case of the match: AppleTree contains Apple and pairs,
// App does not contain Apple, and apple differs in its first letter.
TEST_F(LinePair, ASourceMatchesATargetWhoseNameItContains) {
    struct Case {
        const char* source;
        const char* target;
        bool right;
    } cases[] = {
        {"Apple", "Apple", true},
        {"AppleTree", "Apple", true},
        {"App", "Apple", false},
        {"apple", "Apple", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.target);
        // SetUp has already built a scene, so even the first row resets the runtime before Build()
        // creates new objects in it.
        engine::Runtime::Reset();
        Build();
        Screen({c.source}, {c.target});
        EXPECT_TRUE(board->activeSelf());
        Tap(sources[0]);
        // An assertion rather than an expectation, because the checks below dereference the line.
        ASSERT_NE(screen->CurrentLine, nullptr);
        EXPECT_EQ(screen->PickedSource.get(), sources[0]);
        EXPECT_FALSE(sources[0]->IsInteractable());
        EXPECT_EQ(screen->CurrentLine->transform()->GetSiblingIndex(),
                  lineTemplate->transform()->GetSiblingIndex() + 1);
        // Point 1 where the tap was, point 0 on the pointer.
        EXPECT_EQ(screen->CurrentLine->Points[1], ExerciseScene::ItemOffset(0));
        // An offset from the screen centre comes back unchanged as a point of the line, since the
        // drawing area is the canvas itself.
        engine::PointerDriver::Hover(ExerciseScene::Centre + Vector2(10, 20));
        EXPECT_EQ(screen->CurrentLine->Points[0], Vector2(10, 20));

        // Keeps hold of the line, because CurrentLine is null after the target tap whether or not
        // the pair was right.
        engine::Ref<engine::UILineRenderer> line = screen->CurrentLine;
        Tap(targets[0]);
        EXPECT_EQ(screen->CurrentLine, nullptr);
        EXPECT_TRUE(scene.sound->VoiceSource()->isPlaying()) << "the target speaks";
        if (c.right) {
            EXPECT_EQ(LineObjects(), 1) << "the pair stays joined";
            ASSERT_TRUE(line);
            EXPECT_EQ(line->Points[0], ExerciseScene::PieceOffset(0)) << "on the target, in the drawing area";
            EXPECT_TRUE(screen->Targets.empty());
            EXPECT_FALSE(targets[0]->IsInteractable());
            EXPECT_EQ(screen->PickedSource, nullptr);
            // The only target is gone now, so the 2 s to completion count from this tap.
            const float pairedAt = engine::Time::time();
            StepUntil([&] { return completedAt.has_value(); });
            ASSERT_TRUE(completedAt);
            EXPECT_NEAR(*completedAt - pairedAt, 2.f, 0.05f);
        } else {
            // Gives the dropped line's object time to disappear before it is counted.
            Step(2);
            EXPECT_EQ(LineObjects(), 0);
            EXPECT_EQ(screen->Targets.size(), 1u);
            EXPECT_EQ(screen->PickedSource.get(), sources[0]) << "the source stays picked";
            Step(30);
            EXPECT_TRUE(sources[0]->IsInteractable()) << "the wrong routine opens the source again";
            EXPECT_FALSE(completedAt);
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
    }
}

TEST_F(LinePair, AfterAWrongPairATargetTapDoesNothingUntilASourceIsTapped) {
    Screen({"Cat", "Dog"}, {"Dog", "Cat"});
    Tap(sources[0]);
    Tap(targets[0]); // Cat does not hold Dog
    Step(40);        // past the wrong routine and its lock
    // Silences the voice of the wrong pair, so that a playing source after the next tap could only
    // come from that tap.
    scene.sound->VoiceSource()->Stop();
    Tap(targets[1]);
    EXPECT_FALSE(scene.sound->VoiceSource()->isPlaying()) << "no line, no source: the tap is ignored";
    EXPECT_EQ(screen->Targets.size(), 2u);

    Tap(sources[0]);
    Tap(targets[1]);
    EXPECT_EQ(screen->Targets.size(), 1u);
    Step(40);
    Tap(sources[1]);
    Tap(targets[0]);
    EXPECT_TRUE(screen->Targets.empty());
    // One line for each right pair; the wrong attempt left none behind.
    EXPECT_EQ(LineObjects(), 2);
}

// Only one target is needed, as no pair is closed here. The single line left at the end belongs to
// Dog: Cat's was dropped when Dog was tapped.
TEST_F(LinePair, ASecondSourceReplacesTheLineAndOpensTheFirstAgain) {
    Screen({"Cat", "Dog"}, {"Cat"});
    Tap(targets[0]);
    EXPECT_EQ(screen->CurrentLine, nullptr) << "a target before any source is ignored";
    Tap(sources[0]);
    Tap(sources[1]);
    Step(2);
    EXPECT_TRUE(sources[0]->IsInteractable());
    EXPECT_FALSE(sources[1]->IsInteractable());
    EXPECT_EQ(screen->PickedSource.get(), sources[1]);
    EXPECT_EQ(LineObjects(), 1);
}

} // namespace
} // namespace lh::test
