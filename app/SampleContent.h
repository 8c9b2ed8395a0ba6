// The content the headless player runs: its scenes and assets, registered before start-up. The
// lessons, the content catalog and the exercise bundle are data files under the data folder
// (`engine::Application::dataPath()`); the scenes are built here in code.
#pragma once

#include <string_view>

namespace lh::app {

inline constexpr std::string_view StartScene = "Start";

// The lesson targets, each under the resources path the lesson files name it by.
inline constexpr std::string_view SampleTargetPaths[] = {
    "targets/Noticeboard", "targets/Lantern",     "targets/FruitStall", "targets/AnimalPen", "targets/Bell",
    "targets/DotBoard",    "targets/MemoryTable", "targets/PaintEasel", "targets/TrailBoard"};

void RegisterSampleContent();

} // namespace lh::app
