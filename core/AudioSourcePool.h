// The pool of one-shot hub sound players: it grows by one player whenever a sound starts while
// none is idle, and never destroys one.
#pragma once

#include "core/PooledAudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class AudioSourcePool : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPrefabLog =
        "AudioSourcePool: the player template is missing or has no PooledAudioSource; no sound plays.";

    std::shared_ptr<engine::Prefab> Prefab;
    // Idle players, last in first out.
    std::vector<engine::Ref<PooledAudioSource>> Free;

    // An idle player (or a new one) parented under `parent`; null when no player can be made.
    PooledAudioSource* Get(engine::Transform* parent);
    void Return(PooledAudioSource* player);
    bool Contains(const PooledAudioSource* player) const;
    // Idle players that are still alive.
    int FreeCount() const;
};

} // namespace lh
