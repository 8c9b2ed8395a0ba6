/*
 * Looks the camera up afresh each frame and keeps the last rotation while there is none.
 */
#include "lessons/FaceOrbitCamera.h"

#include "hub/player/OrbitCamera.h"

namespace lh {

void FaceOrbitCamera::Update() {
    if (OrbitCamera* camera = OrbitCamera::Instance.get()) transform()->LookAt(camera->transform());
}

} // namespace lh
