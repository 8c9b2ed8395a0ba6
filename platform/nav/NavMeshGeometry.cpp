/*
 * Collects bake geometry as two flat lists, vertices and triangle indices. Floors and box sides
 * are built as quads, while quads and single triangles append straight to the lists. Corners are
 * not shared between shapes, since each append brings its own vertices.
 */
#include "platform/nav/NavMeshGeometry.h"

namespace engine {

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

// a, b, c, d go clockwise seen from the front.
void NavMeshGeometry::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    // Must be read before the insert, because the new indices count from it. With 4 vertices
    // stored, the quad becomes triangles 4, 5, 6 and 4, 6, 7, split along a-c.
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshGeometry::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
    AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ});
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size) {
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    AddFloor(lo.x, lo.z, hi.x, hi.z, hi.y);                                                  // top
    AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}); // -z side
    AddQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}); // +z side
    AddQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}); // -x side
    AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}); // +x side
}

} // namespace engine
