// What one of the avatar's two bodies can show: its textures, part and option objects, mesh and
// animation avatar, each list indexed by the record's values.
#pragma once

#include "platform/anim/Avatar.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <vector>

namespace lh {

struct AvatarBodySet {
    using Textures = std::vector<std::shared_ptr<engine::Texture2D>>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    // Indexed face variant + 2 x face colour + 8 x tone.
    Textures FaceTextures;
    // Indexed by tone.
    Textures BlinkTextures;
    // Indexed 5 x outfit + tone.
    Textures OutfitTextures;
    Textures PartTextures;
    Objects PartObjects;
    Objects OptionObjects;
    std::shared_ptr<engine::Mesh> BodyMesh;
    std::shared_ptr<engine::Avatar> AnimationAvatar;
};

} // namespace lh
