// Shared scene pieces for the pointer tests: an event system with its input module, overlay
// canvases with images, and a component that records every pointer event it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

// Builds small scenes in which pointer input can be driven and read back as text. SetUp of the
// test base creates one event system with its input module; a test then adds canvases and images,
// and may put a recorder on an image or on a 3D object. Events from the driver reach the
// recorders, which write to one shared EventLog, so the order across different objects is kept.
// HitsAt skips events and asks the event system directly what lies under a point.
class PointerRecorder : public engine::MonoBehaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IDropHandler {
public:
    void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    // The click count becomes part of the entry, so a single click reads "click1" and a second one
    // counted with it would read "click2".
    void OnPointerClick(engine::PointerEventData& e) override { Add("click" + std::to_string(e.clickCount)); }
    void OnBeginDrag(engine::PointerEventData&) override { Add("begin"); }
    void OnDrag(engine::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Add("end"); }
    void OnDrop(engine::PointerEventData& e) override {
        // Runs on the object dropped onto, while the name in brackets is that of the dragged one:
        // "Side:drop(Near)" when Near lands on Side. A drop with no dragged object is logged as
        // "none" instead of dereferencing null.
        Add("drop(" + (e.pointerDrag ? e.pointerDrag->name() : std::string("none")) + ")");
    }

private:
    void Add(const std::string& what) { EventLog::Add(gameObject()->name() + ":" + what); }
};

class PointerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("EventSystem");
        eventSystem = go->AddComponent<engine::EventSystem>();
        module = go->AddComponent<engine::StandaloneInputModule>();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = engine::GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        // The raycaster makes the canvas's images visible to RaycastAll, and so to HitsAt and the
        // driven pointer.
        go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // An image centred on its parent's centre plus `offset`, in canvas pixels (which are screen
    // pixels on an overlay canvas of scale 1).
    engine::GameObject* MakeImage(const std::string& name, engine::Component* parent, engine::Vector2 size,
                                  engine::Vector2 offset = {0, 0}, bool record = false) {
        return MakeImage(name, parent->gameObject(), size, offset, record);
    }
    engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                                  engine::Vector2 offset = {0, 0}, bool record = false) {
        auto* go = engine::GameObject::CreateUI(name, parent->transform());
        go->AddComponent<engine::Image>();
        // CreateUI gives the object a RectTransform, which is what makes this unchecked cast
        // valid.
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(offset);
        if (record) go->AddComponent<PointerRecorder>();
        return go;
    }

    std::vector<std::string> HitsAt(engine::Vector2 screen) {
        engine::PointerEventData data(eventSystem);
        data.position = screen;
        std::vector<engine::RaycastResult> results;
        // Brings canvas layout up to date first, so images made or moved in the same test are
        // found where they now are without a frame being stepped.
        engine::Canvas::ForceUpdateCanvases();
        eventSystem->RaycastAll(data, results);
        std::vector<std::string> names;
        // Names keep the order of the raycast results, front to back; a result without an object
        // shows as "?".
        for (auto& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "?");
        return names;
    }

    // The middle of a 1920 x 1080 screen.
    static constexpr engine::Vector2 Centre{960, 540};
    engine::EventSystem* eventSystem = nullptr;
    engine::StandaloneInputModule* module = nullptr;
};

} // namespace lh::test
