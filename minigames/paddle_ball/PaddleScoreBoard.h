// The paddle game's board: the score, result and count-down texts, the serve and end panels, and the
// count-down before every serve (with the intro text on the first one of a match).
#pragma once

#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLabel.h"

namespace lh::paddle_ball {

class PaddleScoreBoard : public engine::MonoBehaviour {
public:
    static constexpr std::string_view IntroText = "Get ready!";
    static constexpr std::string_view WinText = "You win!";
    static constexpr std::string_view LoseText = "You lose!";
    static constexpr int CountdownClip = 6;

    engine::Ref<engine::GameObject> servePanel;
    engine::Ref<engine::GameObject> endPanel;
    engine::Ref<engine::TextLabel> countdownLabel;
    engine::Ref<engine::Text> playerScoreText;
    engine::Ref<engine::Text> opponentScoreText;
    engine::Ref<engine::Text> resultText;
    // At the end of every count-down; the match serves from it.
    engine::Event<> CountdownFinished;
    bool introShown = false;

    static inline engine::Ref<PaddleScoreBoard> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;

    void StartCountdown();
    void HideAndCountdown();
    void SetScore(bool player, int score);
    void ResetScores();
    void ShowResult(bool won);
    void ShowEndPanel(bool show);
    void SetCountdownText(const std::string& text);
    static void SetObjectActive(engine::GameObject* go, bool active);

    engine::Coroutine Countdown();
};

} // namespace lh::paddle_ball
