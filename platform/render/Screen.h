// The screen the player would draw to: a size (settable, headless) and a pixel density.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Sizes below 1 are clamped to 1.
    static void SetResolution(int width, int height);
    static void setDpi(float dpi);
    // Back to 1920 x 1080 at 96 dpi; a runtime reset does the same.
    static void ResetForTests();
};

} // namespace engine
