// The hub's panel of travel destinations. Here so far: opening and closing it, and the flag that
// marks a trip by vehicle from its departure until the arrival cutscene has ended; the destinations
// and the departure come with the travel menus.
#pragma once

#include "core/IPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class TravelPanel : public engine::MonoBehaviour, public IPanel {
public:
    // The panel; open exactly while active in the hierarchy.
    engine::Ref<engine::GameObject> Root;
    bool ArrivingByVehicle = false;

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    // Both block or free the avatar while the panel is up.
    void Open() override;
    void Close() override;
};

} // namespace lh
