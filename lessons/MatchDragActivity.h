// The drag-matching activity: the learner drags each word onto the card it belongs to; a right
// drop reveals the card through its material's reveal amount and takes the word away.
#pragma once

#include "lessons/ActivityScreen.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class RevealCard : public engine::MonoBehaviour {
public:
    // The shader float that uncovers the card (0 covered).
    static constexpr std::string_view RevealPropertyName = "_Reveal";
    static constexpr float RevealedAmount = 0.75f;
    static constexpr float RevealSeconds = 0.6f;

    engine::Ref<engine::Graphic> Graphic;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Transform> ShakeTransform;
    bool Done = false;
    std::string Key;
    bool Shaking = false;

    // The id of RevealPropertyName, looked up once for all cards.
    static int PropertyId();

    // Label and key, covered again on the material and on the rendering material, not done.
    void Setup(std::string label, std::string key);
    void SetAmount(float amount);
    // Done, and the amount tweened from 0 to RevealedAmount.
    void Reveal();
    // A shake of the scale, not restarted while one runs.
    void Shake();
};

// A word dragged in the plane of its canvas; it goes back to where it woke up when let go.
class DragWord : public engine::MonoBehaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    engine::Event<RevealCard*> TargetHovered;
    engine::Event<DragWord*, RevealCard*> Dropped;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::GameObject> Highlight;
    engine::Vector3 StartPosition{0, 0, 0};

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

class MatchDragActivity : public ActivityScreen {
public:
    // (card text, word text); the word's text is the card's key.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> DragPairs{{
        {"sun", "hot"},
        {"snow", "cold"},
        {"moon", "night"},
        {"rain", "wet"},
    }};
    static constexpr float WrongMarkSeconds = 1.f;
    static constexpr float FinishDelay = 1.f;

    std::vector<engine::Ref<DragWord>> Words;
    std::vector<engine::Ref<RevealCard>> Cards;
    engine::Ref<engine::Transform> WrongMark;
    std::vector<TextPair> Pairs;
    int32_t CorrectCount = 0;
    std::vector<TextPair> SourcePairs;

    MatchDragActivity();

    void Start() override;
    void Begin() override;
    void LockAnswers() override;

    void OnTargetHovered(RevealCard* card);
    void OnDropped(DragWord* word, RevealCard* card);
};

} // namespace lh
