// The element-independent shape of the exercise screens.
#include "exercises/ExerciseScreenBase.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SoundManager.h"

namespace lh {

// Runs an exercise screen from its start to its completion. Start fades the music, lets the screen
// prepare, starts the opening routine and arranges the idle hint; later CheckCompletion asks
// IsDone and raises the completed event at once or through CompleteAfter. The flag
// completionRaised_ is shared by these steps and keeps CheckCompletion from acting twice. Managers
// are reached through their Instance and skipped when absent.
void ExerciseScreenBase::Start() {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->FadeMusic(Config.MusicLevel, Config.MusicFadeSeconds);
    BeforeOpening();
    StartCoroutine(OpeningRoutine());
    if (Config.HintRestartDelay >= 0.f)
        if (IdleHintController* hints = IdleHintController::Instance.get())
            hints->RestartAfter(Config.HintRestartDelay, false);
}

bool ExerciseScreenBase::NameMatches(const engine::Object& piece, const engine::Object& target) {
    return piece.name().find(target.name()) != std::string::npos;
}

bool ExerciseScreenBase::NameEquals(const engine::Object& piece, const engine::Object& target) {
    return piece.name() == target.name();
}

// A null clip adds nothing: lengths 1.5 and 2 with a null between them and a margin of 0.5 give 4
// seconds.
float ExerciseScreenBase::VoiceSeconds(std::initializer_list<const engine::AudioClip*> clips, float margin) {
    float total = margin;
    for (const engine::AudioClip* clip : clips)
        if (clip) total += clip->length();
    return total;
}

void ExerciseScreenBase::BlockInput(float seconds) const {
    if (seconds <= 0.f) return;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->BlockInputFor(seconds);
}

void ExerciseScreenBase::MarkWrongAnswer() const {
    if (!Config.MarkWrongAnswers) return;
    if (ProgressIndicator* indicator = ProgressIndicator::Instance.get()) indicator->Advance();
}

void ExerciseScreenBase::Celebrate() {
    for (auto& character : Characters)
        if (CharacterAnimHelper* c = character.get()) c->Celebrate();
}

void ExerciseScreenBase::CheckCompletion() {
    if (!IsDone() || completionRaised_) return;
    if (Config.CompletionDelay < 0.f) {
        if (Config.LockTargetsOnCompletion) LockAnswerElements();
        RaiseCompleted();
        return;
    }
    // Marked now, so a further answer during the wait cannot complete twice.
    completionRaised_ = true;
    StartCoroutine(CompleteAfter(Config.CompletionDelay));
}

// The flag goes up before the announcement, so a CheckCompletion reached from within the event
// returns early. The flag is not tested here, so a caller that bypasses CheckCompletion has to
// call this once only.
void ExerciseScreenBase::RaiseCompleted() {
    completionRaised_ = true;
    AnnounceCompletion();
}

void ExerciseScreenBase::AnnounceCompletion() {
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
}

engine::Coroutine ExerciseScreenBase::CompleteAfter(float seconds) {
    LockAnswerElements();
    co_await engine::WaitForSeconds{seconds};
    RaiseCompleted();
}

// The clip comes by value, so the coroutine holds it through the wait. Without a sound manager its
// length is still waited out.
engine::Coroutine ExerciseScreenBase::SpeakAndWait(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) co_return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(clip);
    co_await engine::WaitForSeconds{clip->length()};
}

} // namespace lh
