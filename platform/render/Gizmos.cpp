// The gizmo record, forgotten with the colour at every runtime reset.
#include "platform/render/Gizmos.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

Color Gizmos::color{1.f, 1.f, 1.f, 1.f};

namespace {
// Built on first use, so a draw made during another file's static initialization still finds a
// live list.
std::vector<Gizmos::Drawn>& Record() {
    static std::vector<Gizmos::Drawn> record; // forgotten by gizmoReset below
    return record;
}
const ResetWithRuntime gizmoColourReset{Gizmos::color};
const ResetWithRuntime gizmoReset{[] { Record().clear(); }};
} // namespace

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    // The colour is copied into the entry; changing it later affects only later draws.
    Record().push_back({Shape::Sphere, color, center, Vector3(), radius});
}
void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    Record().push_back({Shape::WireCube, color, center, size});
}
void Gizmos::DrawLine(const Vector3& from, const Vector3& to) { Record().push_back({Shape::Line, color, from, to}); }

// The live list, not a copy: later draws show up in it and may move its elements.
const std::vector<Gizmos::Drawn>& Gizmos::Recorded() { return Record(); }
void Gizmos::Clear() { Record().clear(); }

} // namespace engine
