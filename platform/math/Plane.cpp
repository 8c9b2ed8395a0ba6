// Plane: construction from points and normals, and the ray query.
#include "platform/math/Plane.h"

namespace engine {

// Derives a plane's unit normal and matching distance, and solves for where a ray meets it.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }

Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = inNormal.normalized();
    // Must use the normalised normal, or distance would be scaled by the input's length.
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float towards = Vector3::Dot(ray.direction(), normal);
    float offset = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Mathf::Approximately(towards, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // For the plane y = 2 and a ray from y = 5 pointing down, this is -3 / -1 = 3.
    enter = offset / towards;
    // A ray starting on the plane gives 0, which is not a hit.
    return enter > 0.0f;
}

} // namespace engine
