// A lesson object that takes the camera while it is used: usable only while it is the pending
// target (its markers show then), it places the player two units in front of it facing it, puts
// the camera rig beside the two and turns to face the player until the hub's info panel closes.
#pragma once

#include "hub/interactables/TargetedInteractable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

#include <string_view>
#include <vector>

namespace lh {

class SectionedInfoPanel;

class CameraFocus : public TargetedInteractable {
public:
    // The child whose renderers are the markers.
    static constexpr std::string_view MarkerChildName = "Markers";
    static constexpr float TurnSpeed = 180.f; // degrees per second
    static constexpr float PlayerDistance = 2.f;
    static constexpr float RigSideDistance = 2.f;
    static constexpr float PlayerReleaseDelay = 0.1f; // unscaled seconds

    bool HideUnlessTarget = false;
    // True from a use until the info panel closes.
    bool Busy = false;
    engine::Vector3 StartFacing{0.f, 0.f, 1.f};
    std::vector<engine::Ref<engine::Renderer>> Markers;

    // The hub menu's info panel; none without a hub.
    SectionedInfoPanel* InfoPanel() const;

    void Start() override;
    void Update() override;

    // Available, enabled, not busy, and the pending target is this object's target (by identity).
    bool CanInteract() const override;
    void OnFocusEnter() override { SetMarkerColour(engine::Color(0.f, 1.f, 0.f, 1.f)); }
    void OnFocusExit() override { SetMarkerColour(engine::Color(1.f, 1.f, 1.f, 1.f)); }
    void Interact() override;

    void SetMarkerColour(const engine::Color& colour);
    void SetMarkersActive(bool active);
    virtual void Focus();
    // Run by the player at the start of its next update.
    void PlaceForFocus();
    void OnFocusClosed();

private:
    bool IsPendingTarget() const;
};

} // namespace lh
