// A traceable figure of the tracing puzzle: a level object or board piece made of shapes, traced in
// list order when it is ordered.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace lh {

class LevelEntry;
class TraceShape;

class TraceGroup : public engine::MonoBehaviour {
public:
    static constexpr std::string_view PictureChildName = "Picture";

    std::vector<engine::Ref<TraceShape>> Shapes;
    bool Done = false;
    bool Ordered = true;
    engine::Ref<engine::Animator> Animator;
    // The size reference of free lines; hidden by the controllers when a level is won.
    engine::Ref<engine::Transform> Picture;
    // Heard when the group is finished on a board that goes on; may be none.
    std::shared_ptr<engine::AudioClip> ArrivalClip;
    // The position of the group's entry in its level set, written when the set wakes.
    int LevelIndex = 0;

    void Awake() override;

    // -1 when every shape is done or there are none.
    int get_FirstPendingIndex() const;
    // By instance id; missing entries are skipped. -1 for a missing shape or one not in the list.
    int IndexOf(const TraceShape* shape) const;
    // Whether the shape may be traced now: always in an unordered group, never for a missing shape;
    // in an ordered group once every shape before it is done (a shape not in the list may be).
    bool CanTrace(const TraceShape* shape) const;
    // Highlights shape `index` and shows its path; un-highlights the others and hides their paths in
    // an ordered group or when done. -1 highlights none.
    void ShowOnlyShape(int index);
    // The current set's entry at LevelIndex; null without a set or outside its list.
    LevelEntry* get_Entry() const;
    // The name before the first hyphen of the board's level builder object, or of `go` when no board
    // controller with a builder is in play.
    static std::string GetKeyPrefix(const engine::GameObject* go);
};

} // namespace lh
