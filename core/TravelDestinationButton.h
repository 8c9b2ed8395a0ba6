// A destination of the travel menu: its button travels to one hub scene (spawn variant 0).
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

#include <cstdint>

namespace lh {

class TravelDestinationButton : public engine::MonoBehaviour {
public:
    int32_t Destination = 0; // a hub scene index
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Button> Button;

    void Start() override;
    void Show() {
        if (Panel) Panel->SetActive(true);
    }
    void Hide() {
        if (Panel) Panel->SetActive(false);
    }

private:
    void OnClick();
};

} // namespace lh
