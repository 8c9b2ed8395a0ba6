// The line-matching activity: the learner drags a line from each text to the text that belongs to
// it; a right match keeps the line, a wrong one shows a mark at the target for a second.
#pragma once

#include "lessons/ActivityScreen.h"
#include "platform/anim/Animator.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILineRenderer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// The end of a line: shaken while hovered, done once matched.
class MatchTarget : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Mark;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Transform> ShakeTransform;
    bool Done = false;
    std::string Key;
    engine::Ref<engine::Animator> Animator;
    bool Shaking = false;
};

// The source of a line: point 0 at the anchor's screen point, point 1 on the pointer while dragged.
class MatchConnector : public engine::MonoBehaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    engine::Event<MatchTarget*> TargetHovered;
    engine::Event<MatchConnector*, MatchTarget*> Dropped;
    engine::Ref<engine::Camera> Camera;
    // Enabled while the connector may be dragged; the drag entry points do nothing while it is off.
    engine::Ref<engine::Behaviour> DragBehaviour;
    engine::Ref<engine::UILineRenderer> Line;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Transform> Anchor;
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    bool CanDrag() const;
    void SetDraggable(bool draggable);
    void SetLineShown(bool shown);
    void SetLineEnd(engine::Vector2 point);
    engine::Vector2 ScreenPointOf(const engine::Transform& transform) const;
};

class MatchLineActivity : public ActivityScreen {
public:
    static constexpr std::string_view CorrectState = "Matched";
    // (target text, connector text); the connector's text is the target's key.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MatchPairs{{
        {"cat", "kitten"},
        {"dog", "puppy"},
        {"cow", "calf"},
        {"hen", "chick"},
    }};
    static constexpr float ShakeSeconds = 1.5f;
    static constexpr float ShakeStrength = 0.5f;
    static constexpr float WrongMarkSeconds = 1.f;
    static constexpr float FinishDelay = 1.f;

    std::vector<engine::Ref<MatchConnector>> Connectors;
    std::vector<engine::Ref<MatchTarget>> Targets;
    engine::Ref<engine::Transform> WrongMark;
    std::vector<TextPair> Pairs;
    int32_t CorrectCount = 0;
    std::vector<TextPair> SourcePairs;

    MatchLineActivity();

    void Start() override;
    void Begin() override;
    void LockAnswers() override;

    void OnTargetHovered(MatchTarget* target);
    void OnDropped(MatchConnector* connector, MatchTarget* target);
};

} // namespace lh
