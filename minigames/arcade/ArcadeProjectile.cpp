#include "minigames/arcade/ArcadeProjectile.h"

#include "minigames/arcade/ArcadeInvader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/runtime/Time.h"

namespace lh::arcade {

void ArcadeProjectile::Update() { transform()->Translate(direction * speed * engine::Time::deltaTime()); }

void ArcadeProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    if (owner == 1 && (other->GetComponent<ArcadeInvader>() || other->GetComponent<ArcadeProjectile>())) return;
    onDestroyed.Raise();
    // Deferred to the end of the frame: a shot touching two colliders in one step reaches both.
    engine::Object::Destroy(gameObject());
}

} // namespace lh::arcade
