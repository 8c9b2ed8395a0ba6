// Two labels that show whether level switching is on for all groups, and the button action that flips it.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace lh {

class LodToggleUi : public engine::MonoBehaviour {
public:
    static constexpr std::string_view PrimaryOnText = "LOD switching: on";
    static constexpr std::string_view SecondaryOnText = "Press to show full detail everywhere";
    static constexpr std::string_view PrimaryOffText = "LOD switching: off";
    static constexpr std::string_view SecondaryOffText = "Press to switch levels by distance";

    engine::Ref<engine::Text> primaryLabel;
    engine::Ref<engine::Text> secondaryLabel;

    void Update() override;
    void ToggleEnabled();
};

} // namespace lh
