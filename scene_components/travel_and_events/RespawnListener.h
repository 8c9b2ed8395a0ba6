// The extension point for objects that reset themselves when a RespawnTeleport puts them back.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class RespawnTeleport;

class RespawnListener : public engine::MonoBehaviour {
public:
    // Before the respawn's effects and its wait.
    virtual void OnRespawn(RespawnTeleport* /*teleport*/) {}
};

} // namespace lh
