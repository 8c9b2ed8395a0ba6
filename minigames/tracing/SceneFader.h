// Covers the puzzle's scene changes: fades a full-screen canvas group in, shows a loading indicator
// and loads the next scene; every scene starts covered and fades out, then the fader switches off.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"

namespace lh {

class SceneFader : public engine::MonoBehaviour {
public:
    static constexpr float StepWait = 0.03f;
    static constexpr float Step = 0.1f;

    // The first live fader; a duplicate destroys itself.
    static inline engine::Ref<SceneFader> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::CanvasGroup> canvasGroup; // this object's own when not set
    engine::Ref<engine::Component> loadingIndicator;

    void Awake() override;
    void OnDestroy() override;
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    // Starts the load routine on this fader, activating its object first: the fade-out that ends
    // every scene's opening leaves the object inactive, where no routine may start.
    void LoadScene(const std::string& sceneName);
    // Fades in, shows the indicator and loads; an empty name ends after one frame, the fader active.
    engine::Coroutine LoadRoutine(std::string sceneName);
    // 0 fades the cover in; any other direction fades it out, and only 1 then switches the fader off.
    engine::Coroutine Fade(int direction);

private:
    engine::Action<engine::Scene, engine::LoadSceneMode> Handler() {
        return engine::Action<engine::Scene, engine::LoadSceneMode>(this, &SceneFader::OnSceneLoaded);
    }
};

} // namespace lh
