// The activity timing log.
#include "core/SessionEventLog.h"

#include "platform/log/Debug.h"
#include "platform/runtime/Time.h"

#include <cmath>

namespace lh {

int32_t SessionEventLog::WholeSecondsSince(float start) {
    // Both readings are widened to double before subtracting, and the fraction is then cut toward
    // zero: 12.9 elapsed seconds count as 12.
    const double elapsed = static_cast<double>(engine::Time::time()) - static_cast<double>(start);
    return static_cast<int32_t>(std::trunc(elapsed));
}

void SessionEventLog::SetActivityName(std::string name) {
    ActivityName = std::move(name);
    // A record that is still open is replaced here without a log line; an open step is left as it
    // is.
    CurrentRecord = SessionRecord{};
    CurrentRecord->Name = ActivityName;
}

void SessionEventLog::BeginSession() {
    if (!CurrentRecord) {
        engine::Debug::LogWarning(std::string(MissingActivityWarning) + ActivityName);
        CurrentRecord = SessionRecord{};
        CurrentRecord->Name = ActivityName;
    }
    CurrentRecord->StartTime = engine::Time::time();
    // SetActivityName makes a record once, but BeginSession can run again on it, so steps of an
    // earlier run are emptied here.
    CurrentRecord->Steps = {};
    BeginStep();
}

void SessionEventLog::BeginStep() {
    CurrentStep = SessionStepRecord{};
    CurrentStep->StartTime = engine::Time::time();
}

void SessionEventLog::CountAttempt() {
    if (CurrentStep) ++CurrentStep->Attempts;
}

void SessionEventLog::EndStep(bool done) {
    if (!CurrentStep) return;
    if (!done) {
        // Only an unfinished end counts here: two calls with false and then one with true leave
        // Attempts at 2, unless CountAttempt added more.
        ++CurrentStep->Attempts;
        return;
    }
    // Without a record the step stays open, because the return comes before the reset.
    if (!CurrentRecord) return;
    CurrentStep->DurationSeconds = WholeSecondsSince(CurrentStep->StartTime);
    CurrentRecord->Steps.push_back(*CurrentStep);
    CurrentStep.reset();
}

void SessionEventLog::EndSession() {
    if (!CurrentRecord) return;
    // Only steps already ended are in the record by now; a step still open is not added.
    CurrentRecord->DurationSeconds = WholeSecondsSince(CurrentRecord->StartTime);
    engine::Debug::Log(std::string(ActivityLogPrefix) + engine::JsonUtility::ToJson(*CurrentRecord, true));
    CurrentRecord.reset();
}

} // namespace lh
