/*
 * Builds a two-level menu from the content index and moves between three states: headers, an open
 * group, and a loaded scene. Awake prepares the content service and hides the template, Start asks
 * for the index, and BuildList fills groups_ and wires the buttons. Those listeners carry a
 * group's position in groups_, which ShowGroup and HideGroup check against the list before use.
 * LoadScene hides the menu and Back restores it, while Update derives the camera from the menu's
 * state.
 */
#include "hub/PersistentOverlay.h"

#include "core/AddressablesService.h"
#include "platform/content/ContentSystem.h"
#include "platform/input/Input.h"
#include "platform/object/Clone.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"

namespace lh {

void PersistentOverlay::Awake() {
    AddressablesService::ReleaseAll();
    // The release leaves the content system without the catalog the service keeps; every other
    // load by key in this run (an additive scene slot, say) would find no scene. Hand it back.
    if (AddressablesService::Locator) engine::ContentSystem::AddResourceLocator(AddressablesService::Locator);
    engine::Object::DontDestroyOnLoad(gameObject());
    if (engine::Button* button = TemplateButton.get()) button->gameObject()->SetActive(false);
}

void PersistentOverlay::Start() {
    // The index arrives through a callback, so groups_ stays empty and the buttons have no
    // listeners until BuildList has run.
    AddressablesService::BuildContentIndex(engine::Action<const ContentIndex&>(this, &PersistentOverlay::BuildList));
}

engine::Button* PersistentOverlay::CloneButton(engine::Transform* parent, const std::string& label) {
    engine::Button* original = TemplateButton.get();
    engine::GameObject* copy = original ? engine::Instantiate(original->gameObject(), parent) : nullptr;
    if (!copy) return nullptr;
    // The search includes inactive objects, because the copy is still as inactive as the template
    // that Awake switched off.
    if (auto* text = copy->GetComponentInChildren<engine::TextLabel>(true)) text->setText(label);
    copy->SetActive(true);
    return copy->GetComponent<engine::Button>();
}

void PersistentOverlay::BuildList(const ContentIndex& groups) {
    engine::Button* back = BackButton.get();
    for (const auto& [groupName, keys] : groups.Entries()) {
        // Taken before the push below, so it is the position this container gets. A container that
        // could not be made is pushed as null too, which keeps later groups' numbers right.
        const size_t group = groups_.size();
        engine::GameObject* container =
            GroupTemplate ? engine::Instantiate(GroupTemplate->gameObject(), GroupParent.get()) : nullptr;
        if (container) container->setName(groupName);
        groups_.emplace_back(container);

        if (engine::Button* header = CloneButton(HeaderParent.get(), groupName))
            header->onClick.AddListener(engine::Action<>::Bound(this, [this, group] { ShowGroup(group); }));
        for (const std::string& key : keys) {
            engine::Button* item = CloneButton(container ? container->transform() : nullptr, key);
            if (!item) continue;
            item->gameObject()->setName(key);
            // The key is captured by value, since the listener outlives this loop and must not
            // depend on the index passed in.
            item->onClick.AddListener(engine::Action<>::Bound(this, [this, key, group] { LoadScene(key, group); }));
        }
        // Back gets one listener per group, so a press hides every container, whichever one was
        // open.
        if (back) back->onClick.AddListener(engine::Action<>::Bound(this, [this, group] { HideGroup(group); }));
    }
    if (back) back->onClick.AddListener(engine::Action<>(this, &PersistentOverlay::Back));
}

void PersistentOverlay::ShowGroup(size_t group) {
    if (engine::GameObject* container = group < groups_.size() ? groups_[group].get() : nullptr)
        container->SetActive(true);
}

void PersistentOverlay::HideGroup(size_t group) {
    if (engine::GameObject* container = group < groups_.size() ? groups_[group].get() : nullptr)
        container->SetActive(false);
}

void PersistentOverlay::LoadScene(const std::string& key, size_t group) {
    // Hiding the group parent also turns the overlay's camera off in the next Update. The group
    // itself is closed as well, so it does not reappear when Back shows the parent again.
    if (engine::Transform* headers = HeaderParent.get()) headers->gameObject()->SetActive(false);
    if (engine::Transform* parent = GroupParent.get()) parent->gameObject()->SetActive(false);
    HideGroup(group);
    AddressablesService::LoadSceneAdditive(key, {});
}

void PersistentOverlay::Back() {
    if (engine::Transform* parent = GroupParent.get()) parent->gameObject()->SetActive(true);
    if (engine::Transform* headers = HeaderParent.get()) headers->gameObject()->SetActive(true);
    if (engine::Button* back = BackButton.get()) back->gameObject()->SetActive(false);
    AddressablesService::UnloadScene({});
    if (auto* events = GetComponentInChildren<engine::EventSystem>(true)) events->setEnabled(true);
}

void PersistentOverlay::Update() {
    if (auto* camera = GetComponent<engine::Camera>()) {
        engine::Transform* parent = GroupParent.get();
        camera->setEnabled(parent && parent->gameObject()->activeInHierarchy());
    }
    if (!engine::Input::GetKeyDown(engine::KeyCode::X)) return;
    engine::Transform* headers = HeaderParent.get();
    // X works in steps. With the headers showing, the first press only hides them; the next one
    // runs the back button's listeners, which close the groups and call Back, and the headers
    // return. After LoadScene the headers are already hidden, so a single press goes back.
    if (headers && headers->gameObject()->activeSelf()) headers->gameObject()->SetActive(false);
    else if (engine::Button* back = BackButton.get()) back->onClick.Invoke();
}

} // namespace lh
