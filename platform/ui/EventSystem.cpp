// The event systems in use and the selection of the current one.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Selectable.h"

namespace engine {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

void Send(GameObject* go, void (Selectable::*message)()) {
    if (!engine::IsAlive(go)) return;
    for (Selectable* s : go->GetComponents<Selectable>()) (s->*message)();
}
} // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
    return list.empty() ? nullptr : list.front().get();
}

void EventSystem::OnEnable() { Systems().emplace_back(this); }

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
}

void EventSystem::Start() {
    if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    selected_ = go;
    try {
        Send(old, &Selectable::OnDeselect);
        Send(go, &Selectable::OnSelect);
    } catch (...) {
        selecting_ = false;
        throw;
    }
    selecting_ = false;
}

void EventSystem::Update() {
    if (current() != this) return;
    GameObject* go = selected_.get();
    if (!go || !go->activeInHierarchy()) return;
    for (Selectable* s : go->GetComponents<Selectable>()) {
        try {
            s->OnUpdateSelected();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

} // namespace engine
