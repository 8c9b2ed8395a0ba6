/*
 * Counts a shield block's hit points down on trigger contacts and hides it at zero.
 */
#include "minigames/arcade/ArcadeBunker.h"

#include "minigames/arcade/ArcadeInvader.h"
#include "platform/object/GameObject.h"
#include "platform/physics2d/Collider2D.h"

namespace lh::arcade {

void ArcadeBunker::OnTriggerEnter2D(engine::Collider2D* other) {
    // Whatever is not an invader costs one point, a null collider included.
    if (other && other->GetComponent<ArcadeInvader>()) hitPoints = 0;
    else hitPoints -= 1;
    if (hitPoints <= 0) gameObject()->SetActive(false);
}

void ArcadeBunker::Restore() {
    hitPoints = FullHitPoints;
    gameObject()->SetActive(true);
}

} // namespace lh::arcade
