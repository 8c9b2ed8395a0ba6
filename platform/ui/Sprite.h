// A picture for images: a rectangle of a texture, with its pivot and pixels per unit, nine-slice
// borders and the mesh it is drawn with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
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

    // The sprite's mesh: vertices in world units around the pivot, 16-bit triangles, uvs of the
    // texture. Until OverrideGeometry gives another, it is the quad over `rect`.
    std::vector<Vector2> vertices() const;
    std::vector<uint16_t> triangles() const;
    std::vector<Vector2> uv() const;
    // Vertices in pixels from the rect's lower-left corner, as the engine takes them. A triangle
    // list that is not whole triangles or names a missing vertex is refused with an error.
    bool OverrideGeometry(std::vector<Vector2> pixelVertices, std::vector<uint16_t> triangles);

    // The rect, and the rect inside the borders, in uvs of the texture: (xMin, yMin, xMax, yMax).
    // Zero without a texture.
    Vector4 outerUV() const;
    Vector4 innerUV() const;

    Rect rect;
    Vector2 pivot{0.5f, 0.5f}; // normalised
    float pixelsPerUnit = 100.f;
    std::shared_ptr<Texture2D> texture;
    // Nine-slice borders in pixels: x left, y bottom, z right, w top.
    Vector4 border;
    // Placed in an atlas: drawn with its own mesh rather than a quad over the rect.
    bool packed = false;

private:
    std::vector<Vector2> PixelVertices() const;

    std::vector<Vector2> geometry_; // pixels from the rect's lower-left corner; empty = the quad
    std::vector<uint16_t> triangles_;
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
