// On the LOD manager object: keeps the scene's cameras (refreshed every 0.5 s of real time) and
// picks the reference camera every 0.09 s: the deepest full-screen perspective camera that draws
// to the screen. Real time, so it goes on at time scale 0.
#pragma once

#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class LodCameraTracker : public engine::MonoBehaviour {
public:
    static constexpr float RefreshSeconds = 0.5f;
    static constexpr float PickSeconds = 0.09f;
    static constexpr std::string_view SameDepthError =
        "LodCameraTracker: two cameras qualify at the same depth; the first one stays the reference camera";

    std::vector<engine::Ref<engine::Camera>> cameras;

    void Start() override;
    engine::Coroutine RefreshCameras();
    // The first pass runs at once.
    engine::Coroutine PickCamera();

private:
    void TakeCameras();
};

} // namespace lh
