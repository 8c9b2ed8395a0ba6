// Times an activity and each of its steps, counts the attempts per step, and writes the finished
// record as indented JSON to the log; nothing is sent or stored.
#pragma once

#include "platform/json/JsonUtility.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct SessionStepRecord {
    int32_t Attempts = 0;
    int32_t DurationSeconds = 0;
    float StartTime = 0.f;
    LH_JSON_FIELDS(SessionStepRecord, Attempts, DurationSeconds, StartTime)
};

struct SessionRecord {
    std::string Name;
    // In order of finishing.
    std::vector<SessionStepRecord> Steps;
    int32_t DurationSeconds = 0;
    float StartTime = 0.f;
    LH_JSON_FIELDS(SessionRecord, Name, Steps, DurationSeconds, StartTime)
};

// One record at a time; every operation that needs a record or an open step does nothing without it.
// Times are game time: scaled seconds since start.
class SessionEventLog {
public:
    static constexpr std::string_view MissingActivityWarning = "Activity log: no activity was named; timing ";
    static constexpr std::string_view ActivityLogPrefix = "Activity log: ";

    static inline std::optional<SessionRecord> CurrentRecord;
    static inline engine::ResetWithRuntime currentRecordReset_{[] { CurrentRecord.reset(); }};
    static inline std::optional<SessionStepRecord> CurrentStep;
    static inline engine::ResetWithRuntime currentStepReset_{[] { CurrentStep.reset(); }};
    static inline std::string ActivityName;
    static inline engine::ResetWithRuntime activityNameReset_{[] { ActivityName.clear(); }};

    // Names the activity and opens a fresh record for it.
    static void SetActivityName(std::string name);
    // Starts the timing (a record under the stored name is made when there is none, with a warning)
    // and opens the first step.
    static void BeginSession();
    static void BeginStep();
    static void CountAttempt();
    // done: the step's whole seconds are kept (fraction dropped) and it joins the record; otherwise
    // one more attempt and the step stays open.
    static void EndStep(bool done);
    static void CompleteStep() { EndStep(true); }
    // Closes the record: its whole seconds, then the log line, then no record.
    static void EndSession();

private:
    static int32_t WholeSecondsSince(float start);
};

} // namespace lh
