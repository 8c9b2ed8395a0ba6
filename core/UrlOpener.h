// Opens web pages in the system browser.
#pragma once

#include "platform/runtime/Application.h"

#include <string_view>

namespace lh {

class UrlOpener {
public:
    // The platform opens http and https addresses only.
    static void Open(std::string_view url) { engine::Application::OpenURL(url); }
};

} // namespace lh
