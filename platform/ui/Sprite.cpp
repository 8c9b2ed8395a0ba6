// A sprite's mesh and its uv rectangles.
#include "platform/ui/Sprite.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/render/Texture2D.h"

namespace engine {

// Derives a sprite's mesh and uv rectangles from its rect, pivot and texture. PixelVertices is the
// shared source: the overriding geometry if there is one, else the rect's four corners. vertices()
// and uv() convert that same list in the same order, so one set of triangle indices serves both.
std::vector<Vector2> Sprite::PixelVertices() const {
    if (!geometry_.empty()) return geometry_;
    const float w = rect.width, h = rect.height;
    return {{0.f, 0.f}, {0.f, h}, {w, h}, {w, 0.f}};
}

std::vector<Vector2> Sprite::vertices() const {
    std::vector<Vector2> out = PixelVertices();
    const Vector2 pivotPixels(pivot.x * rect.width, pivot.y * rect.height);
    // For a 100 x 50 rect with a centred pivot and 100 pixels per unit, the corner (100, 50)
    // becomes (0.5, 0.25).
    for (Vector2& v : out) v = Vector2((v.x - pivotPixels.x) / pixelsPerUnit, (v.y - pivotPixels.y) / pixelsPerUnit);
    return out;
}

std::vector<uint16_t> Sprite::triangles() const {
    // Tests geometry_ as PixelVertices does, so the indices and vertices always come from the same
    // mesh.
    if (!geometry_.empty()) return triangles_;
    return {0, 1, 2, 0, 2, 3};
}

std::vector<Vector2> Sprite::uv() const {
    std::vector<Vector2> out = PixelVertices();
    // Without a texture the rect itself spans the uvs.
    const float w = texture ? static_cast<float>(texture->width()) : rect.width;
    const float h = texture ? static_cast<float>(texture->height()) : rect.height;
    const Vector2 origin = texture ? Vector2(rect.x, rect.y) : Vector2(0.f, 0.f);
    // Vertices are relative to the rect, so its corner is added first: x 32 in a rect at 64 of a
    // 256 wide texture gives 0.375. A zero dimension gives 0 instead of a division by zero.
    for (Vector2& v : out) v = Vector2(w != 0.f ? (origin.x + v.x) / w : 0.f, h != 0.f ? (origin.y + v.y) / h : 0.f);
    return out;
}

bool Sprite::OverrideGeometry(std::vector<Vector2> pixelVertices, std::vector<uint16_t> triangles) {
    // An empty triangle list passes, as 0 is a multiple of 3; an empty vertex list does not,
    // because empty geometry_ means the quad.
    bool whole = triangles.size() % 3 == 0 && !pixelVertices.empty();
    for (uint16_t i : triangles) whole = whole && i < pixelVertices.size();
    if (!whole) {
        Debug::LogError("Sprite.OverrideGeometry: " + std::to_string(triangles.size()) + " indices over " +
                        std::to_string(pixelVertices.size()) + " vertices are not whole triangles of them");
        return false;
    }
    // Stored only after the checks, so a refused call leaves the previous mesh in place.
    geometry_ = std::move(pixelVertices);
    triangles_ = std::move(triangles);
    return true;
}

Vector4 Sprite::outerUV() const {
    if (!texture) return {};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.xMin() / w, rect.yMin() / h, rect.xMax() / w, rect.yMax() / h};
}

Vector4 Sprite::innerUV() const {
    if (!texture) return {};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {(rect.xMin() + border.x) / w, (rect.yMin() + border.y) / h, (rect.xMax() - border.z) / w,
            (rect.yMax() - border.w) / h};
}

} // namespace engine
