// The row types of the creature's lists, fields in their serialized order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureEnums.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace engine {
class AnimationClip;
class AudioClip;
class Prefab;
} // namespace engine

namespace lh::creatures {

class CreatureAiPreset;

// A row of the melee and secondary attack lists.
struct AttackVariant {
    int32_t animationNumber = 0;
    int32_t minDamage = 5;
    int32_t maxDamage = 5;
    int32_t weight = 25;
    std::shared_ptr<engine::Prefab> impactEffect;
};

// A row of the three ability lists.
struct AbilityVariant {
    std::shared_ptr<CreatureAiPreset> ability;
    int32_t animationNumber = 0;
    int32_t weight = 25;
};

struct FactionRelation {
    FactionRelation() = default;
    FactionRelation(int32_t faction, int32_t relation) : faction(faction), relation(relation) {}
    int32_t faction = 0;
    int32_t relation = 0; // a Relation value
};

struct TagRelation {
    TagRelation() = default;
    TagRelation(std::string tag, int32_t relation) : tag(std::move(tag)), relation(relation) {}
    std::string tag{CreatureTexts::PlayerTag};
    int32_t relation = 0; // a Relation value
};

struct SoundTriggerRow {
    int32_t id = 1;
    std::shared_ptr<engine::AudioClip> clip;
};

// A prop is a part of the creature's own hierarchy that commands show and hide.
struct PropObjectRow {
    int32_t id = 1;
    engine::Ref<engine::GameObject> object;
};

struct EmoteRow {
    EmoteRow() = default;
    EmoteRow(int32_t id, std::shared_ptr<engine::Object> object) : id(id), object(std::move(object)) {}
    int32_t id = 1;
    std::shared_ptr<engine::Object> object;
};

struct ClipRow {
    ClipRow() = default;
    ClipRow(float speed, std::shared_ptr<engine::AnimationClip> clip) : speed(speed), clip(std::move(clip)) {}
    float speed = 1.f;
    std::shared_ptr<engine::AnimationClip> clip;
};

} // namespace lh::creatures
