// Releasing pooled objects back to their holder.
#include "lessons/PooledObject.h"

#include "lessons/PersistentHolder.h"
#include "platform/object/GameObject.h"

namespace lh {

void PooledObject::Release() {
    if (PersistentHolder* holder = Holder.get()) transform()->SetParent(holder->transform(), true);
    gameObject()->SetActive(false);
}

void PooledObject::ReleaseAfter(float seconds) {
    // Its own holder: asking the pools for this object's "prefab" would make a holder per call.
    if (PersistentHolder* holder = Holder.get()) transform()->SetParent(holder->transform(), true);
    if (!gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine(DeactivateAfter(seconds));
}

void PooledObject::SetHolder(PersistentHolder* holder) {
    if (holder) transform()->SetParent(holder->transform(), true);
    Holder = holder;
}

engine::Coroutine PooledObject::DeactivateAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    gameObject()->SetActive(false);
}

} // namespace lh
