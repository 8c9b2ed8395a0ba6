// The status reports the curriculum sends to the web service for the signed-in account.
#pragma once

#include <string>
#include <string_view>

namespace lh {

class ServerRequests {
public:
    static void ReportValue(const std::string& id);
    static void ReportSecondFlag(const std::string& id);
    static void ReportFirstFlag(const std::string& id);

private:
    static void Send(const std::string& id, bool firstFlag, bool secondFlag, int value);
    static int CurrentValue();
};

} // namespace lh
