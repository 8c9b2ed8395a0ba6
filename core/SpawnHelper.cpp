/*
 * Gives animation events a sound through the hub's audio and an effect made from a prefab, each
 * skipped when what it needs is absent.
 */
#include "core/SpawnHelper.h"

#include "core/AudioManager.h"
#include "core/SoundId.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void SpawnHelper::PlayEffectSound() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::AnimationEvent);
}

void SpawnHelper::SpawnEffect() {
    if (!EffectPrefab) return;
    engine::GameObject* effect = engine::Instantiate(EffectPrefab.get());
    // Only the position is set; rotation and scale stay as the new copy has them, and no reference
    // to it is kept here.
    effect->transform()->setPosition(transform()->position());
}

} // namespace lh
