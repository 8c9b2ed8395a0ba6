// Sends one pointer event to the handlers of an object, or of the first object up its hierarchy
// that has one. Only enabled components on active objects receive events; a handler that throws
// is logged and the others still run.
#pragma once

#include <functional>

#include "platform/log/Debug.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class ExecuteEvents {
public:
    template <class Handler> using Function = void (*)(Handler&, PointerEventData&);

    static void PointerEnter(IPointerEnterHandler& h, PointerEventData& e) { h.OnPointerEnter(e); }
    static void PointerExit(IPointerExitHandler& h, PointerEventData& e) { h.OnPointerExit(e); }
    static void PointerDown(IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); }
    static void PointerUp(IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); }
    static void PointerClick(IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); }
    static void InitializePotentialDrag(IInitializePotentialDragHandler& h, PointerEventData& e) {
        h.OnInitializePotentialDrag(e);
    }
    static void BeginDrag(IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); }
    static void Drag(IDragHandler& h, PointerEventData& e) { h.OnDrag(e); }
    static void EndDrag(IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); }
    static void Drop(IDropHandler& h, PointerEventData& e) { h.OnDrop(e); }
    static void Scroll(IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); }

    // True when at least one handler on `target` received the event.
    template <class Handler> static bool Execute(GameObject* target, PointerEventData& data, Function<Handler> fn) {
        if (!engine::IsAlive(target)) return false;
        // Collected first: a handler may add or remove components while the event runs.
        std::vector<Ref<Component>> receivers;
        for (Component* c : target->GetComponents<Component>())
            if (ShouldSend(c) && dynamic_cast<Handler*>(c)) receivers.emplace_back(c);
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || !ShouldSend(c)) continue;
            try {
                fn(*dynamic_cast<Handler*>(c), data);
            } catch (...) { Debug::LogException(std::current_exception()); }
        }
        return !receivers.empty();
    }

    // Executes on the first object from `root` upwards that has a handler; returns that object.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, Function<Handler> fn) {
        GameObject* handler = GetEventHandler<Handler>(root);
        if (handler) Execute<Handler>(handler, data, fn);
        return handler;
    }

    template <class Handler> static bool CanHandleEvent(const GameObject* go) {
        if (!engine::IsAlive(go)) return false;
        for (Component* c : go->GetComponents<Component>())
            if (ShouldSend(c) && dynamic_cast<Handler*>(c)) return true;
        return false;
    }

    // The first object from `root` upwards with an enabled handler, or null.
    template <class Handler> static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = engine::IsAlive(root) ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

private:
    static bool ShouldSend(const Component* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }
};

} // namespace engine
