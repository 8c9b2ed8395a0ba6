// The hub scenes by number (the names are the scene names in the build) with the direct links
// between them, and the areas within hub scenes with the scene each lies in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

enum class SceneId : int32_t {
    HubTown = 0,
    HubIsland = 1,
    HubHarbour = 2,
    HubForest = 3,
    HubCastle = 4,
    HubMarket = 5,
    HubFarm = 6,
    HubSchool = 7,
    HubMountain = 8,
    HubBeach = 9,
    HubStation = 10,
    HubMuseum = 11,
    HubGarden = 12,
    HubLibrary = 13,
    HubWorkshop = 14,
    HubObservatory = 15,
    HubLighthouse = 16,
};

// The scene-link attribute of a SceneId member: that scene is directly connected to `To`.
struct SceneLinkAttribute {
    SceneId Member;
    int32_t To;
};

struct SceneIds {
    static constexpr std::array<std::string_view, 17> Names{
        "HubTown",   "HubIsland",  "HubHarbour",  "HubForest",      "HubCastle",    "HubMarket",
        "HubFarm",   "HubSchool",  "HubMountain", "HubBeach",       "HubStation",   "HubMuseum",
        "HubGarden", "HubLibrary", "HubWorkshop", "HubObservatory", "HubLighthouse"};

    // Declared on the member that names the link; the registry stores both directions.
    static constexpr std::array<SceneLinkAttribute, 16> Links{{
        {SceneId::HubIsland, 2},
        {SceneId::HubHarbour, 0},
        {SceneId::HubForest, 0},
        {SceneId::HubCastle, 3},
        {SceneId::HubMarket, 0},
        {SceneId::HubFarm, 3},
        {SceneId::HubSchool, 0},
        {SceneId::HubMountain, 3},
        {SceneId::HubBeach, 1},
        {SceneId::HubStation, 0},
        {SceneId::HubMuseum, 5},
        {SceneId::HubGarden, 6},
        {SceneId::HubLibrary, 7},
        {SceneId::HubWorkshop, 5},
        {SceneId::HubObservatory, 8},
        {SceneId::HubLighthouse, 9},
    }};

    static constexpr int32_t Count = static_cast<int32_t>(Names.size());

    // None for a number that names no hub scene.
    static std::optional<std::string_view> NameOf(int32_t value) {
        if (value < 0 || value >= Count) return std::nullopt;
        return Names[static_cast<size_t>(value)];
    }
    // The scene of that exact name; none otherwise.
    static std::optional<SceneId> Parse(std::string_view name) {
        for (size_t i = 0; i < Names.size(); ++i) {
            if (Names[i] == name) return static_cast<SceneId>(i);
        }
        return std::nullopt;
    }
};

} // namespace lh
