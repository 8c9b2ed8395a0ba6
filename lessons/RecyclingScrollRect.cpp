// Starting and reloading a recycling list.
#include "lessons/RecyclingScrollRect.h"

#include "lessons/CellPool.h"
#include "platform/log/Debug.h"
#include "platform/runtime/Application.h"

namespace lh {

void RecyclingScrollRect::Start() {
    if (!engine::Application::isPlaying() || !Prototype || Controller) return; // set up by an early reload
    SetUp();
}

void RecyclingScrollRect::Initialize(int32_t direction, std::shared_ptr<engine::Prefab> prototype,
                                     engine::Vector2 prototypeSize, float spacing) {
    Direction = direction;
    Prototype = std::move(prototype);
    PrototypeSize = prototypeSize;
    Spacing = spacing;
    SetUp();
}

void RecyclingScrollRect::SetUp() {
    cellStep_ = {PrototypeSize.x + Spacing, PrototypeSize.y + Spacing};
    Controller.reset(); // a second set-up takes the first one's cells back and removes its pool
    Controller = std::make_unique<RecyclingListController>(*this);
}

bool RecyclingScrollRect::SetUpIfNeeded() {
    if (Controller) return true;
    if (!Prototype) return false;
    SetUp();
    return true;
}

void RecyclingScrollRect::ReloadData(int count) {
    if (!SetUpIfNeeded()) {
        engine::Debug::LogWarning("A recycling list without a cell prototype cannot show records");
        return;
    }
    Controller->ReloadData(count);
}

} // namespace lh
