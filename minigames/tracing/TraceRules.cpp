/*
 * Turns pointer input into tracing progress and decides when a shape and its group are finished.
 * SelectShape takes a shape and advances its waypoint count, DragShape then grows a fill or a free
 * line as the level set's DrawMode and the shape's Kind ask, and CheckShapeComplete ends the step.
 * The methods hand values on through the TraceState in the Context, above all currentShape and
 * progress. SelectShape has to come first, since it builds the path whose Centre TraceRadial
 * measures from; a refused or finished shape clears currentShape, and dragging does nothing until
 * the next selection.
 */
#include "minigames/tracing/TraceRules.h"

#include <algorithm>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/DrawnLine.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/TracePath.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Application.h"

namespace lh {

using engine::Image;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

void TraceState::Reset() {
    angleLimit = 90.f;
    currentShape = nullptr;
    angle = 0.f;
    angleOffset = 0.f;
    progress = 0.f;
}

Vector3 TraceRules::PointerWorldPosition(const engine::Camera* camera) {
    Vector3 screen{0, 0, 0};
    if (!engine::Application::isMobilePlatform()) {
        auto mouse = engine::Input::mousePosition();
        screen = Vector3{mouse.x, mouse.y, 0};
    } else if (engine::Input::touchCount() > 0) {
        auto touch = engine::Input::GetTouch(0).position;
        screen = Vector3{touch.x, touch.y, 0};
    }
    Vector3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    world.z = 0;
    return world;
}

// Keeps the depth the camera returns, unlike PointerWorldPosition; the radial rule measures with
// only x and y of it, and the linear rule sets z to 0.
Vector3 TraceRules::MouseWorldPosition(const engine::Camera* camera) {
    auto mouse = engine::Input::mousePosition();
    Vector3 screen{mouse.x, mouse.y, 0};
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

float TraceRules::AngleOffset(Image::FillMethod method, int origin, bool clockwise) {
    const float sign = clockwise ? 1.f : -1.f;
    if (method == Image::FillMethod::Radial360) {
        switch (origin) {
        case 0: return 0.f;          // Bottom
        case 1: return sign * 90.f;  // Right
        case 2: return -180.f;       // Top
        case 3: return -sign * 90.f; // Left
        default: return 0.f;
        }
    }
    if (method == Image::FillMethod::Radial90) {
        switch (origin) {
        case 0: return clockwise ? -90.f : 0.f;   // BottomLeft
        case 1: return clockwise ? -180.f : 90.f; // TopLeft
        case 2: return clockwise ? 90.f : -180.f; // TopRight
        case 3: return clockwise ? 0.f : -90.f;   // BottomRight
        default: return 0.f;
        }
    }
    return 0.f;
}

namespace {

int DrawMode() {
    LevelSet* set = LevelSet::get_Current();
    return set ? set->DrawMode : 0;
}

} // namespace

void TraceRules::DragShape(Context& context) {
    TraceShape* shape = context.state->currentShape.get();
    if (!shape) return;
    const int mode = DrawMode();
    if (mode == 0) {
        switch (shape->Kind) {
        case 0: TraceRadial(context); break;
        case 1: TraceLinear(context); break;
        case 2: FillShapeAtOnce(context); break;
        default: break;
        }
    } else if (mode == 1) {
        DrawFreeLine(context);
    }
    CheckShapeComplete(context);
}

void TraceRules::TraceRadial(Context& context) {
    TraceState& s = *context.state;
    TraceShape* shape = s.currentShape.get();
    Image* fill = shape ? shape->FillImage.get() : nullptr;
    TracePath* path = shape ? shape->Path.get() : nullptr;
    if (!fill || !path) return;
    const Vector3 p = MouseWorldPosition(context.camera);
    s.pointerWorld = p;
    s.offset = Vector2{p.x - path->Centre.x, p.y - path->Centre.y};
    s.sign = fill->fillClockwise ? 1.f : -1.f;
    s.angleOffset = AngleOffset(fill->fillMethod, fill->fillOrigin, fill->fillClockwise);
    // Turns the offset so that 0 degrees lies at the fill's origin and grows in its direction. For
    // a clockwise Radial360 fill from the bottom, a pointer straight left of the centre gives 90
    // and a fill of 0.25; one straight right gives -90, wrapped below to 270 and 0.75.
    float angle = Mathf::Atan2(-s.sign * s.offset.x, -s.offset.y) * Degrees + s.angleOffset;
    if (angle < 0.f) angle += 360.f;
    s.angle = Mathf::Clamp(angle, 0.f, 360.f);
    if (context.strictAngleGuard) {
        // Keeps the fill from jumping ahead, for instance when the pointer crosses the origin
        // backwards. From a limit of 90, an angle of 350 empties the fill, while 50 passes the
        // half-way mark of 45 and raises the limit to 180; 100 then raises it to 270. Falling
        // below 45 brings it back to 90.
        if (s.angle > s.angleLimit) {
            fill->setFillAmount(0.f);
            s.progress = 0.f;
            return;
        }
        if (s.angle >= s.angleLimit * 0.5f) s.angleLimit += 90.f;
        else if (s.angle < 45.f) s.angleLimit = 90.f;
        s.angleLimit = Mathf::Clamp(s.angleLimit, 90.f, 360.f);
    }
    s.progress = Mathf::Abs(s.angle / 360.f);
    fill->setFillAmount(s.progress);
}

void TraceRules::TraceLinear(Context& context) {
    TraceState& s = *context.state;
    TraceShape* shape = s.currentShape.get();
    TracePath* path = shape ? shape->Path.get() : nullptr;
    engine::Transform* first = path ? path->get_FirstPoint() : nullptr;
    engine::Transform* last = path ? path->get_LastPoint() : nullptr;
    if (!first || !last) return;
    const Vector3 a = first->position();
    const Vector3 b = last->position();
    Vector3 p = MouseWorldPosition(context.camera);
    // Holding the pointer inside the box spanned by both ends keeps progress between 0 and 1. With
    // ends (0, 0) and (4, 0), a pointer at (3, 2) becomes (3, 0) and progress is 3 / 4 = 0.75.
    p.x = Mathf::Clamp(p.x, std::min(a.x, b.x), std::max(a.x, b.x));
    p.y = Mathf::Clamp(p.y, std::min(a.y, b.y), std::max(a.y, b.y));
    p.z = 0;
    s.pointerWorld = p;
    const float length = Vector2::Distance(a, b);
    // A path whose ends coincide is a point: reaching it is the whole way.
    s.progress = length > 0.f ? Vector2::Distance(p, a) / length : 1.f;
    if (Image* fill = shape->FillImage.get()) fill->setFillAmount(s.progress);
}

void TraceRules::FillShapeAtOnce(Context& context) {
    TraceState& s = *context.state;
    s.progress = 1.f;
    if (TraceShape* shape = s.currentShape.get())
        if (Image* fill = shape->FillImage.get()) fill->setFillAmount(1.f);
}

void TraceRules::DrawFreeLine(Context& context) {
    TraceShape* shape = context.state->currentShape.get();
    DrawnLine* line = shape ? shape->Line.get() : nullptr;
    if (!line) return;
    if (context.pen) line->SetColorGradient(*context.pen);
    const Vector3 p = PointerWorldPosition(context.camera);
    line->AddPoint(line->transform()->InverseTransformPoint(p));
    line->ApplySmoothedPositions(FreeLineSmoothing);
}

void TraceRules::CheckShapeComplete(Context& context) {
    TraceState& s = *context.state;
    TraceShape* shape = s.currentShape.get();
    TracePath* path = shape ? shape->Path.get() : nullptr;
    if (!shape || !path) return;
    // SelectShape raises NextWaypoint; until it equals the waypoint count, a full fill or a
    // pointer at the end does not finish the shape.
    if (shape->NextWaypoint == static_cast<int>(path->Waypoints.size())) {
        const int mode = DrawMode();
        if (mode == 0) {
            if (shape->RequiredFill <= s.progress) {
                shape->Done = true;
                shape->StartFillIfIncomplete();
            }
        } else if (mode == 1) {
            engine::Transform* last = path->get_LastPoint();
            if (last && Vector2::Distance(last->position(), PointerWorldPosition(context.camera)) < EndDistance)
                shape->Done = true;
        }
    }
    if (!shape->Done) return;
    shape->DrawPathLine(false, nullptr);
    shape->HideMarkers();
    // Clears currentShape, so the next DragShape call returns at once and the finished shape is
    // not completed again.
    s.Reset();
    TraceGroup* group = context.group ? context.group() : nullptr;
    if (AreAllShapesDone(group)) {
        if (context.onGroupDone) context.onGroupDone();
    } else if (PathGameAudio* audio = PathGameAudio::Instance.get()) {
        audio->PlayClip3();
    }
    // With nothing left to trace the index is -1, which leaves no shape highlighted.
    if (TraceGroup* now = context.group ? context.group() : nullptr) now->ShowOnlyShape(now->get_FirstPendingIndex());
}

void TraceRules::SelectShape(Context& context, TraceShape* shape) {
    TraceState& s = *context.state;
    s.currentShape = shape;
    if (!shape) return;
    shape->HideNextWaypoint();
    shape->NextWaypoint += 1;
    shape->ShowNextWaypoint();
    TraceGroup* group = context.group ? context.group() : nullptr;
    // An ordered group lets through a shape that is not in its list, so a shape of another group
    // can pass here and bring its own group in below.
    if (shape->Done || !group || !group->CanTrace(shape)) {
        s.Reset();
        return;
    }
    shape->StopAllCoroutines();
    if (context.pen)
        if (Image* fill = shape->FillImage.get()) fill->color = GameHelpers::GetFirstColor(context.pen);
    if (TracePath* path = shape->Path.get()) path->BeginPath();
    if (TraceGroup* own = shape->Group.get(); own && !own->Ordered && context.setGroup) context.setGroup(own);
}

void TraceRules::PlayShapeDemo(PathFollower* follower, const TraceShape* currentShape) {
    if (!follower) return;
    // A shape without a path also clears the follower's path, and then nothing is played.
    if (currentShape) follower->path = currentShape->Path;
    TracePath* path = follower->path.get();
    if (!path) return;
    path->BeginPath();
    follower->StartFollowing();
}

void TraceRules::RestartDemo(PathFollower* follower) {
    TracePath* path = follower ? follower->path.get() : nullptr;
    if (!path || !path->get_Built()) return;
    // BeginPath would keep the earlier build; this call picks up waypoints that have moved since.
    path->BeginPathAlt();
    follower->Stop();
    follower->SetTarget(0);
    follower->Resume();
}

bool TraceRules::AreAllShapesDone(const TraceGroup* group) {
    if (!group) return true;
    // A missing entry counts as done, in step with get_FirstPendingIndex, which skips it.
    return std::all_of(group->Shapes.begin(), group->Shapes.end(),
                       [](const engine::Ref<TraceShape>& shape) { return !shape || shape->Done; });
}

} // namespace lh
