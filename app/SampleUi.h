// The sample scenes' UI building blocks: rectangles with an image where the pointer can hit them.
#pragma once

#include <string>

#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lh::app::SampleUi {

// A rectangle with an image at `offset` from its parent's centre.
inline engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 offset,
                               engine::Vector2 size) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Image>();
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(offset);
    return go;
}

inline engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 offset,
                                  engine::Vector2 size) {
    return Box(name, parent, offset, size)->AddComponent<engine::Button>();
}

} // namespace lh::app::SampleUi
