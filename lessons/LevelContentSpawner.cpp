/*
 * Works out the point in the current scene that leads the player towards a lesson target. A target
 * in another scene is replaced by the door to the next scene on the route, and one in another area
 * by the portal to the next area; only a target in the player's own area is located itself. Live
 * objects come from SceneContentRegistry, while the visited sets and Candidates are scratch state
 * that must be cleared before each search. Failures travel as TargetLocationError, which
 * TryGetTargetLocation turns into a log entry and an empty result.
 */
#include "lessons/LevelContentSpawner.h"

#include "core/SceneTransitionHub.h"
#include "hub/interactables/HubInteractable.h"
#include "hub/interactables/InteractableObject.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/player/PlayerController.h"
#include "lessons/SceneContentRegistry.h"
#include "lessons/SceneIndexTarget.h"
#include "lessons/TargetAsset.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lh {

namespace {

using engine::StringUtil;

// Without a player this gives the origin, and the current area is then judged from there.
engine::Vector3 PlayerPosition() {
    PlayerController* player = PlayerController::Instance.get();
    return player ? player->transform()->position() : engine::Vector3{};
}

std::string TargetName(const ILessonTarget& target) {
    if (auto* object = dynamic_cast<const engine::Object*>(&target)) return object->name();
    return "scene " + std::to_string(target.SceneIndex()) + ", area " + std::to_string(target.Id());
}

// The match is by address, not by ids: the registered object must refer to this very target. The
// kind test spares the search for targets of another type.
template <class Kind>
LocatedObject* FindLocated(const std::vector<engine::Ref<LocatedObject>>& list, const ILessonTarget& target) {
    if (!dynamic_cast<const Kind*>(&target)) return nullptr;
    for (const auto& entry : list) {
        LocatedObject* object = entry.get();
        if (object && object->LessonTarget() == &target) return object;
    }
    return nullptr;
}

InteractableObject* FindInteractable(const ILessonTarget& target) {
    if (!dynamic_cast<const LocationTargetVariant*>(&target)) return nullptr;
    for (const auto& entry : SceneContentRegistry::Interactables) {
        InteractableObject* object = entry.get();
        if (object && static_cast<const ILessonTarget*>(object->Target.get()) == &target) return object;
    }
    return nullptr;
}

// Parts that have all been destroyed leave as little to walk up to as an empty list.
bool HasParts(const InteractableObject& object) {
    return std::any_of(object.Parts.begin(), object.Parts.end(),
                       [](const auto& part) { return static_cast<bool>(part); });
}

// A door seen from the scene: its anchor object when it has one, else a step behind its facing.
std::optional<engine::Vector3> SourceLocation(const LocationTarget& target) {
    // The spawn point test comes before the general component test, which would return the door's
    // own position instead. A null source fails each cast and ends in nullopt.
    engine::Object* source = target.Source.get();
    if (auto* spawn = dynamic_cast<SpawnPoint*>(source)) {
        if (auto* interactable = dynamic_cast<HubInteractable*>(spawn)) {
            if (engine::Transform* anchor = interactable->Anchor.get()) return anchor->position();
        }
        // With no rotation, forward along +z and SpawnPosition (4, 0, 10), the result is (4, 0,
        // 7.5).
        const engine::Vector3 forward = engine::Quaternion::Euler(spawn->SpawnRotation) * engine::Vector3::forward();
        return spawn->SpawnPosition - forward * 2.5f;
    }
    if (auto* component = dynamic_cast<engine::Component*>(source)) return component->transform()->position();
    if (auto* object = dynamic_cast<engine::GameObject*>(source)) return object->transform()->position();
    return std::nullopt;
}

} // namespace

// An empty result means one thing only: a whole-scene target whose scene is already current. Other
// failures throw.
std::optional<engine::Vector3> LevelContentSpawner::GetTargetLocation(const ILessonTarget& target) {
    const int32_t current = SceneTransitionHub::CurrentSceneIndex;
    bool found = true;
    if (target.SceneIndex() == current) {
        engine::Vector3 location = LocateInScene(target, found);
        if (!found) return std::nullopt;
        return location;
    }

    // The search only adds to this set, so scenes left from an earlier call would look like dead
    // ends.
    VisitedScenes.clear();
    const std::optional<int32_t> next = FindNextScene(target.SceneIndex(), current);
    if (!next) throw TargetLocationError(StringUtil::Format(SceneRouteError, current, target.SceneIndex()));

    SpawnPoint* door = nullptr;
    for (const auto& entry : SceneContentRegistry::SpawnPoints) {
        SpawnPoint* point = entry.get();
        if (point && point->HomeScene == current && point->LinkedScene == *next) {
            door = point;
            break;
        }
    }
    if (!door) throw TargetLocationError(StringUtil::Format(PassageMissingError, current, target.SceneIndex(), *next));

    // The door's area is where it stands: the portals around it decide, as they do for the player.
    const LocationTarget doorTarget(door->HomeScene, DetermineAreaAt(door->transform()->position()), door);
    // The player may be in another area than the door, in which case this returns a portal on the
    // way to it. A LocationTarget yields a point or throws, so found stays true here.
    return LocateInScene(doorTarget, found);
}

std::optional<engine::Vector3> LevelContentSpawner::TryGetTargetLocation(const ILessonTarget* target) {
    if (!target) return std::nullopt;
    try {
        std::optional<engine::Vector3> location = GetTargetLocation(*target);
        lastError_.clear();
        return location;
    } catch (const TargetLocationError& error) {
        // A repeated failure is logged once, until the message changes or a success clears it: A,
        // A, B gives two entries, while A, success, A logs A twice.
        if (lastError_ != error.what()) {
            lastError_ = error.what();
            engine::Debug::LogError(lastError_);
        }
        return std::nullopt;
    }
}

engine::Vector3 LevelContentSpawner::LocateInScene(const ILessonTarget& target, bool& found) {
    found = true;
    CurrentArea = DetermineCurrentArea();
    // The target itself is not looked up or activated until the player's area matches its own.
    if (target.Id() != CurrentArea) {
        const int32_t next = FindNextArea(CurrentArea, target.Id());
        for (const auto& entry : SceneContentRegistry::AreaPortals) {
            AreaPortal* portal = entry.get();
            if (portal && portal->Area == CurrentArea && portal->LeadsTo == next)
                return portal->transform()->position();
        }
        throw TargetLocationError(
            StringUtil::Format(PassageMissingError, SceneTransitionHub::CurrentSceneIndex, target.SceneIndex(), next));
    }

    // Asking for a location has a side effect here: the object found is switched on.
    if (LocatedObject* object = FindLocated<ObjectTarget>(SceneContentRegistry::TargetObjects, target)) {
        object->gameObject()->SetActive(true);
        return object->GetLocation();
    }
    if (LocatedObject* anchor = FindLocated<ObjectLocationTarget>(SceneContentRegistry::ObjectAnchors, target)) {
        anchor->gameObject()->SetActive(true);
        return anchor->GetLocation();
    }
    if (InteractableObject* interactable = FindInteractable(target)) {
        if (!HasParts(*interactable))
            throw TargetLocationError(StringUtil::Format(InteractablePartsError, interactable->name()));
        // Activated first: an object that never woke has not found its collider yet.
        interactable->gameObject()->SetActive(true);
        return interactable->GetClosestPointToPlayer();
    }
    // A LocationTarget without a usable source falls through to the error at the end.
    if (auto* location = dynamic_cast<const LocationTarget*>(&target)) {
        if (std::optional<engine::Vector3> point = SourceLocation(*location)) return *point;
    } else if (dynamic_cast<const SceneIndexTarget*>(&target)) {
        // A whole-scene step whose scene is already shown: nothing to lead to, and no error to
        // raise again on every frame.
        found = false;
        return {};
    }
    throw TargetLocationError(StringUtil::Format(TargetKindError, TargetName(target)));
}

// Searches backwards from the target scene, so the scene that lists current is the next one to
// enter. With current 1, target 5 and links 5 to 3 and 3 to 1, the call for 5 recurses into 3,
// which returns 3. The visited set stops scenes that link to each other from recursing endlessly.
// The search is depth first, so the route need not be the shortest.
std::optional<int32_t> LevelContentSpawner::FindNextScene(int32_t scene, int32_t current) {
    if (VisitedScenes.contains(scene)) return std::nullopt;
    VisitedScenes.insert(scene);
    const auto links = SceneContentRegistry::SceneLinks.find(scene);
    if (links == SceneContentRegistry::SceneLinks.end()) return std::nullopt;
    for (int32_t linked : links->second) {
        if (linked == current) return scene;
    }
    for (int32_t linked : links->second) {
        if (std::optional<int32_t> result = FindNextScene(linked, current)) return result;
    }
    return std::nullopt;
}

// The direct portal must be tested before SearchArea, which answers with its own starting area
// when a portal there leads straight to the goal.
int32_t LevelContentSpawner::FindNextArea(int32_t from, int32_t to) {
    for (const auto& entry : SceneContentRegistry::AreaPortals) {
        AreaPortal* portal = entry.get();
        if (portal && portal->Area == from && portal->LeadsTo == to) return to;
    }
    VisitedAreas.clear();
    if (std::optional<int32_t> result = SearchArea(from, to)) return *result;
    throw TargetLocationError(StringUtil::Format(AreaRouteError, from, to));
}

std::optional<int32_t> LevelContentSpawner::SearchArea(int32_t area, int32_t to) {
    if (VisitedAreas.contains(area)) return std::nullopt;
    VisitedAreas.insert(area);
    for (const auto& entry : SceneContentRegistry::AreaPortals) {
        AreaPortal* portal = entry.get();
        if (!portal || portal->Area != area) continue;
        if (portal->LeadsTo == to) return area;
        // The inner result counts only as success; the step returned is this portal's far side.
        // With portals 1 to 2 and 2 to 3, going from 1 to 3 gives 2.
        if (SearchArea(portal->LeadsTo, to)) return portal->LeadsTo;
    }
    return std::nullopt;
}

int32_t LevelContentSpawner::DetermineCurrentArea() { return DetermineAreaAt(PlayerPosition()); }

// Height is judged before distance, so a portal on another floor does not win by being close. With
// height differences of 0.5, 2 and 6 the limit is 2.5: the first two compete by straight-line
// distance, and the third is out even if it is nearer. On a tie the earlier entry wins; with no
// portals the area is 0.
int32_t LevelContentSpawner::DetermineAreaAt(const engine::Vector3& position) {
    float closestLevel = std::numeric_limits<float>::max();
    bool any = false;
    for (const auto& entry : SceneContentRegistry::AreaPortals) {
        AreaPortal* portal = entry.get();
        if (!portal) continue;
        any = true;
        closestLevel = std::min(closestLevel, std::abs(portal->transform()->position().y - position.y));
    }
    if (!any) return 0;

    Candidates.clear();
    for (const auto& entry : SceneContentRegistry::AreaPortals) {
        AreaPortal* portal = entry.get();
        if (portal && std::abs(portal->transform()->position().y - position.y) <= closestLevel + 2.f)
            Candidates.emplace_back(portal);
    }
    AreaPortal* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const auto& candidate : Candidates) {
        AreaPortal* portal = candidate.get();
        const float distance = (portal->transform()->position() - position).sqrMagnitude();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = portal;
        }
    }
    return nearest ? nearest->Area : 0;
}

// Clearing lastError_ lets a failure already reported be logged again; the searches above clear
// their own scratch state anyway.
void LevelContentSpawner::Reset() {
    VisitedScenes.clear();
    VisitedAreas.clear();
    Candidates.clear();
    CurrentArea = 0;
    lastError_.clear();
}

} // namespace lh
