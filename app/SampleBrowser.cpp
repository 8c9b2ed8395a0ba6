// The sample hub's content browser: the catalog's scenes in groups on an overlay of its own, kept
// across hub travel. It starts closed, as a learner's hub should look; X opens it (the overlay's
// back), a header opens its group, an item loads its scene over the hub, and X again unloads it.
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include <cctype>
#include <string>

#include "hub/PersistentOverlay.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace lh::app {

namespace {

using engine::GameObject;

// Names each header after the group it opens ("browser-" and the group in lower case), so a script
// clicks "browser-info" rather than the fifth template clone.
class BrowserHeaderNamer : public engine::MonoBehaviour {
public:
    void LateUpdate() override {
        for (engine::Transform* header : transform()->children()) {
            auto* label = header->gameObject()->GetComponentInChildren<engine::TextLabel>(true);
            if (!label) continue;
            std::string name(SampleScenes::BrowserHeaderPrefix);
            for (char c : label->text()) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (header->gameObject()->name() != name) header->gameObject()->setName(std::move(name));
        }
    }
};

engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

} // namespace

void SampleScenes::AddContentBrowser() {
    if (engine::FindObjectOfType<PersistentOverlay>(true)) return; // built at the first arrival only

    GameObject* go = GameObject::CreateUI(std::string(BrowserName));
    go->SetActive(false);
    go->AddComponent<engine::Canvas>()->sortingOrder = 10; // over the hub's and a content scene's canvas
    go->AddComponent<engine::GraphicRaycaster>();
    // Its own camera sees only the overlay's UI; the overlay switches it with its lists.
    auto* camera = go->AddComponent<engine::Camera>();
    camera->cullingMask = engine::LayerMask::GetMask({"UI"});
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->depth = 10.f;
    camera->setEnabled(false);
    auto* overlay = go->AddComponent<PersistentOverlay>();

    engine::Button* templateButton = SampleUi::MakeButton("BrowserTemplateButton", go->transform(), {0, 0}, {220, 50});
    auto* label = GameObject::CreateUI("Label", templateButton->transform())->AddComponent<engine::TextLabel>();
    label->raycastTarget = false; // the button under it takes the pointer
    overlay->TemplateButton = templateButton;

    GameObject* headers = GameObject::CreateUI("BrowserHeaders", go->transform());
    Rect(headers)->setSizeDelta({1800, 120});
    Rect(headers)->setAnchoredPosition({0, 380});
    auto* grid = headers->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {220, 50};
    grid->spacing = {10, 10};
    headers->AddComponent<BrowserHeaderNamer>();
    overlay->HeaderParent = headers->transform();

    GameObject* groups = GameObject::CreateUI("BrowserGroups", go->transform());
    Rect(groups)->setSizeDelta({1800, 600});
    Rect(groups)->setAnchoredPosition({0, -100});
    overlay->GroupParent = groups->transform();
    GameObject* group = GameObject::CreateUI("BrowserGroupTemplate", go->transform());
    Rect(group)->setSizeDelta({1800, 400});
    group->SetActive(false); // every group starts closed
    overlay->GroupTemplate = group->transform();

    overlay->BackButton = SampleUi::MakeButton("BrowserBackButton", go->transform(), {820, 480}, {240, 60});

    // Closed until X: the lists, and the back button, which only the overlay's back would hide.
    headers->SetActive(false);
    groups->SetActive(false);
    overlay->BackButton->gameObject()->SetActive(false);
    go->SetActive(true);
}

} // namespace lh::app
