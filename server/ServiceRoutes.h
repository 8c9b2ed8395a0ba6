// The addresses, markers and texts the web service shares with the app's web client.
#pragma once

#include <cstddef>
#include <string_view>

namespace lh::server {

struct ServiceRoutes {
    static constexpr std::string_view ApiPathPrefix = "api/v1/";
    static constexpr std::string_view LoginPath = "login";
    static constexpr std::string_view AccountDataPath = "account/";
    static constexpr std::string_view StatusReportPath = "status/";
    static constexpr std::string_view ServerActionPath = "action/";
    static constexpr std::string_view AccountPagePath = "account-page";
    static constexpr std::string_view CoursePagePath = "courses-page";
    static constexpr std::string_view ContentPathPrefix = "content/";

    // The sign-in recognises an expired session by this text anywhere in the failure body.
    static constexpr std::string_view InvalidKeyMarker = "INVALID_ACCOUNT_KEY";

    static constexpr std::string_view SignInFailedHeading = "Sign-in failed";
    static constexpr std::string_view SignInFailedDetail = "The login or password is not right.";
    static constexpr std::string_view InvalidKeyHeading = "Session expired";
    static constexpr std::string_view InvalidKeyDetail = "Please sign in again. (INVALID_ACCOUNT_KEY)";
    static constexpr std::string_view ServerActionDoneText = "Your progress has been reset.";

    static constexpr size_t MaxBodyBytes = 1024 * 1024;
    // Records of the app nest a handful of levels; anything far deeper is not one of them.
    static constexpr int MaxJsonDepth = 64;
};

} // namespace lh::server
