// The sample town's companion shop: a stand at the edge of the square behind a focus interactable
// that glides the camera to it, and the shop screen on the hub's canvas with one companion the
// learner can afford after the first exercise.
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include "core/AudioManager.h"
#include "core/CompanionSpawner.h"
#include "core/HubMenuController.h"
#include "core/ProgressFlags.h"
#include "hub/interactables/CompanionCatalog.h"
#include "hub/interactables/FocusInteractable.h"
#include "hub/player/PlayerController.h"
#include "lessons/SelectionListScreen.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Labels and pictures never take the pointer from the rows and buttons under them.
GameObject* Box(const std::string& name, Transform* parent, Vector2 offset, Vector2 size) {
    // SampleUi::Box must return an object that carries an Image, because the next line
    // dereferences it unchecked.
    GameObject* go = SampleUi::Box(name, parent, offset, size);
    go->GetComponent<engine::Image>()->raycastTarget = false;
    return go;
}

// The label sits on the object Box makes, so two graphics could catch the pointer: Box silences
// the image and this function the text.
engine::TextLabel* Label(const std::string& name, Transform* parent, Vector2 offset) {
    auto* label = Box(name, parent, offset, {300, 40})->AddComponent<engine::TextLabel>();
    label->raycastTarget = false;
    return label;
}

// Goes straight to SampleUi instead of through Box above, which would switch off the raycast
// target a button needs to be clicked.
engine::Button* Button(const std::string& name, Transform* parent, Vector2 offset) {
    return SampleUi::MakeButton(name, parent, offset, {200, 60});
}

// The builder captures nothing, so the prefab holds no tie to a particular screen or canvas;
// everything it makes hangs from the root it is given.
std::shared_ptr<engine::Prefab> RowPrefab() {
    return std::make_shared<engine::Prefab>("ShopRow", [](GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->setSizeDelta({400, 80});
        // Added directly rather than through Box, so the row's own image keeps its default raycast
        // setting while its child pictures ignore the pointer.
        root.AddComponent<engine::Image>();
        auto* row = root.AddComponent<SelectionRow>();
        row->Button = root.AddComponent<engine::Button>();
        row->Icon = Box("Icon", root.transform(), {-150, 0}, {60, 60})->GetComponent<engine::Image>();
        row->CostLabel = Label("Cost", root.transform(), {120, 0});
        // Both markers start hidden. They share x 170 and sit 40 apart at 30 high, which leaves a
        // gap of 10, so showing both would not overlap them.
        GameObject* owned = Box("Owned", root.transform(), {170, 20}, {30, 30});
        owned->SetActive(false);
        row->OwnedMarker = owned->transform();
        GameObject* lock = Box("Lock", root.transform(), {170, -20}, {30, 30});
        lock->SetActive(false);
        row->LockMarker = lock->transform();
    });
}

SelectionListScreen* MakeShopScreen(Transform& canvas) {
    // The screen component lives on its own object beside ShopRoot, not inside it, so hiding the
    // root leaves the component's object active.
    auto* screen = GameObject::CreateUI("CompanionShopScreen", &canvas)->AddComponent<SelectionListScreen>();
    GameObject* root = Box("ShopRoot", &canvas, {0, 0}, {900, 700});
    screen->Root = root;
    Transform* page = root->transform();
    screen->Title = Label("ShopTitle", page, {0, 300});
    screen->Icon = Box("ShopPicture", page, {-350, 300}, {80, 80})->GetComponent<engine::Image>();
    screen->PointsLabel = Label("ShopPoints", page, {350, 300});
    screen->Container = Box("ShopRows", page, {0, 100}, {400, 80})->transform();
    screen->RowPrefab = RowPrefab();
    Button("ShopCloseButton", page, {0, -300})
        ->onClick.AddListener(engine::Action<>(screen, &SelectionListScreen::Close));

    // The dialog follows the same split, and its root is a sibling of ShopRoot: each is shown and
    // hidden separately, and both start hidden.
    auto* dialog = GameObject::CreateUI("ShopConfirm", &canvas)->AddComponent<ConfirmDialog>();
    dialog->Root = Box("ShopConfirmRoot", &canvas, {0, -100}, {600, 240});
    dialog->Text = Label("ShopConfirmText", dialog->Root->transform(), {0, 60});
    dialog->YesButton = Button("ShopYesButton", dialog->Root->transform(), {-150, -60});
    dialog->NoButton = Button("ShopNoButton", dialog->Root->transform(), {150, -60});
    dialog->Root->SetActive(false);
    screen->Confirm = dialog;
    root->SetActive(false);
    return screen;
}

} // namespace

// The sounds and the spawner entry are optional: without an audio library, or a player whose
// spawner already has a companion, that step is skipped and the rest is still built. Each call
// appends again, so call it once per hub.
void SampleScenes::AddCompanionShop(HubMenuController& menu, Transform& canvas) {
    // The flags that open a stand's further groups live with the hub.
    GameObject::Create("ProgressFlags", menu.transform())->AddComponent<ProgressFlags>();
    if (auto* audio = menu.GetComponentInChildren<AudioManager>(); audio && audio->Library) {
        audio->Library->Entries.push_back({SoundId::SelectionEntryOpened, engine::AudioClip::Create("shop", 0.3f)});
        audio->Library->Entries.push_back({SoundId::PurchaseConfirmed, engine::AudioClip::Create("bought", 0.5f)});
    }
    // The returned pointer can be dropped because the screen stays in the canvas's hierarchy.
    MakeShopScreen(canvas);

    auto fox = std::make_shared<CompanionChoice>("FoxEntry");
    fox->DisplayName = std::string(ShopEntryName);
    // The same id goes into the spawner's list below, so the shop entry and the companion to spawn
    // must keep matching ids.
    fox->Id = std::string(ShopCompanionId);
    fox->Cost = ShopEntryCost;
    fox->Icon = std::make_shared<engine::Sprite>("fox");
    // The fox walks along once chosen: the spawner knows it by the same look as the default one.
    if (PlayerController* player = menu.GetComponentInChildren<PlayerController>())
        if (auto* spawner = player->GetComponent<CompanionSpawner>(); spawner && !spawner->Companions.empty())
            spawner->Companions.push_back({fox->Id, spawner->Companions.front().Prefab});

    // Created without a parent, so unlike the progress flags the stand does not hang under the
    // menu.
    GameObject* standGo = GameObject::Create("CompanionShop");
    standGo->transform()->setPosition({10, 0, -10});
    auto* collider = standGo->AddComponent<engine::BoxCollider>();
    // A trigger reports overlaps without blocking movement. Centred at height 1 and 2 tall, it
    // reaches from the ground at 0 up to 2.
    collider->isTrigger = true;
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    auto* catalog = standGo->AddComponent<CompanionCatalog>();
    catalog->DisplayName = "Companion shop";
    catalog->Picture = std::make_shared<engine::Sprite>("shop-sign");
    catalog->Entries = {fox};
    auto* focusPoint = GameObject::Create("CompanionShopView", standGo->transform());
    // The stand is not rotated, so this local offset puts the view at world (10, 2, -6), four
    // units in front of it.
    focusPoint->transform()->setLocalPosition({0, 2, 4});
    // Half a turn faces the view back along -z towards the stand, and 15 degrees of pitch tips it
    // down: over 4 units it drops about 1.07, from height 2 to roughly 0.93, near the collider's
    // centre at 1.
    focusPoint->transform()->setRotation(engine::Quaternion::Euler(15, 180, 0));
    auto* stand = standGo->AddComponent<FocusInteractable>();
    // The catalogue is a component of this same object, so the plain pointer lives as long as the
    // stand does.
    stand->Entry = catalog;
    stand->FocusPoint = focusPoint->transform();
    // A straight line from (0, 0) to (1, 1) gives an even glide with no easing: input 0.5 yields
    // 0.5.
    stand->Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
}

} // namespace lh::app
