// The pool of one-shot hub sound players.
#include "core/AudioSourcePool.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

#include <algorithm>

namespace lh {

PooledAudioSource* AudioSourcePool::Get(engine::Transform* parent) {
    PooledAudioSource* player = nullptr;
    // A parked player whose object went with a scene is skipped rather than handed out dead.
    while (!Free.empty() && !player) {
        player = Free.back().get();
        Free.pop_back();
    }
    if (!player) {
        // Reached when the list was empty or held only dead players, which the loop above has
        // dropped on its way.
        engine::GameObject* made = Prefab ? engine::Instantiate(Prefab) : nullptr;
        player = made ? made->GetComponent<PooledAudioSource>() : nullptr;
        if (!player) {
            engine::Debug::LogError(MissingPrefabLog);
            // An instance without the component is of no use as a player, so it is destroyed and
            // does not stay behind in the scene.
            if (made) engine::Object::Destroy(made);
            return nullptr;
        }
    }
    player->transform()->SetParent(parent, false);
    return player;
}

void AudioSourcePool::Return(PooledAudioSource* player) {
    if (!player) return;
    player->StopAllCoroutines();
    // A second return of the same player ends here; two entries in Free would let Get hand one
    // player to two sounds.
    if (Contains(player)) return;
    player->transform()->SetParent(transform(), false);
    Free.emplace_back(player);
}

bool AudioSourcePool::Contains(const PooledAudioSource* player) const {
    return std::any_of(Free.begin(), Free.end(), [player](const auto& p) { return p.get() == player; });
}

int AudioSourcePool::FreeCount() const {
    // Dead entries stay in Free until Get reaches them, so this can be less than Free.size().
    return static_cast<int>(std::count_if(Free.begin(), Free.end(), [](const auto& p) { return p.get() != nullptr; }));
}

} // namespace lh
