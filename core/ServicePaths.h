// The web service's addresses, headers and markers as the app's client uses them; they must read
// exactly as docs/WEB_SERVICE.md states.
#pragma once

#include <string_view>

namespace lh {

struct ServicePaths {
    static constexpr std::string_view ApiPathPrefix = "api/v1/";
    static constexpr std::string_view LoginPath = "login";
    static constexpr std::string_view AccountDataPath = "account/";
    static constexpr std::string_view StatusReportPath = "status/";
    static constexpr std::string_view ServerActionPath = "action/";
    static constexpr std::string_view AccountPagePath = "account-page";
    static constexpr std::string_view CoursePagePath = "courses-page";
    static constexpr std::string_view InvalidKeyMarker = "INVALID_ACCOUNT_KEY";

    static constexpr std::string_view RequestHeaderA = "Content-Type";
    static constexpr std::string_view RequestHeaderB = "Accept";
    static constexpr std::string_view RequestHeaderValue = "application/json";
};

} // namespace lh
