// The avatar's renderers and its two body sets, and the applying of the avatar record to them.
#pragma once

#include "hub/avatar/AvatarBodySet.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

#include <string_view>

namespace lh {

struct AvatarSelection;

struct AvatarRig {
    // Where a part's texture goes beside the main texture (the part shaders read either).
    static constexpr std::string_view MainTextureProperty = "_MainTex";
    static constexpr std::string_view SecondTextureProperty = "_BaseMap";

    // Gets the face texture; its material's main texture is the blink effect's open texture.
    engine::Ref<engine::Renderer> FaceRenderer;
    // Placed in the scene beside the renderers; the look does not read it.
    engine::Ref<engine::GameObject> SceneReference;
    // On an object that also carries the skinned mesh renderer: gets the outfit texture and the mesh.
    engine::Ref<engine::Renderer> BodyRenderer;
    AvatarBodySet FirstBody;
    AvatarBodySet SecondBody;

    // The saved look on the body the record chooses. A value that addresses no entry of its list
    // skips its step with a warning; the look keeps what it had there.
    void Apply();
    // The first part object, option object 1 and the first outfit texture of the chosen body,
    // whatever the record says; face, part textures, blink, mesh and animation avatar stay.
    void ApplyDefaultLook();
    void HideAllParts();

    AvatarBodySet& ChosenBody(const AvatarSelection& record);
};

} // namespace lh
