// The content the headless player runs: its scenes and assets, registered before start-up.
#pragma once

#include <string_view>

namespace lh::app {

inline constexpr std::string_view StartScene = "Start";

void RegisterSampleContent();

} // namespace lh::app
