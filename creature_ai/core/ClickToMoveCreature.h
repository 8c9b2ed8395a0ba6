// Lets the player select a creature with the mouse and send it to a clicked point, with markers
// for the selection and the destination; Escape drops the selection.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Camera;
}

namespace lh::creatures {

class CreatureAiSystem;

class ClickToMoveCreature : public engine::MonoBehaviour {
public:
    static constexpr float ClickRange = 45.f;
    static constexpr float MarkerHeight = 3.5f;

    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<CreatureAiSystem> selectedCreature;
    engine::Ref<engine::GameObject> selectionMarker;   // found by name at start
    engine::Ref<engine::GameObject> destinationMarker; // found by name at start

    void Start() override;
    void Update() override;

private:
    void DropSelection();
};

} // namespace lh::creatures
