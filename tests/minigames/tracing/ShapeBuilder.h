// Builds traceable groups and shapes for the tracing tests: a shape with a path of waypoints, two
// markers and a fill image, woken once its fields are set.
#pragma once

#include <string>
#include <vector>

#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/object/GameObject.h"
#include "platform/object/Tags.h"
#include "platform/ui/Image.h"

namespace lh::test {

// Creates ready-to-trace objects in code. MakeShape hangs a fill image, two markers and a path of
// waypoints under one shape object and activates it last; MakeGroup repeats this for a row of
// shapes and lists them in a group. ShapeParts hands a test direct pointers to the pieces, which
// it does not own: they belong to the created game objects.
struct ShapeParts {
    TraceShape* shape = nullptr;
    TracePath* path = nullptr;
    engine::Image* fill = nullptr;
};

inline ShapeParts MakeShape(const std::string& name, engine::Transform* parent,
                            const std::vector<engine::Vector3>& waypoints, int kind = 0) {
    // The tag has to be defined before setTag uses it below.
    engine::Tags::Define(std::string(TraceShape::FillTag));
    auto* go = engine::GameObject::Create(name, parent);
    // Held inactive so that the shape wakes with its fill, markers and path already beneath it.
    go->SetActive(false);
    ShapeParts parts;
    parts.shape = go->AddComponent<TraceShape>();
    parts.shape->Kind = kind;
    auto* fill = engine::GameObject::CreateUI("Fill");
    fill->transform()->SetParent(go->transform(), false);
    // The markers carry images too, so the tag is what tells the fill apart from them.
    fill->setTag(std::string(TraceShape::FillTag));
    parts.fill = fill->AddComponent<engine::Image>();
    auto* start = engine::GameObject::CreateUI("StartMarker");
    start->transform()->SetParent(go->transform(), false);
    start->AddComponent<engine::Image>();
    auto* end = engine::GameObject::CreateUI("EndMarker");
    end->transform()->SetParent(go->transform(), false);
    end->AddComponent<engine::Image>();
    parts.shape->StartMarker = start->transform();
    parts.shape->EndMarker = end->transform();
    auto* pathObject = engine::GameObject::Create("Path", go->transform());
    parts.path = pathObject->AddComponent<TracePath>();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        auto* waypoint = engine::GameObject::Create("Waypoint" + std::to_string(i), pathObject->transform());
        // Waypoints are given as world positions, so an offset on the parent does not shift them;
        // their order in the list is the order in the path.
        waypoint->transform()->setPosition(waypoints[i]);
        parts.path->Waypoints.emplace_back(waypoint->transform());
    }
    go->SetActive(true);
    return parts;
}

// A group of `count` shapes named "shape-<i>-0", each with a path of two waypoints.
inline TraceGroup* MakeGroup(const std::string& name, int count, bool ordered, std::vector<ShapeParts>* out = nullptr) {
    auto* go = engine::GameObject::Create(name);
    auto* group = go->AddComponent<TraceGroup>();
    group->Ordered = ordered;
    for (int i = 0; i < count; ++i) {
        ShapeParts parts =
            MakeShape("shape-" + std::to_string(i) + "-0", go->transform(), {{float(i), 0, 0}, {float(i), 1, 0}});
        group->Shapes.emplace_back(parts.shape);
        // Parts are appended, so a vector that already holds some keeps them.
        if (out) out->push_back(parts);
    }
    return group;
}

} // namespace lh::test
