/*
 * Shows scores, result and count-down, and times the serves: the Countdown coroutine raises
 * CountdownFinished, on which PaddleMatch serves the ball. The flag introShown chooses between a
 * long count-down with an intro text and a short one. A finished count-down sets it, and
 * ShowEndPanel clears it so that the next match opens with the intro again.
 */
#include "minigames/paddle_ball/PaddleScoreBoard.h"

#include "core/SfxPlayer.h"
#include "minigames/ScoreTexts.h"
#include "minigames/paddle_ball/PaddleSounds.h"
#include "platform/log/Debug.h"

namespace lh::paddle_ball {

void PaddleScoreBoard::Awake() { Instance = engine::Ref<PaddleScoreBoard>(this); }

void PaddleScoreBoard::StartCountdown() { StartCoroutine(Countdown()); }

void PaddleScoreBoard::HideAndCountdown() {
    SetObjectActive(servePanel.get(), false);
    StartCoroutine(Countdown());
}

void PaddleScoreBoard::SetScore(bool player, int score) {
    engine::Text* text = player ? playerScoreText.get() : opponentScoreText.get();
    if (!text) {
        engine::Debug::LogError("PaddleScoreBoard: the score text is not set; the score is not shown.");
        return;
    }
    text->setText(ScoreTexts::Format(score));
}

void PaddleScoreBoard::ResetScores() {
    // A label that is not set is skipped, so the other one is still reset.
    for (engine::Text* text : {playerScoreText.get(), opponentScoreText.get()})
        if (text) text->setText(std::string(ScoreTexts::ZeroScoreText));
}

void PaddleScoreBoard::ShowResult(bool won) {
    if (!resultText) {
        engine::Debug::LogError("PaddleScoreBoard: the result text is not set; the result is not shown.");
        return;
    }
    resultText->setText(std::string(won ? WinText : LoseText));
}

void PaddleScoreBoard::ShowEndPanel(bool show) {
    SetObjectActive(endPanel.get(), show);
    introShown = false;
}

void PaddleScoreBoard::SetCountdownText(const std::string& text) {
    if (countdownLabel) countdownLabel->setText(text);
}

// Accepts null, so callers can pass an optional panel or label straight from its reference.
void PaddleScoreBoard::SetObjectActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

engine::Coroutine PaddleScoreBoard::Countdown() {
    // A missing label does not stop the count-down: the waits, the sounds and the final event
    // still happen, so the ball is still served.
    engine::GameObject* label = countdownLabel ? countdownLabel->gameObject() : nullptr;
    if (!label) engine::Debug::LogError("PaddleScoreBoard: the count-down label is not set; nothing is shown.");
    // With the intro the serve comes after 1 + 4 + 2 seconds, three digits of 1 second and a last
    // blank second, 11 in all. Without it the sum is 2 + 3 + 1 = 6 seconds.
    if (introShown) {
        co_await engine::WaitForSeconds{2.f};
    } else {
        co_await engine::WaitForSeconds{1.f};
        SetObjectActive(label, true);
        SetCountdownText(std::string(IntroText));
        PlayClip(CountdownClip);
        co_await engine::WaitForSeconds{4.f};
        SetObjectActive(label, false);
        co_await engine::WaitForSeconds{2.f};
    }
    SetObjectActive(label, true);
    for (int n = 3; n >= 1; --n) {
        SetCountdownText(std::to_string(n));
        PlayClip(CountdownClip);
        co_await engine::WaitForSeconds{1.f};
    }
    // Hidden before the last second, so the label is gone when the ball is served.
    SetObjectActive(label, false);
    co_await engine::WaitForSeconds{1.f};
    CountdownFinished.Raise();
    introShown = true;
}

} // namespace lh::paddle_ball
