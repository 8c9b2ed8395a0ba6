// A picture for images: a rectangle of a texture, with its pivot and pixels per unit.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"

namespace engine {

class Texture2D;

class Sprite : public Object {
public:
    explicit Sprite(std::string name = {}) : Object(std::move(name)) {}

    // `pivot` is normalised (0.5, 0.5 = centre), as the engine's Sprite.Create takes it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.f);

    // The sprite's extent in world units around its pivot, flat in z.
    Bounds bounds() const {
        const float w = rect.width / pixelsPerUnit;
        const float h = rect.height / pixelsPerUnit;
        return Bounds(Vector3((0.5f - pivot.x) * w, (0.5f - pivot.y) * h, 0.f), Vector3(w, h, 0.f));
    }

    Rect rect;
    Vector2 pivot{0.5f, 0.5f}; // normalised
    float pixelsPerUnit = 100.f;
    std::shared_ptr<Texture2D> texture;
};

inline std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                              const Vector2& pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

} // namespace engine
