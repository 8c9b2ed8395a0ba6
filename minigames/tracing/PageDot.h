// The indicator button of one page of the level select screen: tapping it shows that page.
#pragma once

#include <memory>
#include <string_view>

#include "minigames/tracing/LevelPage.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

namespace lh {

class PageDot : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NamePrefix = "Dot";

    engine::Ref<LevelPage> page;

    // Nothing when an argument is missing. Named NamePrefix + the two-digit index + 1, it fills its
    // parent slot; its click reads GameMenuController::Instance when it happens.
    static void Create(int index, engine::GameObject* page, const std::shared_ptr<engine::Prefab>& prefab,
                       engine::Transform* parent);
};

} // namespace lh
