/*
 * Keeps one session registered: a second one destroys its own game object and leaves the first's
 * text in force.
 */
#include "minigames/tracing/PathGameSession.h"

#include "platform/object/GameObject.h"

namespace lh {

void PathGameSession::Awake() {
    if (!Instance) {
        Instance = this;
        return;
    }
    if (Instance.get() != this) engine::Object::Destroy(gameObject());
}

void PathGameSession::DestroySelf() { engine::Object::Destroy(gameObject()); }

} // namespace lh
