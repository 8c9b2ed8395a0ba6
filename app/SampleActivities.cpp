// The sample's stand-alone word activities: a launcher in a focus zone of the town square, and the
// letter quiz scene it loads additively, a two-question animated quiz under its run screen.
#include "app/LetterOptionNamer.h"
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include "core/SessionEventLog.h"
#include "hub/player/PlayerController.h"
#include "lessons/ActivityLauncher.h"
#include "lessons/ActivityRunScreen.h"
#include "lessons/AnimatedLetterQuizActivity.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Above the hub's own canvas, so the pointer finds these controls first.
constexpr int ActivitySortingOrder = 10;

// Anything placed under the returned object shares this one canvas and its order of 10. The
// raycaster has to sit on the same object as the canvas, or the buttons below would be drawn
// without receiving clicks.
GameObject* ActivityCanvas(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Canvas>()->sortingOrder = ActivitySortingOrder;
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
}

// The cast is unchecked, so pass only objects made with CreateUI. An object from
// GameObject::Create has a plain Transform, and using it as a rectangle would be undefined
// behaviour.
engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

GameObject* Box(const std::string& name, Transform* parent, Vector2 offset, Vector2 size = {200, 60}) {
    return SampleUi::Box(name, parent, offset, size);
}

// The size is fixed at 200 by 60, so callers space by it: menu buttons at y 340, 270 and 200 are
// 70 apart and leave gaps of 10.
engine::Button* Button(const std::string& name, Transform* parent, Vector2 offset) {
    return SampleUi::MakeButton(name, parent, offset, {200, 60});
}

// The label gives up pointer hits so that text lying over a button does not swallow the click
// meant for it. Text starts empty unless the caller sets it.
engine::TextLabel* Text(const std::string& name, Transform* parent, Vector2 offset = {0, 0}) {
    auto* go = GameObject::CreateUI(name, parent);
    Rect(go)->setAnchoredPosition(offset);
    auto* label = go->AddComponent<engine::TextLabel>();
    label->raycastTarget = false;
    return label;
}

// Keeps the clips of a scene's sources as long as the scene.
class ClipHolder : public engine::MonoBehaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
};

// The source becomes a child of the holder's object and goes away with it. The clip is stored in
// the holder before the source gets it, and play-on-awake is turned off so that building a scene
// makes no sound.
engine::AudioSource* Sound(ClipHolder& holder, const std::string& name, float seconds) {
    auto* source = GameObject::Create(name, holder.transform())->AddComponent<engine::AudioSource>();
    holder.Clips.push_back(engine::AudioClip::Create(name, seconds));
    source->setClip(holder.Clips.back());
    source->setPlayOnAwake(false);
    return source;
}

// The relay sits on the button's own object, so hiding relay->gameObject() hides the button too.
// BuildLetterQuiz relies on this for the restart button.
ButtonActionRelay* Relay(const std::string& name, Transform* parent, Vector2 offset) {
    engine::Button* button = Button(name, parent, offset);
    auto* relay = button->gameObject()->AddComponent<ButtonActionRelay>();
    relay->Button = button;
    return relay;
}

// The quiz's three states; the right answer's state ends in the next question, as its clip's
// event would call it.
std::shared_ptr<engine::AnimatorController> QuizAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("LetterQuiz");
    c->AddState("Idle", 1.f, true);
    c->AddState(std::string(AnimatedLetterQuizActivity::QuizIntroState), 1.f);
    c->AddState(std::string(AnimatedLetterQuizActivity::QuizQuestionState), 1.f);
    // The event sits at 0.9 in a state of length 1, so the next question is requested just before
    // the state ends. Its name must match the handler that BuildLetterQuiz adds to the animator;
    // if they differ, the animation no longer advances the quiz.
    c->AddState(std::string(AnimatedLetterQuizActivity::QuizCorrectState), 1.f)
        .events.emplace_back(0.9f, std::string(SampleScenes::QuizNextEvent));
    return c;
}

AnimatedLetterOption* LetterButton(int index, Transform* parent) {
    // Options are centred on x = -250, 0 and 250 for index 0, 1 and 2. The inner buttons are 200
    // wide, wider than the 160 box, so neighbouring click areas are 50 apart; a smaller step than
    // 200 would make them overlap.
    GameObject* go = Box("Option" + std::to_string(index), parent, {-250.f + 250.f * index, -250.f}, {160, 160});
    auto* option = go->AddComponent<AnimatedLetterOption>();
    // The label hangs under Visual, while the button and both marks are its siblings. Hiding or
    // moving the letter therefore leaves the click area and the marks where they are.
    option->Visual = GameObject::CreateUI("Letter", go->transform());
    option->Label = Text("Label", option->Visual->transform());
    option->Button = Button("LetterButton", go->transform(), {0, 0});
    option->WrongMark = GameObject::CreateUI("WrongMark", go->transform());
    option->RightMark = GameObject::CreateUI("RightMark", go->transform());
    option->Rect = Rect(go);
    go->AddComponent<LetterOptionNamer>();
    return option;
}

} // namespace

// A null player is accepted: only the tagging is skipped, and the zone and its menu are still
// built.
void SampleScenes::AddActivityCorner(PlayerController* player, Transform* camera) {
    if (player) player->gameObject()->setTag(std::string(CameraFocusZone::PlayerTag));
    auto* zoneGo = GameObject::Create("ActivityCorner");
    zoneGo->transform()->setPosition({10, 0, 0});
    // With the object at x = 10 and no scaling, the box covers x 8 to 12, y 0 to 2 and z -2 to 2,
    // so it stands on the ground instead of being half sunk in it. As a trigger it reports the
    // player without blocking the way.
    auto* trigger = zoneGo->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, 1, 0};
    trigger->size = {4, 2, 4};
    auto* zone = zoneGo->AddComponent<CameraFocusZone>();
    zone->CameraTransform = camera;
    auto* clips = zoneGo->AddComponent<ClipHolder>();
    zone->FocusSound = Sound(*clips, "focus-chime", 0.5f);

    GameObject* canvas = ActivityCanvas("ActivityLauncherCanvas");
    auto* launcher = canvas->AddComponent<ActivityLauncher>();
    launcher->FocusZone = zone;
    // The three scene buttons hang under the first menu object and the title under the second, so
    // both must be switched to hide the whole menu. Quit, back and the loading box belong to the
    // canvas and are unaffected by either.
    launcher->MenuObject = GameObject::CreateUI("ActivityMenu", canvas->transform());
    launcher->MenuObject2 = GameObject::CreateUI("ActivityMenuTitle", canvas->transform());
    Text("ActivityMenuText", launcher->MenuObject2->transform(), {700, 420})->setText("Word games");
    Transform* menu = launcher->MenuObject->transform();
    launcher->SceneButton1 = Button("LineGameButton", menu, {700, 340});
    launcher->SceneButton2 = Button("CardGameButton", menu, {700, 270});
    // This is the button for the quiz: RegisterSampleContent registers BuildLetterQuiz under
    // ActivityLauncher::SceneName3.
    launcher->SceneButton3 = Button("LetterGameButton", menu, {700, 200});
    launcher->QuitButton = Button("ActivityQuitButton", canvas->transform(), {700, -420});
    launcher->BackButton = Button("ActivityBackButton", canvas->transform(), {480, -420});
    launcher->LoadingObject = Box("ActivityLoading", canvas->transform(), {700, 0}, {300, 80});
    launcher->LoadingObject->SetActive(false);
}

void SampleScenes::BuildLetterQuiz(engine::Scene&) {
    // Every run of the sample is logged under one name.
    SessionEventLog::SetActivityName(std::string(LetterQuizName));
    GameObject* canvas = ActivityCanvas("LetterQuizCanvas");
    auto* clips = canvas->AddComponent<ClipHolder>();
    auto* run = canvas->AddComponent<ActivityRunScreen>();
    // Start and restart share one position, so only one of them may be active at a time. Restart
    // begins hidden, which leaves start to take the clicks.
    run->StartRelay = Relay("QuizStartButton", canvas->transform(), {0, -400});
    run->RestartRelay = Relay("QuizRestartButton", canvas->transform(), {0, -400});
    run->RestartRelay->gameObject()->SetActive(false);
    GameObject* hud = GameObject::CreateUI("QuizHud", canvas->transform());
    run->HudObject = hud->transform();
    hud->SetActive(false);
    run->CorrectSound = Sound(*clips, "quiz-right", 0.4f);
    run->WrongSound = Sound(*clips, "quiz-wrong", 0.4f);
    run->StartSound = Sound(*clips, "quiz-start", 0.6f);
    run->EndSound = Sound(*clips, "quiz-end", 0.8f);

    GameObject* quizGo = GameObject::CreateUI("LetterQuiz", canvas->transform());
    auto* quiz = quizGo->AddComponent<AnimatedLetterQuizActivity>();
    run->Activity = quiz;
    auto* animator = quizGo->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(QuizAnimations());
    // The handler can outlive the quiz object, so it holds a Ref instead of the raw pointer. Once
    // the quiz is destroyed, get() returns null and a late event does nothing.
    engine::Ref<AnimatedLetterQuizActivity> quizRef(quiz);
    animator->AddEventHandler(std::string(QuizNextEvent), [quizRef](const engine::AnimationEvent&) {
        if (AnimatedLetterQuizActivity* q = quizRef.get()) q->Next();
    });
    quiz->Animator = animator;
    // Two of the three questions.
    quiz->Questions.resize(2);
    // Each remaining question gets an icon keyed by its word, so this must follow the resize: two
    // questions give two icons. Run earlier, it would also add icons for questions that are then
    // dropped.
    for (const Question& question : quiz->Questions)
        quiz->Icons.push_back({std::make_shared<engine::Sprite>(question.Word), question.Word});
    for (int i = 0; i < 3; ++i) quiz->Options.push_back(LetterButton(i, quizGo->transform()));
    quiz->QuestionObject = GameObject::CreateUI("Question", quizGo->transform());
    // GetComponent depends on the box carrying an Image. The picture and the prompt hang under
    // QuestionObject, so one switch hides both.
    quiz->Picture =
        Box("Picture", quiz->QuestionObject->transform(), {0, 150}, {300, 300})->GetComponent<engine::Image>();
    quiz->PromptLabel = Text("Prompt", quiz->QuestionObject->transform(), {0, -50});
    // The letter hangs under the quiz and not under QuestionObject, so it can stay visible while
    // the question is hidden. It starts inactive.
    quiz->AnswerLetter = Text("FlyingLetter", quizGo->transform());
    quiz->AnswerLetter->gameObject()->SetActive(false);
    quiz->ResultObject = GameObject::CreateUI("Result", quizGo->transform());
    quiz->ResultObject->SetActive(false);
    // Offset and size repeat those of Picture, so the flying copy starts exactly over it. Change
    // both together, or the picture will jump when the copy appears.
    quiz->FlyingPicture = Rect(Box("FlyingPicture", quizGo->transform(), {0, 150}, {300, 300}));
    quiz->FlyingPicture->gameObject()->SetActive(false);
    quiz->Guide = Rect(Box("Guide", quizGo->transform(), {-700, 0}, {80, 80}));
}

} // namespace lh::app
