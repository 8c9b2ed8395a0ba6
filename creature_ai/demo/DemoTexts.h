// The texts the demonstration shares with its scenes and assets: input names, Animator parameters,
// material properties, clip names and the labels it writes.
#pragma once

#include <string_view>

namespace lh::creatures {

struct DemoTexts {
    // Input manager axes and buttons of the first-person rig.
    static constexpr std::string_view HorizontalAxis = "Horizontal";
    static constexpr std::string_view VerticalAxis = "Vertical";
    static constexpr std::string_view JumpButton = "Jump";
    static constexpr std::string_view MouseXAxis = "Mouse X";
    static constexpr std::string_view MouseYAxis = "Mouse Y";

    // The click-to-move player's Animator parameter beside the creatures' shared ones.
    static constexpr std::string_view AttackSpeedParam = "AttackSpeed";
    // Material properties of the hit flash and the outline.
    static constexpr std::string_view FlashProperty = "_FlashAmount";
    static constexpr std::string_view OutlineToggleProperty = "_OutlineEnabled";
    static constexpr std::string_view OutlineColorProperty = "_OutlineColor";
    static constexpr std::string_view OutlineWidthProperty = "_OutlineWidth";

    // The first-person weapon's legacy clips.
    static constexpr std::string_view WeaponAttackClip = "Attack";
    static constexpr std::string_view WeaponWalkClip = "Walk";
    static constexpr std::string_view WeaponIdleClip = "Idle";

    // Labels.
    static constexpr std::string_view CompanionNamePrefix = "Companion ";
    static constexpr std::string_view ValueLabelText = "Alive: ";
    static constexpr std::string_view DebugLogMessage = "Demo call received.";
};

} // namespace lh::creatures
