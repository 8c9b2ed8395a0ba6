// The hub's full-screen overlay during hub scene travel: it fades in with the destination's
// picture when a load starts, fades out when the player has arrived, and after a trip by vehicle
// starts the vehicle's arrival.
#pragma once

#include "lessons/CanvasFader.h"
#include "platform/events/Action.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lh {

struct LoadingImages {
    int32_t scene = 0;
    std::shared_ptr<engine::Sprite> image;
};

class LoadingScreen : public CanvasFader {
public:
    static inline engine::Ref<LoadingScreen> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::vector<LoadingImages> Images;

    void Awake() override;
    void OnDestroy() override;

    void ShowForScene(int sceneIndex);

protected:
    void OnFadeFinished() override;

private:
    engine::Action<int> showHandler_;
    engine::Action<> fadeOutHandler_;
};

} // namespace lh
