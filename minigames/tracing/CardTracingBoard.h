// A tracing exercise on the tracing board: when a level's shapes are traced the level goes with a
// celebration and a picture card with its word comes; a tap on the card colours it with the pen,
// says the level's word and leads to the next level, and after the range the exercise is complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/FeedbackEffects.h"
#include "minigames/tracing/CardView.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Sprite.h"

namespace lh {

struct CardItem {
    std::string text;
    std::shared_ptr<engine::Sprite> innerPicture;
    std::shared_ptr<engine::Sprite> cardPicture;
};

class CardTracingBoard : public PathGameVariantController {
public:
    static constexpr std::string_view WinTrigger = "Win";
    static constexpr std::string_view CelebrationState = "Celebrate";
    static constexpr std::string_view ShowState = "Show";
    static constexpr std::string_view LeaveState = "Leave";
    static constexpr float NextGroupDemoDelay = 1.f;
    static constexpr float CelebrationStartWait = 1.f;
    static constexpr float CelebrationClipWait = 1.5f;
    static constexpr float LoopFadeInSeconds = 1.f;
    static constexpr float CelebrationWait = 1.2f;
    static constexpr float AfterDestroyWait = 2.f;
    static constexpr float LoopFadeOutSeconds = 3.f;
    static constexpr float BeforeCardWait = 0.5f;
    static constexpr float CardShowWait = 0.1f;
    static constexpr float CardPictureWait = 0.2f;
    static constexpr float WordShowWait = 0.1f;
    static constexpr float TapBlockSeconds = 5.5f;
    static constexpr float TapClipWait = 0.2f;
    static constexpr float TapClipSeconds = 2.f;
    static constexpr float TapEffectsDelay = 3.f;
    static constexpr float NextLevelDelay = 1.f;
    static constexpr std::string_view MissingCardError =
        "CardTracingBoard: no card for card index {0} ({1} cards); the level goes on without one.";

    engine::Ref<engine::GameObject> wordPanel;
    engine::Ref<CardView> card;
    engine::Ref<engine::Animator> celebrationAnimator;
    std::shared_ptr<engine::Prefab> cardEffect;
    engine::Ref<FeedbackEffects> cardEffects;
    // One per level of the range, in level order.
    std::vector<CardItem> cards;
    bool severalGroups = false;
    CardItem currentCard;
    int cardIndex = 0;
    // Set once a card is fully shown, cleared by the tap that takes it: a tap counts only then.
    bool cardReady = false;

    void Start() override;
    void OnAllShapesDone() override;
    engine::Coroutine NextLevelRoutine() override;
    void OnCardClicked();
    engine::Coroutine CelebrationRoutine();
    engine::Coroutine ShowNextCardRoutine();
    engine::Coroutine CardFeedbackRoutine();

private:
    engine::Animator* WordAnimator() const;
};

} // namespace lh
