// Travel operations for buttons and UnityEvents; the component has no fields.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class ScenePortal;

class SceneTravelCommands : public engine::MonoBehaviour {
public:
    void Reload(bool flag = false);
    void Travel(ScenePortal* portal);
    // Both reload after `delay` scaled seconds: the flag they pass has no effect.
    void ReloadAfter(float delay);
    void ReloadAfterAlt(float delay);
};

} // namespace lh
