#include "app/SampleContent.h"

#include "platform/object/GameObject.h"
#include "platform/scene/SceneRegistry.h"

namespace lh::app {

void RegisterSampleContent() {
    // The start scene: the sign-in screen's root. Its panels arrive with the sign-in flow.
    engine::SceneRegistry::Register(std::string(StartScene), [](engine::Scene&) {
        engine::GameObject::Create("StartScreen");
    }, 0);
}

} // namespace lh::app
