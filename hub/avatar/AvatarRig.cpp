// Applies the avatar record to the rig's renderers and objects.
#include "hub/avatar/AvatarRig.h"

#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/AvatarPartMarker.h"
#include "lessons/UserData.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scene_components/effects/TextureBlinker.h"

#include <string>

namespace lh {
namespace {

// The entry, or null with a warning naming the list when the index addresses none.
template <class List> auto* Entry(List& list, int index, std::string_view what) {
    // Callers treat null as "skip this step", so a record value beyond the lists costs one part of
    // the look and not the whole of it.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        engine::Debug::LogWarning("AvatarRig: " + std::string(what) + " " + std::to_string(index) +
                                  " is not in its list of " + std::to_string(list.size()) +
                                  "; that step of the look is skipped");
        // The cast gives both returns the same pointer type, which the deduced return type
        // requires.
        return static_cast<typename List::value_type*>(nullptr);
    }
    return &list[static_cast<size_t>(index)];
}

// Covers two kinds of nothing: no entry at that index, and an entry whose reference is empty.
void Activate(engine::Ref<engine::GameObject>* object) {
    if (object && *object) (*object)->SetActive(true);
}

std::shared_ptr<engine::Material> MaterialOf(engine::Renderer* renderer) {
    return renderer ? renderer->material() : nullptr;
}

void Hide(AvatarBodySet::Objects& objects) {
    for (auto& object : objects)
        if (object) object->SetActive(false);
}

} // namespace

AvatarBodySet& AvatarRig::ChosenBody(const AvatarSelection& record) {
    return record.Category0 == 0 ? FirstBody : SecondBody;
}

// Clears both bodies, not just the chosen one, so nothing of the previous body stays visible after
// a switch.
void AvatarRig::HideAllParts() {
    Hide(FirstBody.PartObjects);
    Hide(FirstBody.OptionObjects);
    Hide(SecondBody.PartObjects);
    Hide(SecondBody.OptionObjects);
}

// Rebuilds the whole look from the record, step by step; a missing entry, renderer or component
// skips only its own step. The order matters: the option object decides the part, everything is
// hidden before anything is shown, and the face texture is set before the blinker reads it.
void AvatarRig::Apply() {
    const AvatarSelection& r = AvatarCustomizer::Selections();
    AvatarBodySet& set = ChosenBody(r);

    auto* option = Entry(set.OptionObjects, r.Category2, "option object");
    const bool marked = option && *option && (*option)->GetComponent<AvatarPartMarker>();

    HideAllParts();

    // A marked option object overrides the recorded part with part 0, but the record keeps its
    // value, so the learner's part returns with the next unmarked option.
    auto* part = Entry(set.PartObjects, marked ? 0 : r.Category5, "part");
    Activate(part);
    if (part && *part) {
        if (auto* texture = Entry(set.PartTextures, r.Category7, "part texture")) {
            if (auto material = MaterialOf((*part)->GetComponent<engine::Renderer>())) {
                material->SetTexture(MainTextureProperty, *texture);
                material->SetTexture(SecondTextureProperty, *texture);
            }
        }
    }

    auto faceMaterial = MaterialOf(FaceRenderer.get());
    // For variant 1, face colour 2 and tone 3 the index is 1 + 4 + 24 = 29.
    if (auto* face = Entry(set.FaceTextures, r.Category4 + 2 * r.Category6 + 8 * r.Category3, "face texture"))
        if (faceMaterial) faceMaterial->setMainTexture(*face);

    // Outfit 2 in tone 3 uses entry 10 + 3 = 13.
    if (auto* outfit = Entry(set.OutfitTextures, 5 * r.Category1 + r.Category3, "outfit texture"))
        if (auto bodyMaterial = MaterialOf(BodyRenderer.get())) bodyMaterial->setMainTexture(*outfit);

    AvatarCustomizer* owner = AvatarCustomizer::Instance.get();
    if (auto* blink = Entry(set.BlinkTextures, r.Category3, "blink texture")) {
        TextureBlinker* blinker = owner ? owner->GetComponentInChildren<TextureBlinker>() : nullptr;
        // Takes the face texture back from the material, so it must follow the face step. If that
        // step was skipped, the blinker gets whatever texture the material already had.
        if (blinker) blinker->SetTextures(faceMaterial ? faceMaterial->mainTexture() : nullptr, *blink);
    }

    // Has to come after HideAllParts, which would switch it off again.
    Activate(option);

    if (BodyRenderer)
        if (auto* skinned = BodyRenderer->GetComponent<engine::SkinnedMeshRenderer>())
            skinned->sharedMesh = set.BodyMesh;

    // Mesh and animation avatar both come from the chosen set, so they change together when
    // Category0 does.
    if (engine::Animator* animator = owner ? owner->GetComponentInChildren<engine::Animator>() : nullptr)
        animator->avatar = set.AnimationAvatar;
}

// Shows part 0, option object 1 and the first outfit texture on the recorded body. The record is
// not written, and face, blink textures and mesh keep their state, so a later Apply brings the
// saved look back.
void AvatarRig::ApplyDefaultLook() {
    AvatarBodySet& set = ChosenBody(AvatarCustomizer::Selections());
    HideAllParts();
    Activate(Entry(set.PartObjects, 0, "part"));
    Activate(Entry(set.OptionObjects, 1, "option object"));
    if (auto* outfit = Entry(set.OutfitTextures, 0, "outfit texture"))
        if (auto bodyMaterial = MaterialOf(BodyRenderer.get())) bodyMaterial->setMainTexture(*outfit);
}

} // namespace lh
