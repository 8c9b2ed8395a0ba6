/*
 * Sends status reports for the signed-in account: the public methods choose the flags and the
 * value, and Send builds the address and the JSON body.
 */
#include "core/ServerRequests.h"

#include "core/AppSettings.h"
#include "core/JsonBody.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "lessons/CurriculumIndex.h"

namespace lh {

void ServerRequests::ReportValue(const std::string& id) { Send(id, false, false, CurrentValue()); }

void ServerRequests::ReportSecondFlag(const std::string& id) { Send(id, false, true, CurrentValue()); }

// Sends 0 as the value rather than the current marks.
void ServerRequests::ReportFirstFlag(const std::string& id) { Send(id, true, false, 0); }

int ServerRequests::CurrentValue() {
    const CurriculumPosition* position = CurriculumIndex::PositionRecord();
    // Without a position record the report carries 0, the same as for an exercise with no marks.
    return position ? position->LastExerciseMarks : 0;
}

void ServerRequests::Send(const std::string& id, bool firstFlag, bool secondFlag, int value) {
    if (!AppSettings::Api) AppSettings::ResetApiClient();
    auto url = AppSettings::Api->BuildAccountUrl(ServicePaths::StatusReportPath, AppSettings::AccountKey());
    // A refused account key drops the report here, and the caller is not told.
    if (!url) return;
    StatusReport report{id, firstFlag, secondFlag, value};
    AppSettings::Api->UpdateJson(*url, JsonBody::ToUtf8Json(report));
}

} // namespace lh
