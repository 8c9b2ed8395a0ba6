// The content configuration asset, loaded from the built-in resources on first use.
#pragma once

#include "lessons/ContentConfig.h"
#include "platform/log/Debug.h"
#include "platform/object/Resources.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>

namespace lh {

class ContentConfigCache {
public:
    static constexpr std::string_view ContentConfigPath = "Config/Content";
    static constexpr std::string_view ContentConfigMissingMessage =
        "The content configuration is missing from the resources.";

    // Tried again while missing; none (and the error logged) when there is none.
    static std::shared_ptr<ContentConfig> Config() {
        if (!cached_) cached_ = engine::Resources::Load<ContentConfig>(ContentConfigPath);
        if (!cached_) engine::Debug::LogError(ContentConfigMissingMessage);
        return cached_;
    }

private:
    static inline std::shared_ptr<ContentConfig> cached_;
    static inline engine::ResetWithRuntime cacheReset_{cached_};
};

} // namespace lh
