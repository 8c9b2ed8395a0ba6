/*
 * Keeps the screen's size and density in one function-local state that all accessors share.
 * SetResolution limits each side on its own, so (0, 720) becomes 1 x 720, while setDpi stores its
 * value as given.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
const ResetWithRuntime screenReset{[] { S() = ScreenState{}; }};
} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetResolution(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}
void Screen::setDpi(float dpi) { S().dpi = dpi; }
void Screen::ResetForTests() { S() = ScreenState{}; }

} // namespace engine
