// The rules a login and a password must meet to sign in, shared by the sign-in form and the web
// service's account making, so no account is made that can never sign in.
#pragma once

#include "platform/text/StringUtil.h"
#include "platform/text/Unicode.h"

#include <optional>
#include <string_view>

namespace lh {

class SignInRules {
public:
    static constexpr std::string_view LoginRequiredTextA = "@";
    static constexpr std::string_view LoginRequiredTextB = ".";
    static constexpr std::string_view LoginForbiddenText = "..";
    static constexpr std::string_view PasswordEdgeText = " ";
    static constexpr int MinLength = 8;

    // The first rule the login breaks, in words; none when it may sign in.
    static std::optional<std::string_view> BrokenLoginRule(std::string_view login) {
        using engine::StringUtil;
        if (StringUtil::Length(login) < MinLength) return "a login has at least 8 characters";
        if (!StringUtil::Contains(login, LoginRequiredTextA)) return "a login contains '@'";
        if (!StringUtil::Contains(login, LoginRequiredTextB)) return "a login contains '.'";
        if (StringUtil::EndsWith(login, LoginRequiredTextB)) return "a login does not end with '.'";
        if (StringUtil::Contains(login, LoginForbiddenText)) return "a login does not contain '..'";
        for (char32_t c : engine::Unicode::CodePoints(login))
            if (!IsAllowedInLogin(c)) return "a login holds no white space and no symbol other than '@' and '.'";
        return std::nullopt;
    }

    static std::optional<std::string_view> BrokenPasswordRule(std::string_view password) {
        using engine::StringUtil;
        if (StringUtil::Length(password) < MinLength) return "a password has at least 8 characters";
        if (StringUtil::StartsWith(password, PasswordEdgeText) || StringUtil::EndsWith(password, PasswordEdgeText))
            return "a password neither starts nor ends with a space";
        return std::nullopt;
    }

    static bool IsLoginValid(std::string_view login) { return !BrokenLoginRule(login); }
    static bool IsPasswordValid(std::string_view password) { return !BrokenPasswordRule(password); }

private:
    static bool IsAllowedInLogin(char32_t c) {
        if (c == U'@' || c == U'.') return true;
        return !engine::Unicode::IsSymbol(c) && !engine::Unicode::IsWhiteSpace(c);
    }
};

} // namespace lh
