/*
 * Runs two endless loops over one shared camera list: one refills it, the other scans it and
 * publishes the result in LodSettings. Start fills the list first, because the picking loop scans
 * it immediately.
 */
#include "scene_components/lod/LodCameraTracker.h"

#include <string>

#include "platform/log/Debug.h"
#include "scene_components/lod/LodSettings.h"

namespace lh {

void LodCameraTracker::Start() {
    TakeCameras();
    StartCoroutine(RefreshCameras());
    StartCoroutine(PickCamera());
}

void LodCameraTracker::TakeCameras() {
    cameras.clear();
    for (engine::Camera* c : engine::Camera::allCameras()) cameras.emplace_back(c);
}

engine::Coroutine LodCameraTracker::RefreshCameras() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime{RefreshSeconds};
        TakeCameras();
    }
}

engine::Coroutine LodCameraTracker::PickCamera() {
    for (;;) {
        engine::Camera* best = nullptr;
        // Also a lower bound: a camera at depth -1000 or below is never picked.
        float bestDepth = -1000.f;
        for (const auto& ref : cameras) {
            engine::Camera* c = ref;
            if (!c) continue; // destroyed since the last refresh
            if (c->targetTexture() || c->orthographic || c->rect.width != 1.f || c->rect.height != 1.f) continue;
            // Compared with the best so far, so a tie is logged even if a later camera beats both.
            if (c->depth == bestDepth) engine::Debug::LogError(std::string(SameDepthError));
            if (c->depth > bestDepth) {
                best = c;
                bestDepth = c->depth;
            }
        }
        // Null when no camera qualifies, which clears the previous choice.
        LodSettings::ReferenceCamera = best;
        co_await engine::WaitForSecondsRealtime{PickSeconds};
    }
}

} // namespace lh
