#include "core/NavGuideLine.h"

#include "core/GameManager.h"
#include "core/SceneTransitionHub.h"
#include "lessons/LessonController.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/SceneContentRegistry.h"
#include "lessons/TargetAsset.h"
#include "platform/log/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

#include <optional>

namespace lh {

void NavGuideLine::Awake() {
    // The instance is set too: interactable objects hold and release the line through it.
    SingletonBehaviour<NavGuideLine>::Awake();
    Line = GetComponent<engine::LineRenderer>();
    Path.ClearCorners();
    Player = GameManager::CurrentPlayer();
}

void NavGuideLine::Update() {
    // The line may wake before the hub's player exists.
    if (!Player) Player = GameManager::CurrentPlayer();
    ILessonTarget* pending = LessonController::Pending.Target.get();
    GuideTarget = pending && !suppressed_ ? LocatePendingTarget() : engine::Vector3::zero();
    Redraw();

    if (suppressed_ && !dynamic_cast<LocationTargetVariant*>(pending)) {
        engine::Debug::LogError(std::string(GuideSuppressedError));
        suppressed_ = false;
    }
}

engine::Vector3 NavGuideLine::LocatePendingTarget() const {
    if (SceneTransitionHub::IsLoading || !SceneContentRegistry::IsReady) return engine::Vector3::zero();
    // A missing way is logged by the locator and leaves the line without a place this frame.
    const std::optional<engine::Vector3> location =
        LevelContentSpawner::TryGetTargetLocation(LessonController::Pending.Target.get());
    return location.value_or(engine::Vector3::zero());
}

engine::Vector3 NavGuideLine::PlayerPosition() const {
    PlayerController* player = Player.get();
    return player ? player->transform()->position() : engine::Vector3::zero();
}

void NavGuideLine::Redraw() {
    engine::LineRenderer* line = Line.get();
    if (!line) return;
    // Without a player there is nowhere to draw from.
    const bool hasTarget = GuideTarget.sqrMagnitude() >= 1e-10f && Player;
    const engine::Vector3 origin = PlayerPosition();
    const bool visible = hasTarget && engine::Vector3::Distance(origin, GuideTarget) > HideDistance;
    line->setEnabled(visible);
    if (!visible) return;

    const engine::Vector3 lift(0.f, Lift, 0.f);
    if (Player->IsFlying()) {
        line->setPositionCount(2);
        line->SetPosition(0, origin + lift);
        line->SetPosition(1, GuideTarget + lift);
        return;
    }

    engine::NavMeshHit fromHit;
    engine::NavMesh::SamplePosition(origin, fromHit, SampleDistance, engine::NavMesh::AllAreas);
    // Off the mesh the line keeps what it showed last.
    if (!fromHit.hit) return;
    engine::NavMeshHit toHit;
    engine::NavMesh::SamplePosition(GuideTarget, toHit, SampleDistance, engine::NavMesh::AllAreas);
    if (toHit.hit) engine::NavMesh::CalculatePath(fromHit.position, toHit.position, engine::NavMesh::AllAreas, Path);
    else Path.ClearCorners();

    const std::vector<engine::Vector3>& corners = Path.corners();
    const int count = static_cast<int>(corners.size());
    line->setPositionCount(count);
    if (count <= 1) return;

    // The ends lie on the mesh; the bends are lifted so the line does not sink into slopes.
    SetPoint(0, engine::Vector3::zero(), corners);
    for (int i = 1; i < count - 1; ++i) SetPoint(i, lift, corners);
    SetPoint(count - 1, engine::Vector3::zero(), corners);
}

void NavGuideLine::SetPoint(int index, const engine::Vector3& offset, std::span<const engine::Vector3> corners) {
    engine::LineRenderer* line = Line.get();
    if (!line || index < 0 || index >= static_cast<int>(corners.size())) return;
    line->SetPosition(index, corners[static_cast<size_t>(index)] + offset);
}

} // namespace lh
