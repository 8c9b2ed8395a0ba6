// Shows the active environment's badge image, so a tester sees which web service the app talks to.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"

#include <string_view>

namespace lh {

class EnvironmentBadge : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NotASpriteLog = "EnvironmentBadge: the environment's badge is not a sprite: ";

    // The UI image that shows the badge; its sprite is set from the environment's row.
    engine::Ref<engine::Image> Image;

    void Start() override { Apply(); }
    void Apply();
};

} // namespace lh
