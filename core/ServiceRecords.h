// The records that travel between the app and the web service; their JSON keys are the field names.
#pragma once

#include "lessons/UserData.h"
#include "platform/json/JsonUtility.h"

#include <optional>
#include <string>
#include <vector>

namespace lh {

// The password travels only in this body; it is never stored or logged.
struct LoginRequest {
    std::string Login;
    std::string Password;
    LH_JSON_FIELDS(LoginRequest, Login, Password)
};

struct AccountRecord {
    std::vector<std::string> Courses;
    std::string Info;             // the account's display name; the app never reads it
    std::optional<UserData> User; // absent for a new account
    LH_JSON_FIELDS(AccountRecord, Courses, Info, User)
};

struct AccountResponse {
    std::string AccountKey;
    bool FullAccess = false;
    std::optional<AccountRecord> Account;
    LH_JSON_FIELDS(AccountResponse, AccountKey, FullAccess, Account)
};

struct ErrorResponse {
    std::string Heading;
    std::string Detail;
    LH_JSON_FIELDS(ErrorResponse, Heading, Detail)
};

struct StatusReport {
    std::string Id;
    bool FirstFlag = false;
    bool SecondFlag = false;
    int32_t Value = 0;
    LH_JSON_FIELDS(StatusReport, Id, FirstFlag, SecondFlag, Value)
};

} // namespace lh
