// The creature's set-up component: prepares a creature when it wakes and checks its animation set-up.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class CreatureAiSystem;

class CreatureAiSetup : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;

    // One information line per attack clip row without its hit event, and per resume clip without
    // its event. Changes nothing.
    void CheckAttackAnimationEvents();
    // Takes the creature of this object, then one error line per required clip or clip row that is
    // missing under the creature's switches. Changes nothing else.
    void ValidateSetup();
};

} // namespace lh::creatures
