// Shows the active environment's badge image, so a tester sees which web service the app talks to.
#pragma once

#include "core/RecordDatabase.h"
#include "platform/object/MonoBehaviour.h"

#include <memory>

namespace lh {

class EnvironmentBadge : public engine::MonoBehaviour {
public:
    // The image the badge shows; it becomes the UI image's sprite once the engine's UI model exists.
    std::shared_ptr<SpriteAsset> Image;

    void Start() override { Apply(); }
    void Apply();
};

} // namespace lh
