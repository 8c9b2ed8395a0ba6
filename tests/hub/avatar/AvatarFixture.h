// A dressed hub avatar: the customiser with face, body, blinker and animator below it, two body
// sets whose every texture is a distinct object (so a test can tell which entry a renderer got),
// option previews, and a signed-in record.
#pragma once

#include "core/GameSignals.h"
#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/AvatarPartMarker.h"
#include "lessons/UserDataStore.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scene_components/effects/TextureBlinker.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <memory>
#include <string>

namespace lh::test {

// Builds a complete avatar in SetUp and gives tests the means to read its look back as list
// indexes. Everything is wired before the first Step(), so a test can still change the record, the
// icons or the catalog before the customiser starts. The lists of the two bodies have equal
// lengths but separate objects, so an entry taken from the wrong body is found as -1. The user
// data is static and replaced for each test, and the accessors read through it or through the
// customiser at the time of the call.
class AvatarFixture : public EngineTest {
protected:
    static constexpr int Parts = 3;
    static constexpr int OptionObjects = 3;
    // Has to stay below OptionObjects, or FillBody marks no option and the case of the forced part
    // tests nothing.
    static constexpr int MarkedOption = 2;

    // One pixel is enough, since the tests compare the pointers and not the content.
    static AvatarBodySet::Textures MakeTextures(int count) {
        AvatarBodySet::Textures list;
        for (int i = 0; i < count; ++i) list.push_back(std::make_shared<engine::Texture2D>(1, 1));
        return list;
    }
    // The entry's place in the list, -1 for none.
    static int IndexIn(const AvatarBodySet::Textures& list, const std::shared_ptr<engine::Texture>& texture) {
        auto it = std::find(list.begin(), list.end(), texture);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    static AvatarOptionSet::Icons MakeIcons(int count) {
        AvatarOptionSet::Icons icons;
        for (int i = 0; i < count; ++i) icons.push_back(std::make_shared<engine::Sprite>("icon" + std::to_string(i)));
        return icons;
    }

    // Makes a new material per object, so a texture set on one part cannot show up on another.
    // Returns the object so that calls can be nested.
    engine::GameObject* WithMaterial(engine::GameObject* go) {
        go->AddComponent<engine::MeshRenderer>()->setMaterial(std::make_shared<engine::Material>("Standard"));
        return go;
    }

    // The lengths are part of the tests' arithmetic: 20 outfit textures are four outfits of five,
    // and four part textures make index 9 out of range. The parts and options are left active
    // here, so ShownIndex gives -2 until the rig has chosen.
    void FillBody(AvatarBodySet& set, const std::string& name, engine::Transform* parent) {
        set.FaceTextures = MakeTextures(48);
        set.BlinkTextures = MakeTextures(6);
        set.OutfitTextures = MakeTextures(20);
        set.PartTextures = MakeTextures(4);
        for (int i = 0; i < Parts; ++i)
            set.PartObjects.emplace_back(
                WithMaterial(engine::GameObject::Create(name + "Part" + std::to_string(i), parent)));
        for (int i = 0; i < OptionObjects; ++i) {
            auto* option = engine::GameObject::Create(name + "Option" + std::to_string(i), parent);
            if (i == MarkedOption) option->AddComponent<AvatarPartMarker>();
            set.OptionObjects.emplace_back(option);
        }
        set.BodyMesh = std::make_shared<engine::Mesh>();
        set.AnimationAvatar = std::make_shared<engine::Avatar>(name + "Avatar");
    }

    void SetUp() override {
        EngineTest::SetUp();
        // New data for each test; otherwise selections and unlocked ids would carry over through
        // the static pointer.
        UserDataStore::Data = std::make_shared<UserData>();
        avatarObject = engine::GameObject::Create("Avatar");
        customizer = avatarObject->AddComponent<AvatarCustomizer>();
        engine::Transform* root = avatarObject->transform();
        face = WithMaterial(engine::GameObject::Create("Face", root))->GetComponent<engine::MeshRenderer>();
        auto* bodyObject = engine::GameObject::Create("Body", root);
        body = bodyObject->AddComponent<engine::SkinnedMeshRenderer>();
        body->setMaterial(std::make_shared<engine::Material>("Standard"));
        blinker = engine::GameObject::Create("Blink", root)->AddComponent<TextureBlinker>();
        blinker->targetRenderer = face;
        animator = engine::GameObject::Create("Rig", root)->AddComponent<engine::Animator>();
        customizer->Rig.FaceRenderer = face;
        customizer->Rig.BodyRenderer = body;
        FillBody(customizer->Rig.FirstBody, "First", root);
        FillBody(customizer->Rig.SecondBody, "Second", root);
        // The icon counts must agree with FillBody: four outfit icons for 20 textures, and one
        // icon for each option object. An unlocked item is appended to both lists, and its place
        // in them is its option number.
        for (AvatarOptionSet* set : {&customizer->DefaultBodyIcons, &customizer->OtherBodyIcons}) {
            set->Category5Icons = MakeIcons(Parts);
            set->Category4Icons = MakeIcons(2);
            set->Category1Icons = MakeIcons(4);
            set->Category2Icons = MakeIcons(OptionObjects);
        }
        customizer->FirstAccessoryParent = engine::GameObject::Create("AccessoriesA", root);
        customizer->SecondAccessoryParent = engine::GameObject::Create("AccessoriesB", root);
    }

    // Refers to the live record, so a write through it takes effect at once but raises no signal
    // and applies nothing.
    AvatarSelection& Record() { return UserDataStore::Data->Profile.Avatar; }
    AvatarBodySet& First() { return customizer->Rig.FirstBody; }
    AvatarBodySet& Second() { return customizer->Rig.SecondBody; }
    // Null until a look has been applied, because the material starts without a texture; the test
    // of the SetSelection order relies on this.
    std::shared_ptr<engine::Texture> FaceTexture() { return face->material()->mainTexture(); }
    std::shared_ptr<engine::Texture> BodyTexture() { return body->material()->mainTexture(); }
    // The only active part object of the set, or -1.
    static int ShownIndex(const AvatarBodySet::Objects& objects) {
        // Two or more active objects give -2, which equals no expected index: with 0 and 2 active,
        // shown goes from 0 to -2 and stays there for further ones.
        int shown = -1;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }

    // Plain pointers to scene objects, filled by SetUp and not owned here. Once a test destroys
    // avatarObject they must not be followed.
    engine::GameObject* avatarObject = nullptr;
    AvatarCustomizer* customizer = nullptr;
    engine::MeshRenderer* face = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    TextureBlinker* blinker = nullptr;
    engine::Animator* animator = nullptr;
};

} // namespace lh::test
