// What the account answer leads to: a name for an account without a profile (and the profile
// created on the service), then the course choice with its entitlement check.
#pragma once

#include "core/ServiceRecords.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lh {

class LoginFlow;

class ProfileSync : public std::enable_shared_from_this<ProfileSync> {
public:
    static constexpr std::string_view CourseAccessFlag = "course-access";
    static constexpr std::string_view CourseLockedHeading = "Course not available";
    static constexpr std::string_view CourseLockedDetail = "This course is not part of your account yet.";
    static constexpr std::string_view CourseChoiceLog = "Showing the course choice.";
    static constexpr std::string_view UnreadableAnswerLog = "The account answer could not be read: ";
    static constexpr std::string_view NoAccountRecordLog = "The account answer holds no account record.";

    ProfileSync(LoginFlow* flow, bool newProfile);

    void OnLoginText(const std::string& text);
    void OnAccountBytes(const std::vector<uint8_t>& bytes);
    void Handle(std::optional<AccountResponse> answer);
    void CreateProfile();
    void ShowCourseChoice();
    void OnCourseChosen(const std::string& courseKey);
    void OnCoursePageChosen();

    // Allowed, and the message to show when not (empty when allowed).
    static std::pair<bool, std::string> IsCourseAllowed(std::string_view courseKey,
                                                        const std::vector<std::string>& profileFlags);

    const std::optional<AccountResponse>& Answer() const { return answer_; }

private:
    std::optional<AccountResponse> answer_;
    engine::Ref<LoginFlow> flow_;
    bool newProfile_;
};

} // namespace lh
