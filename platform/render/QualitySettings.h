// Project-wide render quality settings that scenes may change at run time.
#pragma once

namespace engine {

class QualitySettings {
public:
    // How far from the camera shadows are drawn, in world units.
    static float shadowDistance();
    static void setShadowDistance(float distance);
    // Frames between presents (0: no vertical sync); recorded only, nothing presents here.
    static int vSyncCount();
    static void setVSyncCount(int count);
};

} // namespace engine
