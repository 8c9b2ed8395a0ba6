// Project-wide render quality settings that scenes may change at run time.
#pragma once

namespace engine {

class QualitySettings {
public:
    // How far from the camera shadows are drawn, in world units.
    static float shadowDistance();
    static void setShadowDistance(float distance);
};

} // namespace engine
