// The addresses, markers and texts the web service shares with the app's web client.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/ServicePaths.h"

namespace lh::server {

using lh::ServicePaths;

struct ServiceRoutes {
    // Shared with the app's client, so the two can never drift apart.
    static constexpr std::string_view ApiPathPrefix = ServicePaths::ApiPathPrefix;
    static constexpr std::string_view LoginPath = ServicePaths::LoginPath;
    static constexpr std::string_view AccountDataPath = ServicePaths::AccountDataPath;
    static constexpr std::string_view StatusReportPath = ServicePaths::StatusReportPath;
    static constexpr std::string_view ServerActionPath = ServicePaths::ServerActionPath;
    static constexpr std::string_view AccountPagePath = ServicePaths::AccountPagePath;
    static constexpr std::string_view CoursePagePath = ServicePaths::CoursePagePath;
    static constexpr std::string_view ContentPathPrefix = "content/";

    // The sign-in recognises an expired session by this text anywhere in the failure body.
    static constexpr std::string_view InvalidKeyMarker = ServicePaths::InvalidKeyMarker;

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
