// The line-pairing screen.
#include "exercises/LinePairScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/LineChain.h"
#include "exercises/SoundManager.h"
#include "platform/math/Random.h"

namespace lh {

namespace {
// Lets the learner pair sources with targets by tapping one and then the other. Waking wires the
// buttons to two handlers and shuffles both groups, and the intro keeps sources locked until it
// ends. A source tap stores the pick and opens a line that Update moves with the pointer. A target
// tap then either fixes the line and removes the target from the list, or plays the wrong reaction
// and drops the line. The exercise counts as done when the target list is empty.
std::vector<engine::Transform*> TransformsOf(const std::vector<engine::Ref<AnswerButton>>& buttons) {
    std::vector<engine::Transform*> out;
    for (const auto& b : buttons) out.push_back(b ? b->transform() : nullptr);
    return out;
}
std::vector<engine::Transform*> TransformsOf(const std::vector<engine::Ref<engine::Transform>>& slots) {
    std::vector<engine::Transform*> out;
    for (const auto& s : slots) out.push_back(s.get());
    return out;
}
} // namespace

LinePairScreen::LinePairScreen() {
    Config.MusicLevel = 0.3f;
    Config.MusicFadeSeconds = 1.f;
    Config.HintRestartDelay = 2.f;
    Config.CompletionDelay = 2.f;
}

void LinePairScreen::Awake() {
    auto wire = [this](const std::vector<engine::Ref<AnswerButton>>& buttons,
                       void (LinePairScreen::*handler)(AnswerButton*)) {
        for (const auto& entry : buttons) {
            AnswerButton* button = entry.get();
            if (!button) continue;
            if (engine::Button* control = button->Button.get()) {
                // The listener holds a reference instead of a raw pointer, so a button destroyed
                // before the click reaches the handler as null, which both handlers test for.
                engine::Ref<AnswerButton> bound(button);
                control->onClick.AddListener(
                    engine::Action<>::Bound(this, [this, bound, handler] { (this->*handler)(bound.get()); }));
            }
            if (engine::Animator* animator = button->Animator.get()) animator->SetFloat(ItemSpeedFloat, 1.5f);
        }
    };
    wire(Targets, &LinePairScreen::OnTargetTapped);
    wire(Sources, &LinePairScreen::OnSourceTapped);
    AnswerShuffler::ShufflePositions(TransformsOf(Targets), TransformsOf(TargetSlots));
    AnswerShuffler::ShufflePositions(TransformsOf(Sources), TransformsOf(SourceSlots));
}

void LinePairScreen::BeforeOpening() {
    if (engine::GameObject* board = Board.get()) board->SetActive(true);
}

engine::Coroutine LinePairScreen::IntroRoutine() {
    // Locking the sources is enough to hold off pairing, since a target tap does nothing without a
    // picked source.
    SetAllInteractable(Sources, false);
    co_await engine::WaitForSeconds{Config.IntroLeadSeconds};
    co_await PlayIntroOf(&Sources, Config.IntroStepSeconds);
    co_await engine::WaitForSeconds{Config.IntroTailSeconds};
    co_await PlayIntroOf(&Targets, Config.IntroStepSeconds);
    // Targets stay open throughout: one tapped before any source is ignored.
    SetAllInteractable(Sources, true);
}

engine::Vector2 LinePairScreen::PointerLocalPosition() const {
    return UiLines::PointerLocalPosition(DrawArea.get(), EventCamera.get());
}

void LinePairScreen::Update() {
    // Only the line in CurrentLine moves. A match clears that reference, which is what freezes the
    // joined line in place.
    if (engine::UILineRenderer* line = CurrentLine.get()) UiLines::MoveEnd(line, PointerLocalPosition());
}

void LinePairScreen::SetTargetsAnimated(bool value) {
    for (auto& target : Targets)
        if (AnswerButton* t = target.get()) t->Animated = value;
}

void LinePairScreen::OnSourceTapped(AnswerButton* source) {
    if (!source) return;
    // The earlier pick is released before the new one is locked. In the other order, tapping the
    // same source again would leave it open.
    if (AnswerButton* previous = PickedSource.get()) previous->SetInteractable(true);
    // An unfinished line is removed first, so one open line exists at a time.
    UiLines::Destroy(CurrentLine);
    source->SetInteractable(false);
    PickedSource = source;
    const engine::UILineRenderer* lineTemplate = LinePrefab.get();
    // The fixed end is where the pointer was at the tap, not the centre of the source.
    CurrentLine = UiLines::StartLine(lineTemplate, lineTemplate ? lineTemplate->transform()->parent() : nullptr,
                                     PointerLocalPosition());
    SetTargetsAnimated(true);
}

void LinePairScreen::OnTargetTapped(AnswerButton* target) {
    AnswerButton* source = PickedSource.get();
    // The line is tested as well as the source because after a wrong answer the source is still
    // picked but its line is gone; further target taps are then ignored until a source is tapped.
    if (!target || !source || !CurrentLine) return;
    SoundManager* sound = SoundManager::Instance.get();
    if (sound) sound->PlayVoice(target->VoiceClip);
    SetTargetsAnimated(false);
    if (NameMatches(*source->gameObject(), *target->gameObject())) {
        engine::Vector3 at = target->transform()->localPosition();
        // Adding the parent's position lifts the point one level up: a target at (10, 5) under a
        // parent at (100, 0) gives (110, 5). The sum holds while the parent is neither scaled nor
        // rotated.
        if (engine::Transform* parent = target->transform()->parent()) at = at + parent->localPosition();
        UiLines::MoveEnd(CurrentLine.get(), {at.x, at.y});
        CurrentLine = nullptr; // the line stays, joining the pair
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) {
            fx->PlayFxAt(EffectPrefab, target->transform()->position());
            fx->BlockInputFor(0.5f);
        }
        if (sound) sound->PlayCorrect();
        target->MarkCorrect();
        source->MarkCorrect();
        // Forgetting the source keeps the next OnSourceTapped from making this paired one
        // interactable again.
        PickedSource = nullptr;
        // This must come before the completion check below, because IsDone looks only at whether
        // the list is empty.
        std::erase_if(Targets, [target](const engine::Ref<AnswerButton>& t) { return t.get() == target; });
    } else {
        StartCoroutine(WrongRoutine(target, source));
        // The source stays picked; a new line needs a new tap on a source.
        UiLines::Destroy(CurrentLine);
    }
    CheckCompletion();
}

engine::Coroutine LinePairScreen::WrongRoutine(engine::Ref<AnswerButton> target, engine::Ref<AnswerButton> source) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
    const float r = engine::Random::Range(0.05f, 0.15f);
    // Input stays blocked for 0.3 seconds past the source's reaction: with r at 0.1, the target
    // reacts at once, the source after 0.1 seconds, and the block lasts 0.4.
    BlockInput(r + 0.3f);
    if (AnswerButton* t = target.get()) t->SetTrigger(AnswerButton::WrongTrigger);
    co_await engine::WaitForSeconds{r};
    if (AnswerButton* s = source.get()) {
        s->SetTrigger(AnswerButton::WrongTrigger);
        // OnSourceTapped locked this source, so it has to be opened again before the learner can
        // retry with it.
        s->SetInteractable(true);
    }
}

} // namespace lh
