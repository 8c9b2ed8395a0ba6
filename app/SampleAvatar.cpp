// The sample avatar: every list holds exactly what its options address, so the look never warns.
#include "app/SampleAvatar.h"

#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/avatar/ScrollingOptionList.h"
#include "hub/player/PlayerController.h"
#include "lessons/AvatarOptionItem.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scene_components/effects/TextureBlinker.h"

#include <memory>
#include <string>

namespace lh::app {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// These counts size the texture lists, the icon lists and the tone swatches alike. Change them
// here and not at a point of use, or an option could address an entry that does not exist.
constexpr int Tones = 6;
constexpr int FaceColours = 4;
constexpr int FaceVariants = 2;
constexpr int Outfits = 2;
constexpr int Options = 2;
constexpr int PartsPerBody = 2;
constexpr int PartTextures = 4;

// A texture of one colour, so that a photo of the avatar would show which one it wears.
AvatarBodySet::Textures Plain(int count, uint8_t shade) {
    AvatarBodySet::Textures list;
    for (int i = 0; i < count; ++i) {
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        // Green encodes the index in steps of 5: entry 0 has 0, entry 1 has 5 and entry 47, the
        // last face, has 235. The cast to a byte wraps after index 51, so entry 52 would get 4 and
        // the shades would no longer rise in order.
        texture->SetPixel(0, 0, engine::Color32(shade, static_cast<uint8_t>(i * 5), 128, 255));
        list.push_back(texture);
    }
    return list;
}

AvatarOptionSet::Icons Icons(const std::string& name, int count) {
    AvatarOptionSet::Icons icons;
    for (int i = 0; i < count; ++i) icons.push_back(std::make_shared<engine::Sprite>(name + std::to_string(i)));
    return icons;
}

// Each object gets a material of its own, so changing the look of one part does not alter the
// others.
GameObject* Drawn(const std::string& name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshRenderer>()->setMaterial(std::make_shared<engine::Material>("Standard"));
    return go;
}

// Both bodies are filled by this one method, so their lists have equal lengths and an index valid
// for one is valid for the other. The face list holds 2 * 4 * 6 = 48 textures, the blink list 6,
// one for each tone, and the outfit list 5 * 2 = 10.
void FillBody(AvatarBodySet& body, const std::string& name, uint8_t shade, Transform* parent) {
    body.FaceTextures = Plain(FaceVariants * FaceColours * Tones, shade);
    body.BlinkTextures = Plain(Tones, shade);
    body.OutfitTextures = Plain(5 * Outfits, shade);
    body.PartTextures = Plain(PartTextures, shade);
    for (int i = 0; i < PartsPerBody; ++i)
        body.PartObjects.emplace_back(Drawn(name + "Part" + std::to_string(i), parent));
    // Extras are bare objects without a renderer, unlike the parts above, which are drawn.
    for (int i = 0; i < Options; ++i)
        body.OptionObjects.emplace_back(GameObject::Create(name + "Extra" + std::to_string(i), parent));
    body.BodyMesh = std::make_shared<engine::Mesh>(name + "Mesh");
    body.AnimationAvatar = std::make_shared<engine::Avatar>(name + "Avatar");
}

AvatarCustomizer* MakeCustomizer(PlayerController& player) {
    auto* go = GameObject::Create("Avatar", player.transform());
    go->SetActive(false); // wired before it wakes
    auto* customizer = go->AddComponent<AvatarCustomizer>();
    AvatarRig& rig = customizer->Rig;
    rig.FaceRenderer = Drawn("Face", go->transform())->GetComponent<engine::MeshRenderer>();
    // No mesh is set on this renderer here; each body set carries its own in BodyMesh.
    auto* body = GameObject::Create("Body", go->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    body->setMaterial(std::make_shared<engine::Material>("Standard"));
    rig.BodyRenderer = body;
    // The blinker works on the same renderer as the face, so rig.FaceRenderer must be assigned
    // before this line. Moved above it, the blinker would get an unset target.
    GameObject::Create("Blink", go->transform())->AddComponent<TextureBlinker>()->targetRenderer = rig.FaceRenderer;
    GameObject::Create("Skeleton", go->transform())->AddComponent<engine::Animator>();
    FillBody(rig.FirstBody, "First", 200, go->transform());
    FillBody(rig.SecondBody, "Second", 80, go->transform());
    // Both icon sets get the same counts as the body lists, for example two part icons for the two
    // part objects. Adding a part or an outfit through the constants keeps icons and bodies in
    // step.
    for (AvatarOptionSet* set : {&customizer->DefaultBodyIcons, &customizer->OtherBodyIcons}) {
        set->Category5Icons = Icons("Part", PartsPerBody);
        set->Category4Icons = Icons("Face", FaceVariants);
        set->Category1Icons = Icons("Outfit", Outfits);
        set->Category2Icons = Icons("Extra", Options);
    }
    // Red rises by 0.1 per tone, from 0.3 for tone 0 to 0.8 for tone 5, so each swatch differs.
    // The entries are assigned by index and not appended, so the container must already hold at
    // least Tones elements.
    for (int i = 0; i < Tones; ++i)
        customizer->Category3Colours[static_cast<size_t>(i)] = engine::Color(0.3f + 0.1f * i, 0.6f, 0.5f, 1.f);
    customizer->FirstAccessoryParent = GameObject::Create("AccessoriesFirst", go->transform());
    customizer->SecondAccessoryParent = GameObject::Create("AccessoriesSecond", go->transform());
    // New wiring for the customiser belongs above this call, since activation is what wakes its
    // components.
    go->SetActive(true);
    return customizer;
}

// The Image is not just decoration: OptionItem and the photo slot fetch it with GetComponent and
// rely on finding it.
GameObject* Ui(const std::string& name, Transform* parent, Vector2 offset, Vector2 size) {
    auto* go = GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Image>();
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(offset);
    return go;
}

// A picked option toggle with its preview; a swatch carries a sprite so that it can be chosen.
AvatarOptionItem* OptionItem(GameObject& go, int category) {
    // The object must already carry an Image, because Preview is used without a null check. The
    // toggle is switched off without notifying, so building an option does not count as a choice
    // by the learner.
    auto* toggle = go.AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* item = go.AddComponent<AvatarOptionItem>();
    item->Category = category;
    item->Preview = go.GetComponent<engine::Image>();
    item->Preview->sprite = std::make_shared<engine::Sprite>("Swatch");
    return item;
}

// The arrows are siblings of the list, so hiding the list alone leaves them visible, while hiding
// the parent tab hides all three. The list reaches 200 to each side and an arrow at 260 starts at
// 230, which leaves a gap of 30.
ScrollingOptionList* MakeList(const std::string& name, Transform* parent, float y) {
    auto* go = Ui(name, parent, {0, y}, {400, 60});
    go->AddComponent<engine::ToggleGroup>();
    auto* list = go->AddComponent<ScrollingOptionList>();
    list->PreviousButton = Ui(name + "Previous", parent, {-260, y}, {60, 60})->AddComponent<engine::Button>();
    list->NextButton = Ui(name + "Next", parent, {260, y}, {60, 60})->AddComponent<engine::Button>();
    return list;
}

void MakePanel(PlayerController& player, Transform& canvas) {
    auto* go = GameObject::CreateUI("PhotoPanel", &canvas);
    go->SetActive(false); // wired before it wakes
    auto* panel = go->AddComponent<ProfilePhotoPanel>();
    panel->Avatar = player.transform();
    // The panel component sits on the outer object and its contents under this root. The outer one
    // is activated at the end while the root stays hidden, so the panel wakes and can run while
    // looking closed.
    auto* root = GameObject::CreateUI("PhotoPanelRoot", go->transform());
    panel->Root = root;
    root->SetActive(false);

    // As a child of the player, the camera keeps its place 1.5 up and 2 along z wherever the
    // player goes. Its object is left inactive, so it renders nothing until it is switched on.
    auto* cameraGo = GameObject::Create("PhotoCamera", player.transform());
    cameraGo->transform()->setLocalPosition({0, 1.5f, 2});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.55f, 0.75f, 0.95f, 1.f);
    panel->PhotoCamera = camera;
    cameraGo->SetActive(false);
    // The photo hangs under the outer object and not under the root, so it stays on screen while
    // the panel is closed.
    panel->PhotoImage = Ui("ProfilePhoto", go->transform(), {-500, 300}, {128, 128})->GetComponent<engine::Image>();

    auto* title = GameObject::CreateUI("PhotoTabTitle", root->transform())->AddComponent<engine::TextLabel>();
    title->raycastTarget = false;
    panel->TabTitle = title;
    // The tabs must exist before the lists below are made, since tabs 2 and 3 serve as their
    // parents. PhotoPanelTabs::Count therefore has to stay at 4 or more.
    for (int i = 0; i < PhotoPanelTabs::Count; ++i)
        panel->Tabs.Tabs[static_cast<size_t>(i)] =
            GameObject::CreateUI("PhotoTab" + std::to_string(i), root->transform());

    // The Image has to be added first, because OptionItem reads it at once. Each clone starts with
    // category 0.
    panel->OptionItemPrefab = std::make_shared<engine::Prefab>("AvatarOption", [](GameObject& item) {
        item.AddComponent<engine::Image>();
        OptionItem(item, 0);
    });
    panel->OutfitList = MakeList("OutfitList", panel->Tabs.Tabs[2]->transform(), -100);
    panel->OptionObjectList = MakeList("ExtraList", panel->Tabs.Tabs[3]->transform(), -200);

    auto* bodies = GameObject::CreateUI("BodyOptions", root->transform());
    panel->FirstPresetContainer = bodies->transform();
    // The two options sit at x = -120 and 120; at 200 wide they leave 40 between them.
    for (int i = 0; i < 2; ++i)
        OptionItem(*Ui("BodyOption" + std::to_string(i), bodies->transform(), {-120.f + 240.f * i, 100}, {200, 60}), 0);
    auto* tones = GameObject::CreateUI("ToneOptions", root->transform());
    tones->AddComponent<engine::ToggleGroup>();
    panel->SecondPresetContainer = tones->transform();
    // Six swatches run from x = -250 to 250 in steps of 100, each 80 wide with 20 between.
    // Category 3 ties them to Category3Colours, and the shared toggle group lets one tone at a
    // time be picked.
    for (int i = 0; i < Tones; ++i) {
        auto* swatch = Ui(SampleAvatar::ToneOptionPrefix + std::to_string(i), tones->transform(),
                          {-250.f + 100.f * i, 0}, {80, 60});
        OptionItem(*swatch, 3)->GetComponent<engine::Toggle>()->setGroup(tones->GetComponent<engine::ToggleGroup>());
    }

    auto* done =
        Ui(SampleAvatar::PhotoDoneButton, root->transform(), {0, -300}, {240, 60})->AddComponent<engine::Button>();
    // The click is bound directly to this panel's Close, so the button needs no script of its own.
    done->onClick.AddListener(engine::Action<>(panel, &ProfilePhotoPanel::Close));
    go->SetActive(true);
}

} // namespace

// The customiser is built and awake under the player before the panel, which is given the player's
// transform as its avatar, wakes in turn. Keep this order so that the panel can find a finished
// avatar there.
void SampleAvatar::Build(PlayerController& player, Transform& canvas) {
    MakeCustomizer(player);
    MakePanel(player, canvas);
}

} // namespace lh::app
