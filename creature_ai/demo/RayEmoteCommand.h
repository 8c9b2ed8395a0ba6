// Aims a ray ahead, turns the crosshair green while it rests on a creature, and on F makes that
// creature play an emote.
#pragma once

#include <cstdint>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Image;
}

namespace lh::creatures {

class RayEmoteCommand : public engine::MonoBehaviour {
public:
    std::string aimTag{CreatureTexts::AimTag};
    int32_t aimRange = 6;
    int32_t emoteId = 1;
    engine::RaycastHit hit;
    engine::Ref<engine::Image> crosshair;

    void Start() override;
    void Update() override;
};

} // namespace lh::creatures
