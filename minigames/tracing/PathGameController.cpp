// The puzzle controller's input, tracing and demonstration; its level flow is in
// PathGameLevelFlow.cpp.
#include "minigames/tracing/PathGameController.h"

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/TracePath.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Tags.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Renderer.h"

namespace lh {

using engine::Vector2;
using engine::Vector3;

// A later controller leaves a live Instance in place but still selects the tracing set. The tags
// are defined here, before HandleInput compares colliders against them.
void PathGameController::Awake() {
    if (!Instance) Instance = this;
    LevelSet::CurrentSetName = std::string(LevelSet::TracingSetName);
    engine::Tags::Define(std::string(WaypointTag));
    engine::Tags::Define(std::string(StartTag));
    engine::Tags::Define(std::string(TitleTag));
}

// Built anew for each rule call, so camera and pen are those of the moment. The state pointer and
// the callbacks reach into this controller, so a context must not outlive it. The group is read
// through a function because it can change while a rule runs, for instance when OnGroupComplete
// moves on to the next figure.
TraceRules::Context PathGameController::RulesContext() {
    TraceRules::Context context;
    context.state = &trace;
    context.camera = engine::Camera::main();
    context.group = [this] { return currentGroup.get(); };
    context.setGroup = [this](TraceGroup* group) { currentGroup = group; };
    context.pen = selectedPen ? &selectedPen->gradient : nullptr;
    context.strictAngleGuard = strictAngleGuard;
    context.onGroupDone = [this] { OnGroupComplete(); };
    return context;
}

void PathGameController::SetTrail(bool on) {
    if (engine::ParticleSystem* trail = trailParticles.get()) trail->emission.enabled = on;
}

void PathGameController::HandleInput() {
    const Vector3 p = GetPointerWorldPosition(engine::Camera::main());
    SetPointerMarkerPosition(p);
    TraceGroup* group = currentGroup.get();
    // The marker has already been moved, so it keeps following the pointer over a finished figure
    // while tracing is blocked.
    if (!group || group->Done) return;
    if (!engine::Input::GetMouseButton(0)) {
        // True only in the frame of the release, so the demonstration is rescheduled and the open
        // stroke dropped once, not in each idle frame.
        if (engine::Input::GetMouseButtonUp(0)) {
            SetTrail(false);
            HidePointerMarker();
            PrepareGroup(currentGroup.get(), ReleaseDemoDelay);
            ClearCurrentShape();
        }
    } else {
        // A ray of zero length is a point test: it returns a collider lying under the pointer.
        lastHit = engine::Physics2D::Raycast(Vector2{p.x, p.y}, Vector2{0, 0});
        if (engine::Collider2D* collider = lastHit.collider()) {
            SetTrail(true);
            engine::GameObject* hitObject = collider->gameObject();
            // The shape is offered to the rules in each held frame over a waypoint, while the
            // marker appears and the demonstration stops only in the frame of the press.
            if (hitObject->CompareTag(WaypointTag)) {
                SelectShape(lastHit);
                if (engine::Input::GetMouseButtonDown(0)) {
                    // Read again instead of using the earlier pointer, since SelectShape can
                    // replace the current group through the context's setGroup.
                    if (TraceGroup* now = currentGroup.get()) now->CancelInvoke();
                    StopFollowers();
                    ShowPointerMarker();
                }
            } else if (hitObject->CompareTag(StartTag) && engine::Input::GetMouseButtonDown(0)) {
                StopFollowers();
                ShowPointerMarker();
            }
        }
    }
    TraceShape* shape = trace.currentShape.get();
    if (!shape || shape->Done) return;
    if (LevelSet* set = LevelSet::get_Current(); set && set->StrictPath) {
        // In strict mode the pointer must stay over some collider, whatever its tag; leaving them
        // all resets the shape and ends this frame's tracing before DragShape.
        if (!engine::Physics2D::Raycast(Vector2{p.x, p.y}, Vector2{0, 0}).collider()) {
            if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip4Restart();
            ClearCurrentShape();
            return;
        }
    }
    DragShape();
}

void PathGameController::SelectShape(const engine::RaycastHit2D& hit) {
    engine::Transform* hitTransform = hit.transform();
    TraceRules::Context context = RulesContext();
    // The collider may sit on a child of the shape, so the shape is looked up through the parents;
    // a hit without one passes null to the rules.
    TraceRules::SelectShape(context, hitTransform ? hitTransform->GetComponentInParent<TraceShape>() : nullptr);
}

void PathGameController::DragShape() {
    TraceRules::Context context = RulesContext();
    TraceRules::DragShape(context);
}

void PathGameController::TraceRadial() {
    TraceRules::Context context = RulesContext();
    TraceRules::TraceRadial(context);
}

void PathGameController::TraceLinear() {
    TraceRules::Context context = RulesContext();
    TraceRules::TraceLinear(context);
}

void PathGameController::FillShapeAtOnce() {
    TraceRules::Context context = RulesContext();
    TraceRules::FillShapeAtOnce(context);
}

void PathGameController::DrawFreeLine() {
    TraceRules::Context context = RulesContext();
    TraceRules::DrawFreeLine(context);
}

void PathGameController::CheckShapeComplete() {
    TraceRules::Context context = RulesContext();
    TraceRules::CheckShapeComplete(context);
}

void PathGameController::ClearCurrentShape() {
    if (TraceShape* shape = trace.currentShape.get()) shape->ResetShape();
    trace.Reset();
}

// Stops the running demonstration, picks the group's first pending shape and schedules its
// demonstration after the delay. The stop comes before the index check, so a group without a valid
// pending shape leaves nothing scheduled.
void PathGameController::PrepareGroup(TraceGroup* group, float delay) {
    if (!group) return;
    StopFollowers();
    const int index = group->get_FirstPendingIndex();
    if (index < 0 || index > static_cast<int>(group->Shapes.size()) - 1) return;
    if (LevelBuilder* builder = board.get())
        for (const engine::Ref<TraceGroup>& other : builder->Groups)
            if (other && other.get() != group) other->ShowOnlyShape(-1);
    TraceShape* shape = group->Shapes[static_cast<size_t>(index)].get();
    TracePath* path = shape ? shape->Path.get() : nullptr;
    if (PathFollower* follower = demoFollower.get()) {
        follower->path = path;
        // The hand is put on the start now, although the walk begins only after the delay; without
        // a first point it stays where it is.
        if (engine::Transform* first = path ? path->get_FirstPoint() : nullptr)
            follower->transform()->setPosition(first->position());
    }
    group->ShowOnlyShape(index);
    Invoke(
        DemoInvokeName, [this] { PlayShapeDemo(); }, delay);
}

void PathGameController::PlayShapeDemo() { TraceRules::PlayShapeDemo(demoFollower.get(), trace.currentShape.get()); }

void PathGameController::RestartDemo() { TraceRules::RestartDemo(demoFollower.get()); }

void PathGameController::StopFollowers() {
    // Stopping the follower alone would not be enough: a demonstration still waiting for its delay
    // would set it off again.
    CancelInvoke(DemoInvokeName);
    if (PathFollower* follower = demoFollower.get()) follower->Stop();
}

void PathGameController::SetMarkerVisible(bool visible) {
    if (engine::Component* marker = pointerMarker.get())
        if (auto* renderer = marker->GetComponentInChildren<engine::Renderer>()) renderer->setEnabled(visible);
}

void PathGameController::SetPointerMarkerPosition(const Vector3& position) {
    if (engine::Component* marker = pointerMarker.get()) marker->transform()->setPosition(position);
}

void PathGameController::SetMarkerNormalScale() {
    if (engine::Component* marker = pointerMarker.get()) marker->transform()->setLocalScale(markerScale);
}

void PathGameController::SetMarkerReducedScale() {
    if (engine::Component* marker = pointerMarker.get()) marker->transform()->setLocalScale(reducedMarkerScale);
}

void PathGameController::Pause() {
    // A second call, or one made while input is already off, leaves the clock untouched.
    if (!inputEnabled) return;
    if (LevelTimer* timer = LevelTimer::Instance.get()) timer->Pause();
    inputEnabled = false;
}

void PathGameController::Resume() {
    if (LevelTimer* timer = LevelTimer::Instance.get(); timer && !PathGameSession::Instance) timer->Resume();
    inputEnabled = true;
}

} // namespace lh
