/*
 * Finds the panel's parts by child name, then plays the earned stars one after another. Awake
 * fills the references, PlayIntro triggers the panel's own animator and RevealStars the star
 * animators, each with a sound. RevealStars shows stars only if revealEnabled is true when it
 * starts, and ResetStars clears that flag.
 */
#include "minigames/tracing/StarRevealPanel.h"

#include <string>

#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameSession.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void StarRevealPanel::Awake() {
    if (!panelAnimator) panelAnimator = GetComponent<engine::Animator>();
    // Pointers to the fields let the loop fill them in place; a reference that is already set is
    // kept.
    engine::Ref<engine::Animator>* starAnimators[3] = {&star1Animator, &star2Animator, &star3Animator};
    if (engine::Transform* group = transform()->Find(StarGroupName))
        for (size_t i = 0; i < 3; ++i) {
            if (*starAnimators[i]) continue;
            if (engine::Transform* star = group->Find(StarNames[i]))
                *starAnimators[i] = star->gameObject()->GetComponent<engine::Animator>();
        }
    if (!messageText)
        if (engine::Transform* message = transform()->Find(MessageName))
            messageText = message->gameObject()->GetComponent<engine::Text>();
}

void StarRevealPanel::ResetStars() {
    revealEnabled = false;
    // Ends a reveal still running on this component, which would otherwise trigger its remaining
    // stars after the reset.
    StopAllCoroutines();
    for (const engine::Ref<engine::Animator>* animator :
         {&panelAnimator, &star1Animator, &star2Animator, &star3Animator})
        if (engine::Animator* a = animator->get()) a->SetBool(PlayParameter, false);
}

void StarRevealPanel::PlayIntro() {
    if (engine::Animator* animator = panelAnimator.get()) animator->SetTrigger(PlayParameter);
}

engine::Coroutine StarRevealPanel::RevealStars() {
    if (!revealEnabled) {
        co_await engine::NextFrame{};
        co_return;
    }
    // A live PathGameSession gives three stars without asking the timer. Otherwise the star
    // timer's count is used, or 0 when there is no timer.
    if (PathGameSession::Instance) {
        stars = 3;
    } else {
        LevelTimer* timer = LevelTimer::Instance.get();
        StarTimer* starTimer = timer ? timer->starTimer.get() : nullptr;
        stars = starTimer ? starTimer->StarCount : 0;
    }
    const engine::Ref<engine::Animator> animators[3] = {star1Animator, star2Animator, star3Animator};
    // A count outside 1 to 3 shows no star at all: 4 becomes 0, not 3.
    const int shown = stars >= 1 && stars <= 3 ? stars : 0;
    for (int i = 0; i < shown; ++i) {
        // The wait falls between stars, so three stars take two delays and the first appears at
        // once.
        if (i > 0) co_await engine::WaitForSeconds{StarDelay};
        if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip5();
        if (engine::Animator* animator = animators[i].get()) animator->SetTrigger(PlayParameter);
    }
    co_await engine::NextFrame{};
}

void StarRevealPanel::SetText(std::string_view text) {
    // An empty text leaves the previous message standing.
    if (text.empty()) return;
    if (engine::Text* message = messageText.get()) message->setText(std::string(text));
}

} // namespace lh
