// Editor gizmo drawing, recorded headless: each call with the colour in force, in call order.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class Gizmos {
public:
    enum class Shape { Sphere, WireCube, Line };
    // Sphere: `a` centre, `radius`. Wire cube: `a` centre, `b` size. Line: `a` to `b`.
    struct Drawn {
        Shape shape;
        Color color;
        Vector3 a;
        Vector3 b;
        float radius = 0.f;
    };

    static Color color; // white after every reset
    static void DrawSphere(const Vector3& center, float radius);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawLine(const Vector3& from, const Vector3& to);

    static const std::vector<Drawn>& Recorded();
    static void Clear();
};

} // namespace engine
