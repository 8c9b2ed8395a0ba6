// The moving-target screen.
#include "exercises/MovingTargetScreen.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"

namespace lh {

namespace {
// Runs a fixed sequence of answers against a mover that leaves and returns with new content. Awake
// records the mover's rest position, parks the answers to the left and opens only the last one;
// the opening routine slides them into place. Each click runs two chains side by side: the clicked
// answer flies to the rest position, while the mover first carries the previous answer away, if
// there is one, and then takes its next content. LastAnswer links one click to the next, and the
// answer at index 0 starts completion.
constexpr std::string_view NoContentLog = "MovingTargetScreen: no content left to show; the mover keeps what it shows.";
// Compared with squared distances, so 1e-10 means the points are within 0.00001 units of each
// other.
constexpr float CloseEnough = 1e-10f;

// Gives null for a missing component as well as for a transform that is no RectTransform;
// AnswerFlyIn ends its flight on either.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
} // namespace

void MovingTargetScreen::Awake() {
    engine::GameObject* mover = Mover.get();
    ContentImage = mover ? mover->GetComponentInChildren<engine::Image>() : nullptr;
    ContentLabel = mover ? mover->GetComponentInChildren<engine::Text>() : nullptr;
    WireAnswers();
}

void MovingTargetScreen::WireAnswers() {
    if (engine::GameObject* mover = Mover.get()) {
        // Both positions must be read before anything moves. The local one is where the mover
        // returns to and the origin of its exit; the anchored one is the goal of the flying
        // answers, which land on the mover only if they share its parent space and anchors.
        StartLocalPosition = mover->transform()->localPosition();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(mover->transform()))
            StartAnchoredPosition = rect->anchoredPosition3D();
    }
    for (auto& entry : Answers) {
        SpriteToggleButton* answer = entry.get();
        if (!answer) continue;
        if (engine::Button* button = answer->Button.get()) {
            engine::Ref<SpriteToggleButton> bound(answer);
            button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnAnswer(bound.get()); }));
        }
        // SlideInAnswers adds the same distance back, so SlideDistance must not change in between.
        // With 1200, an answer placed at x = 200 waits at -1000 and returns to 200.
        answer->transform()->setLocalPosition(answer->transform()->localPosition() -
                                              engine::Vector3(SlideDistance, 0.f, 0.f));
        answer->SetInteractable(false);
    }
    // Given from the last in the list to the first.
    if (!Answers.empty())
        if (SpriteToggleButton* last = Answers.back().get()) last->SetInteractable(true);
    if (AnswerButton* toggle = ToggleButton.get())
        if (engine::Button* button = toggle->Button.get())
            button->onClick.AddListener(engine::Action<>(this, &MovingTargetScreen::ToggleView));
    ShowView();
}

void MovingTargetScreen::Start() {
    Config.MusicLevel = MusicLevel;
    Config.MusicFadeSeconds = 1.f;
    Config.HintRestartDelay = 2.f;
    ExerciseScreenBase::Start();
}

void MovingTargetScreen::ShowView() {
    if (engine::GameObject* picture = PictureObject.get()) picture->SetActive(!ShowLabel);
    if (engine::Text* label = ContentLabel.get()) label->gameObject()->SetActive(ShowLabel);
}

void MovingTargetScreen::ToggleView() {
    ShowLabel = !ShowLabel;
    ShowView();
}

engine::Coroutine MovingTargetScreen::SlideInAnswers() {
    BlockInput(2.f);
    for (size_t i = 0; i < Answers.size(); ++i) {
        engine::Ref<SpriteToggleButton> answer = Answers[i];
        if (!answer) continue;
        // The goal is fixed before the loop; worked out again inside it, it would move along with
        // the answer and never be reached.
        const engine::Vector3 goal = answer->transform()->localPosition() + engine::Vector3(SlideDistance, 0.f, 0.f);
        while (answer && (goal - answer->transform()->localPosition()).sqrMagnitude() >= CloseEnough) {
            engine::Transform* t = answer->transform();
            t->setLocalPosition(
                engine::Vector3::MoveTowards(t->localPosition(), goal, MoveSpeed * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{0.05f};
    }
}

void MovingTargetScreen::OnAnswer(SpriteToggleButton* answer) {
    if (!answer) return;
    if (IdleHintController* hints = IdleHintController::Instance.get()) {
        // The first answer moves the hint on to target 1, and later ones only flash it. The flag
        // is cleared only when a hint controller exists.
        if (FirstAnswer) {
            hints->SelectHintTarget(1);
            FirstAnswer = false;
        } else {
            hints->FlashHint();
        }
    }
    // The waits in ShowNextContent add up to 0.5 + 0.7 + 0.3 + 0.2 = 1.7 seconds, which leaves 0.6
    // of this block for the mover's exit. That exit takes 1.5 screen widths divided by MoveSpeed,
    // so a change to the speed or to those waits affects this number.
    BlockInput(2.3f);
    // The previous answer has to be handed over before LastAnswer is overwritten below. The first
    // click has none, so the mover stays and only its content changes.
    if (LastAnswer) StartCoroutine(SendAway(LastAnswer));
    else StartCoroutine(ShowNextContent());
    LastAnswer = answer;
    answer->SetInteractable(false);
    auto it = std::find_if(Answers.begin(), Answers.end(),
                           [answer](const engine::Ref<SpriteToggleButton>& a) { return a.get() == answer; });
    if (it != Answers.end()) {
        // The list is walked backwards and never shortened. With three answers, index 2 opens 1, 1
        // opens 0, and 0 has nothing before it, so it starts the completion delay.
        if (it != Answers.begin()) {
            if (SpriteToggleButton* next = std::prev(it)->get()) next->SetInteractable(true);
        } else {
            StartCoroutine(CompleteAfter(CompleteDelay));
        }
    }
    StartCoroutine(AnswerFlyIn(answer));
}

engine::Coroutine MovingTargetScreen::AnswerFlyIn(engine::Ref<SpriteToggleButton> answer) {
    // Aims at the recorded rest position, not at the mover, which may be on its way out at this
    // moment.
    while (engine::RectTransform* rect = RectOf(answer.get())) {
        const engine::Vector3 at = rect->anchoredPosition3D();
        if ((StartAnchoredPosition - at).sqrMagnitude() < CloseEnough) break;
        rect->setAnchoredPosition3D(
            engine::Vector3::MoveTowards(at, StartAnchoredPosition, FlySpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.7f};
    if (SpriteToggleButton* a = answer.get()) a->Press();
    co_await engine::WaitForSeconds{0.7f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayFourthClipIfIdle();
}

engine::Coroutine MovingTargetScreen::SendAway(engine::Ref<SpriteToggleButton> previous) {
    if (AnswerButton* prompt = PromptButton.get()) prompt->PlayState(ExerciseNames::AfterAnswerState);
    if (AnswerButton* toggle = ToggleButton.get()) toggle->PlayState(ExerciseNames::AfterAnswerState);
    // New content starts with the picture showing, even if the player had switched to the label.
    ShowLabel = false;
    ShowView();
    const engine::Vector3 goal =
        StartLocalPosition + engine::Vector3(1.5f * static_cast<float>(engine::Screen::width()), 0.f, 0.f);
    while (engine::GameObject* mover = Mover.get()) {
        if ((goal - mover->transform()->localPosition()).sqrMagnitude() < CloseEnough) break;
        const float step = MoveSpeed * engine::Time::deltaTime();
        // The previous answer takes the same step towards the same goal as the mover, so the two
        // travel together. Only the mover's arrival, or its loss, ends the loop.
        if (SpriteToggleButton* p = previous.get())
            p->transform()->setLocalPosition(engine::Vector3::MoveTowards(p->transform()->localPosition(), goal, step));
        mover->transform()->setLocalPosition(
            engine::Vector3::MoveTowards(mover->transform()->localPosition(), goal, step));
        co_await engine::NextFrame{};
    }
    StartCoroutine(ShowNextContent());
}

void MovingTargetScreen::PickContent() {
    if (Contents.empty()) {
        engine::Debug::LogWarning(NoContentLog);
        return;
    }
    // The upper bound is exclusive, so three contents give an index from 0 to 2. Without random
    // order index 0 is enough, since the erase below moves the next content to the front.
    const size_t index =
        RandomOrder ? static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Contents.size()))) : 0;
    // Copied out of the list, because the erase below would leave a reference into it invalid.
    CurrentContent = Contents[index];
    if (engine::Image* image = ContentImage.get()) image->sprite = CurrentContent->Picture;
    if (engine::Text* label = ContentLabel.get()) label->setText(CurrentContent->Text);
    if (AnswerButton* prompt = PromptButton.get()) prompt->VoiceClip = CurrentContent->Voice;
    Contents.erase(Contents.begin() + static_cast<std::ptrdiff_t>(index));
}

engine::Coroutine MovingTargetScreen::ShowNextContent() {
    PickContent();
    engine::Image* image = ContentImage.get();
    engine::Ref<engine::Animator> animator = image ? image->GetComponentInParent<engine::Animator>() : nullptr;
    if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::AfterAnswerState);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::GameObject* mover = Mover.get()) mover->transform()->setLocalPosition(StartLocalPosition);
    co_await engine::WaitForSeconds{0.7f};
    if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.3f};
    if (AnswerButton* prompt = PromptButton.get()) prompt->PlayState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.2f};
    if (AnswerButton* toggle = ToggleButton.get()) toggle->PlayState(ExerciseNames::ItemIntroState);
}

} // namespace lh
