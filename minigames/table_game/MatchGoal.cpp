/*
 * Destroys a puck that enters the trigger and raises Scored with the goal's own id, which is the
 * defending side, not the scorer.
 */
#include "minigames/table_game/MatchGoal.h"

#include "minigames/table_game/Puck.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics2d/Collider2D.h"

namespace lh::table_game {

void MatchGoal::Start() {
    if (static_cast<int32_t>(goalId) > 0) active_ = true;
    else engine::Debug::LogError(InvalidIdLog);
}

void MatchGoal::OnTriggerEnter2D(engine::Collider2D* other) {
    // Entries are ignored until Start has accepted an id above 0.
    if (!active_ || !other || !other->gameObject()) return;
    Puck* puck = other->gameObject()->GetComponent<Puck>();
    if (!puck) return;
    engine::Object::Destroy(puck->gameObject());
    Scored.Raise(goalId);
}

} // namespace lh::table_game
