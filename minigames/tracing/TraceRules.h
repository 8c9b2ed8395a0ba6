// The per-frame tracing rules shared by the tracing board and the stand-alone puzzle: how far a fill
// grows around a centre or along a line, a free line after the pointer, and when a shape and its
// group are done. They work on a trace-state record; the camera and the group-end hook are given.
#pragma once

#include <functional>

#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/anim/Gradient.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace lh {

class PathFollower;

struct TraceState {
    engine::Ref<TraceShape> currentShape;
    engine::Vector2 offset{0, 0};
    float sign = 1.f;
    float angleLimit = 90.f;
    float angle = 0.f;
    float angleOffset = 0.f;
    float progress = 0.f;
    engine::Vector3 pointerWorld;

    // Angle limit 90, no current shape, angle, angle offset and progress 0.
    void Reset();
};

class TraceRules {
public:
    static constexpr float Degrees = 57.29578f;
    static constexpr float FreeLineSmoothing = 0.3f;
    static constexpr float EndDistance = 0.5f;

    // What one run of the rules works with. `group` is read again after `onGroupDone`, which may
    // switch it.
    struct Context {
        TraceState* state = nullptr;
        engine::Camera* camera = nullptr;
        std::function<TraceGroup*()> group;
        std::function<void(TraceGroup*)> setGroup; // an unordered group taken up by SelectShape
        const engine::Gradient* pen = nullptr;     // the free line's colours; none keeps the line's own
        bool strictAngleGuard = true;
        std::function<void()> onGroupDone;
    };

    // The pointer in world space, z 0: the mouse, or on a mobile platform the first touch (screen
    // (0, 0) without one).
    static engine::Vector3 PointerWorldPosition(const engine::Camera* camera);
    // The angle offset of a radial fill by its method, origin and direction.
    static float AngleOffset(engine::Image::FillMethod method, int origin, bool clockwise);

    // Takes `shape` (under a pressed waypoint) as the current shape and advances its waypoints. A done
    // shape, or one out of order in the current group, is refused: the trace state is reset. An
    // accepted one stops its routines, takes the pen's first colour (none: its colour stays), builds
    // its path, and its own group becomes current when that group is unordered.
    static void SelectShape(Context& context, TraceShape* shape);

    // The demonstration hand walks the current shape's path when there is one, else its own path.
    static void PlayShapeDemo(PathFollower* follower, const TraceShape* currentShape);
    // Walks a path already built once more from its first point, the path built again.
    static void RestartDemo(PathFollower* follower);

    // One frame of the drag step for the current shape, then the completion test.
    static void DragShape(Context& context);
    static void TraceRadial(Context& context);
    static void TraceLinear(Context& context);
    static void FillShapeAtOnce(Context& context);
    static void DrawFreeLine(Context& context);
    static void CheckShapeComplete(Context& context);
    // True for no group and for an empty one.
    static bool AreAllShapesDone(const TraceGroup* group);

private:
    static engine::Vector3 MouseWorldPosition(const engine::Camera* camera);
};

} // namespace lh
