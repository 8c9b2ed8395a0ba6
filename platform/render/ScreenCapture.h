// Screenshots: the main camera's render at screen size, written as a PNG.
#pragma once

#include <string>

namespace engine {

class ScreenCapture {
public:
    // A relative name lands in the working folder. Without a main camera the picture is blank.
    // False, with an error in the log, when the file cannot be written.
    static bool CaptureScreenshot(const std::string& filename);
};

} // namespace engine
