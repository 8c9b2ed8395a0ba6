#include "app/SampleContent.h"

#include "core/AppSettings.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneRegistry.h"

namespace lh::app {

void RegisterSampleContent() {
    // The start scene holds the persistent settings object; the sign-in screen joins it with the
    // sign-in flow.
    engine::SceneRegistry::Register(std::string(StartScene), [](engine::Scene&) {
        engine::GameObject::Create("AppSettings")->AddComponent<AppSettings>();
        engine::GameObject::Create("StartScreen");
    }, 0);
}

} // namespace lh::app
