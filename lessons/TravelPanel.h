// The hub's travel panel: destination toggles (two of them unlocked by lesson progress) and a
// travel button that leaves by vehicle: the departure cutscene, the load of the chosen scene at its
// door back to the scene left, and the vehicle set up there for the arrival cutscene.
#pragma once

#include "core/IPanel.h"
#include "lessons/DestinationButton.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ToggleGroup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lh {

class TravelPanel : public engine::MonoBehaviour, public IPanel {
public:
    static constexpr std::string_view NoCutsceneLog =
        "Travel panel: this scene has no travel cutscene; the trip goes without the vehicle.";

    // The panel; open exactly while active in the hierarchy.
    engine::Ref<engine::GameObject> Root;
    std::vector<engine::Ref<DestinationButton>> Destinations;
    engine::Ref<engine::ToggleGroup> Choice;
    engine::Ref<engine::Button> TravelButton;
    int32_t SelectedScene = 0;
    // From the departure until the arrival cutscene has ended.
    bool ArrivingByVehicle = false;

    void Start() override;
    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    // Both block or free the avatar while the panel is up.
    void Open() override;
    void Close() override;

    // Destination 1 from section 3, destination 2 from section 4; needs the lesson controller.
    void RefreshUnlocks();
    void OnDestinationSelected(int32_t scene);
    void Depart();
    void OnDepartureFinished();
    void OnArrived();
};

} // namespace lh
