/*
 * Gives testers shortcuts through lessons and popups by driving the same event and queue that
 * normal play uses. Awake makes the exit button, Start wires the controls that the scene has set,
 * and Update reads the keys. The skips raise the lesson controller's NodeCompleted with the popup
 * skip flag up, then put the flag back and queue the popup that belongs to the new position. That
 * flag is static, so a path that leaves it changed affects later popups too.
 */
#include "core/LessonControlPanel.h"

#include "core/AppSettings.h"
#include "core/ChainStepMarker.h"
#include "core/ContentDevBootstrap.h"
#include "core/CursorFollower.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "hub/player/PlayerController.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/LessonGraph.h"
#include "lessons/LessonNode.h"
#include "lessons/LessonSection.h"
#include "lessons/PopupPanel.h"
#include "lessons/VideoScreen.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"

namespace lh {

bool LessonControlPanel::IsAvailable() { return AppSettings::FullAccess && CursorFollower::IsMobilePlatform(); }

LessonController* LessonControlPanel::Lessons() { return LessonController::Instance.get(); }

HubMenuController* LessonControlPanel::Menu() {
    GameManager* root = GameManager::Instance.get();
    return root ? root->Menu.get() : nullptr;
}

void LessonControlPanel::Awake() {
    // Comes before the availability test, so the content helper is started for accounts and
    // platforms without the panel as well.
    ContentDevBootstrap::Create();
    if (!IsAvailable()) return;

    if (engine::Button* toggle = ToggleButton.get()) toggle->gameObject()->SetActive(true);
    if (!ExitButtonPrefab) return; // the scene may have set ExitButton itself
    engine::GameObject* copy = engine::Instantiate(ExitButtonPrefab);
    engine::Object::DontDestroyOnLoad(copy);
    ExitButton = copy->GetComponentInChildren<engine::Button>(true);
    engine::Button* button = ExitButton.get();
    if (!button) {
        engine::Debug::LogWarning(NoExitButtonLog);
        return;
    }
    button->onClick.AddListener(engine::Action<>([] { SceneTransitionHub::ExitContentScene(); }));
    // Hidden until SetExitButtonVisible shows it.
    button->gameObject()->SetActive(false);
}

void LessonControlPanel::Start() {
    if (engine::Button* b = ToggleButton.get())
        b->onClick.AddListener(engine::Action<>(this, &LessonControlPanel::FlipPanel));
    if (engine::Button* b = SkipStepButton.get())
        b->onClick.AddListener(engine::Action<>(this, &LessonControlPanel::SkipStep));
    if (engine::Button* b = SkipLessonButton.get())
        b->onClick.AddListener(engine::Action<>(this, &LessonControlPanel::SkipLesson));
    if (engine::Button* b = ClearPopupsButton.get())
        b->onClick.AddListener(engine::Action<>(this, &LessonControlPanel::ClearPopups));
    if (engine::Toggle* t = SkipPopupsToggle.get())
        t->onValueChanged.AddListener(engine::Action<bool>(this, &LessonControlPanel::SetSkipPopups));
    if (engine::Toggle* t = PresetToggleA.get())
        t->onValueChanged.AddListener(engine::Action<bool>(this, &LessonControlPanel::ApplyPresetA));
    if (engine::Toggle* t = PresetToggleB.get())
        t->onValueChanged.AddListener(engine::Action<bool>(this, &LessonControlPanel::ApplyPresetB));
    if (engine::Toggle* t = EscapeToggle.get())
        t->onValueChanged.AddListener(
            engine::Action<bool>([](bool on) { ContentDevBootstrap::EscapeExitsContent = on; }));
}

void LessonControlPanel::Update() {
    // Tests full access alone, not IsAvailable, so the keys work off mobile too.
    if (!AppSettings::FullAccess) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::RightBracket)) FlipPanel();
    // GetKey holds for as long as the key is down, so the close button is unlocked again on each
    // such frame; the bracket key above acts once per press.
    if (engine::Input::GetKey(engine::KeyCode::P)) {
        HubMenuController* menu = Menu();
        VideoScreen* video = menu ? menu->Video.get() : nullptr;
        if (engine::Button* close = video ? video->CloseButton.get() : nullptr) close->setInteractable(true);
        engine::Debug::LogWarning(TesterUnlockWarning);
    }
}

void LessonControlPanel::FlipPanel() {
    if (engine::GameObject* root = PanelRoot.get()) root->SetActive(!root->activeSelf());
}

void LessonControlPanel::SetExitButtonVisible(bool visible) {
    if (!IsAvailable()) return;
    if (engine::Button* button = ExitButton.get()) button->gameObject()->SetActive(visible);
}

// Switching on also drops what is already queued; switching off brings nothing back.
void LessonControlPanel::SetSkipPopups(bool value) {
    PopupPanel::SkipPopups = value;
    if (value) ClearPopups();
}

void LessonControlPanel::ClearPopups() {
    if (HubMenuController* menu = Menu()) menu->ClearPopups();
}

void LessonControlPanel::SwitchOffStepMarkers() {
    GameManager* root = GameManager::Instance.get();
    if (!root) return;
    for (ChainStepMarker* marker : root->gameObject()->GetComponentsInChildren<ChainStepMarker>(true))
        marker->SetEnabled(false);
}

// For example, Level3 2 and Level4 5 become 3 and 0. The callers run this before raising
// NodeCompleted, because the completion can change the current node and the test must see the one
// being finished.
void LessonControlPanel::AdvanceCurriculumForUnit() {
    LessonController* lessons = Lessons();
    if (!lessons || !dynamic_cast<UnitNode*>(lessons->GetCurrentNode())) return;
    if (CurriculumPosition* position = CurriculumIndex::PositionRecord()) {
        position->Level3 += 1;
        position->Level4 = 0;
    }
}

void LessonControlPanel::SkipStep() {
    // Remembered because the flag is forced on below and must end as the tester's toggle left it.
    const bool wasSkipping = PopupPanel::SkipPopups;
    PopupPanel::SkipPopups = true;
    ClearPopups();
    SwitchOffStepMarkers();

    if (LessonController* lessons = Lessons()) {
        AdvanceCurriculumForUnit();
        lessons->NodeCompleted.Raise(lessons->GetCurrentSection(), lessons->GetCurrentLesson(),
                                     lessons->GetCurrentNode());
    }

    PopupPanel::SkipPopups = wasSkipping;
    // With skipping on, popups queued by the completion are dropped and the new step's popup is
    // not asked for.
    if (wasSkipping) {
        ClearPopups();
        return;
    }
    // The node is read after the completion, so the popup queued is that of the step now current,
    // not of the one skipped.
    LessonController* lessons = Lessons();
    if (LessonNode* node = lessons ? lessons->GetCurrentNode() : nullptr) lessons->QueuePopup(node->Popup, {});
}

void LessonControlPanel::SkipLesson() {
    const bool wasSkipping = PopupPanel::SkipPopups;
    PopupPanel::SkipPopups = true;
    ClearPopups();
    LessonController* lessons = Lessons();
    if (!lessons) {
        // Put back before leaving early, or popups would stay skipped for the rest of the run.
        PopupPanel::SkipPopups = wasSkipping;
        return;
    }
    // Taken before the loop, which may move on to another section.
    LessonSection* section = lessons->GetCurrentSection();
    LessonGraph* lesson = lessons->GetCurrentLesson();

    // Each pass completes one node, until the controller reports another lesson or none.
    while (lesson && lessons->GetCurrentLesson() == lesson) {
        const LessonPosition* position = LessonController::Position();
        // A copy, since the pointer leads to the live record: comparing through it afterwards
        // would compare the record with itself. If section 1, lesson 2, step 3 reads the same
        // after the completion, the loop ends.
        const LessonPosition before = position ? *position : LessonPosition{};
        AdvanceCurriculumForUnit();
        lessons->NodeCompleted.Raise(lessons->GetCurrentSection(), lesson, lessons->GetCurrentNode());
        // A completion the controller ignores (no current node, say) would repeat for ever.
        position = LessonController::Position();
        if (!position ||
            (position->Section == before.Section && position->Lesson == before.Lesson && position->Step == before.Step))
            break;
    }
    SwitchOffStepMarkers();

    // The flag is already true here, which is the state to return to.
    if (wasSkipping) return;
    PopupPanel::SkipPopups = false;
    LessonGraph* next = lessons->GetCurrentLesson();
    if (!next) return;
    // The callback runs when the intro closes, by which time either object may be gone; references
    // can be tested for that where raw pointers could not. The first step's popup follows only if
    // the section is still the one the skip began in.
    engine::Ref<LessonController> owner(lessons);
    engine::Ref<LessonSection> remembered(section);
    lessons->QueuePopup(next->Intro, engine::Action<>([owner, remembered] {
                            LessonController* controller = owner.get();
                            if (!controller || !remembered || controller->GetCurrentSection() != remembered.get())
                                return;
                            if (LessonNode* node = controller->GetCurrentNode())
                                controller->QueuePopup(node->Popup, {});
                        }));
}

// Names and values pair by index: off writes 20 to CharDelay and 1000 to EndDelay. Those are this
// panel's own numbers, not what the component held before the preset was switched on.
void LessonControlPanel::ApplyPresetA(bool on) {
    static constexpr std::array<int32_t, 4> zeros{};
    SetIntFields<SectionedInfoPanel>(engine::FindObjectOfType<SectionedInfoPanel>(), PresetAFields,
                                     on ? std::span<const int32_t>(zeros) : std::span<const int32_t>(PresetAOffValues));
}

// On gives MoveSpeed 8, off gives 4. A missing player is logged by SetIntFields and changes
// nothing.
void LessonControlPanel::ApplyPresetB(bool on) {
    SetIntFields<PlayerController>(PlayerController::Instance.get(), PresetBFields,
                                   on ? PresetBOnValues : PresetBOffValues);
}

} // namespace lh
