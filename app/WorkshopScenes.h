// The stand-alone workshop, outside the main road: two scenes travelled with the scene services
// (loader, fader, portals, the event bus and its actions) and their own milestones.
#pragma once

#include <array>
#include <string_view>

namespace lh::app {

class WorkshopScenes {
public:
    static constexpr std::string_view WorkshopScene = "Workshop";
    static constexpr std::string_view YardScene = "Yard";
    static constexpr std::string_view LampStateId = "workshop-lamp";
    // Written by the scenes' own wiring (UnityEvents, zones), in the order a visit meets them.
    static constexpr std::array<std::string_view, 7> Milestones{"workshop-arrived", "door-open",  "gem-collected",
                                                                "yard-arrived",     "teleported", "workshop-visited",
                                                                "lamp-restored"};
    static bool IsMilestone(std::string_view name);

    // The two scenes by name and the screen fader's prefab in the built-in resources.
    static void Register();
    static void BuildWorkshop();
    static void BuildYard();
};

} // namespace lh::app
