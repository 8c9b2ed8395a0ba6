// Plays one of the sample content's learner scripts through the headless player, from a reset
// runtime and an empty trace, which the caller then reads.
#pragma once

#include <filesystem>
#include <string>

#include "app/Player.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"

namespace lh::test {

inline lh::app::PlayerResult PlaySampleScript(const std::string& script) {
    engine::Runtime::Reset();
    lh::app::Trace::Clear();
    lh::app::PlayerOptions o;
    o.dataPath = LH_SAMPLE_CONTENT_DIR;
    o.scriptPath = std::filesystem::path(LH_SAMPLE_CONTENT_DIR) / script;
    o.quiet = true;
    o.maxGameSeconds = 300;
    return lh::app::Player::Run(o);
}

} // namespace lh::test
