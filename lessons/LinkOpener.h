// Opens the link it stands for in the system browser: a complete address as it is, any other id
// under the web service's base address.
#pragma once

#include "lessons/LinkClickHandler.h"

#include <string>
#include <string_view>

namespace lh {

class LinkOpener : public LinkClickHandler {
public:
    static constexpr std::string_view AbsoluteUrlPrefixA = "https://";
    static constexpr std::string_view AbsoluteUrlPrefixB = "http://";
    static constexpr std::string_view LinkLogFormat = "Opening the link {0}";
    static constexpr std::string_view MissingLinkLog = "Link opener: the text has no link number {0}.";

    void OnLinkClicked() override;
    static std::string ResolveUrl(const engine::TextLinkInfo& link);
};

} // namespace lh
