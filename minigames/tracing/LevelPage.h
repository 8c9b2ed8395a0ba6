// One page of the level select screen: its number, and the factory that makes a page from a prefab
// stretched over the page container with a grid of a fixed column count.
#pragma once

#include <memory>
#include <string_view>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"

namespace lh {

class LevelPage : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NamePrefix = "Page";
    static constexpr std::string_view MissingPartsError =
        "LevelPage: the page prefab {0} needs a LevelPage and a GridLayoutGroup on its root; no page is made.";

    int index = 0;

    // Named NamePrefix + the two-digit number index + 1. Null (logged) for a missing prefab or one
    // without a LevelPage or a GridLayoutGroup on its root.
    static engine::GameObject* Create(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent,
                                      int index, int columns);
};

} // namespace lh
