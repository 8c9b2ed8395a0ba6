// The areas within hub scenes (floors, wings); 0 is every scene's default area.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

enum class AreaId : int32_t {
    Default = 0,
    TownUpperFloor = 1,
    TownCellar = 2,
    IslandCave = 3,
    CastleTower = 4,
};

// The area-scene attribute of an AreaId member: the SceneId value of the scene it lies in.
struct AreaSceneAttribute {
    AreaId Member;
    int32_t Scene;
};

struct AreaIds {
    static constexpr std::array<std::string_view, 5> Names{"Default", "TownUpperFloor", "TownCellar", "IslandCave",
                                                           "CastleTower"};
    // The default area carries no attribute: a scene without declared areas gets it alone.
    static constexpr std::array<AreaSceneAttribute, 4> Scenes{{
        {AreaId::TownUpperFloor, 0},
        {AreaId::TownCellar, 0},
        {AreaId::IslandCave, 1},
        {AreaId::CastleTower, 4},
    }};

    static std::optional<std::string_view> NameOf(int32_t value) {
        if (value < 0 || static_cast<size_t>(value) >= Names.size()) return std::nullopt;
        return Names[static_cast<size_t>(value)];
    }
};

} // namespace lh
