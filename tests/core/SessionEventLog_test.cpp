// The activity timing log: whole seconds, attempts, the missing name, operations without a record,
// and the logged record's shape.
#include "core/SessionEventLog.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using lh::SessionEventLog;

// Checks the activity timing through the static state of SessionEventLog. Setting a name prepares
// a record, beginning a session opens a step, ending steps files them in the record, and ending
// the session logs the record as text and drops it. The tests therefore read a finished record
// back from the engine log. Time moves only when a test steps frames, which fixes the durations.
class SessionLog : public lh::test::EngineTest {
protected:
    // Whole frames of 0.1 s each.
    void Wait(int tenths) { Step(tenths, 0.1f); }
    // Returns what follows the prefix in the first matching entry, so after two ended sessions it
    // gives the earlier one. An empty result means that no record was logged.
    std::string LoggedRecord() const {
        for (const auto& entry : log.Entries())
            if (entry.message.starts_with(SessionEventLog::ActivityLogPrefix))
                return entry.message.substr(SessionEventLog::ActivityLogPrefix.size());
        return {};
    }
};

TEST_F(SessionLog, AStepOfTwoPointNineSecondsCountsTwoAndTheSessionItsWholeSeconds) {
    Step();
    SessionEventLog::SetActivityName("Quiz");
    SessionEventLog::BeginSession();
    Wait(29);
    SessionEventLog::EndStep(true);
    ASSERT_EQ(SessionEventLog::CurrentRecord->Steps.size(), 1u);
    // 29 frames of 0.1 s are 2.9 s, cut down to 2 and not rounded up to 3.
    EXPECT_EQ(SessionEventLog::CurrentRecord->Steps[0].DurationSeconds, 2);
    EXPECT_FALSE(SessionEventLog::CurrentStep);
    Wait(9);
    SessionEventLog::EndSession();
    EXPECT_FALSE(SessionEventLog::CurrentRecord);
    // The session ran 2.9 + 0.9 = 3.8 s, logged as 3. Its time is taken from its own start, not
    // summed from its steps, which would give 2.
    EXPECT_NE(LoggedRecord().find("\"DurationSeconds\": 3"), std::string::npos) << LoggedRecord();
}

TEST_F(SessionLog, TwoFailedEndsThenADoneOneRecordTwoAttempts) {
    SessionEventLog::SetActivityName("Quiz");
    SessionEventLog::BeginSession();
    SessionEventLog::EndStep(false);
    SessionEventLog::EndStep(false);
    // A failed end raises the count and keeps the step open, so two of them give 2. The done end
    // below files the step without counting itself.
    EXPECT_EQ(SessionEventLog::CurrentStep->Attempts, 2);
    SessionEventLog::EndStep(true);
    ASSERT_EQ(SessionEventLog::CurrentRecord->Steps.size(), 1u);
    EXPECT_EQ(SessionEventLog::CurrentRecord->Steps[0].Attempts, 2);
    SessionEventLog::BeginStep();
    SessionEventLog::CountAttempt();
    SessionEventLog::CompleteStep();
    // The new step starts counting from zero: one CountAttempt gives 1, with nothing carried over
    // from the step before.
    EXPECT_EQ(SessionEventLog::CurrentRecord->Steps[1].Attempts, 1);
}

TEST_F(SessionLog, BeginningWithoutARecordWarnsAndUsesTheStoredName) {
    SessionEventLog::BeginSession();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SessionEventLog::MissingActivityWarning));
    ASSERT_TRUE(SessionEventLog::CurrentRecord);
    EXPECT_EQ(SessionEventLog::CurrentRecord->Name, "");
    EXPECT_TRUE(SessionEventLog::CurrentStep);

    // The name outlives the record an ended session drops.
    SessionEventLog::SetActivityName("Letters");
    SessionEventLog::EndSession();
    // Cleared so that the warning found below is the second one, with the name in it.
    log.Clear();
    SessionEventLog::BeginSession();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, std::string(SessionEventLog::MissingActivityWarning) + "Letters"));
    EXPECT_EQ(SessionEventLog::CurrentRecord->Name, "Letters");
}

TEST_F(SessionLog, ABeginReplacesTheStepsOfTheRecordItTimes) {
    SessionEventLog::SetActivityName("Quiz");
    SessionEventLog::BeginSession();
    SessionEventLog::CompleteStep();
    // Half a second passes, so a start time left over from the first begin would differ from the
    // current time.
    Wait(5);
    SessionEventLog::BeginSession();
    EXPECT_TRUE(SessionEventLog::CurrentRecord->Steps.empty());
    EXPECT_FLOAT_EQ(SessionEventLog::CurrentRecord->StartTime, engine::Time::time());
}

TEST_F(SessionLog, OperationsWithoutARecordOrAStepDoNothing) {
    SessionEventLog::EndSession();
    SessionEventLog::EndStep(true);
    SessionEventLog::EndStep(false);
    SessionEventLog::CountAttempt();
    EXPECT_FALSE(SessionEventLog::CurrentRecord);
    EXPECT_FALSE(SessionEventLog::CurrentStep);
    // Ending a session that has no record logs nothing either.
    EXPECT_EQ(LoggedRecord(), "");

    // A step ends into a record only when there is one.
    SessionEventLog::BeginStep();
    SessionEventLog::EndStep(true);
    EXPECT_FALSE(SessionEventLog::CurrentRecord);

    // Between steps the record takes no attempt and no step.
    SessionEventLog::SetActivityName("Quiz");
    // Leaves a record with no open step, the state between two steps.
    SessionEventLog::CurrentStep.reset();
    SessionEventLog::EndStep(false);
    SessionEventLog::EndStep(true);
    EXPECT_TRUE(SessionEventLog::CurrentRecord->Steps.empty());
}

TEST_F(SessionLog, TheLoggedRecordIsIndentedWithItsFieldsInDeclarationOrder) {
    SessionEventLog::SetActivityName("Quiz");
    SessionEventLog::BeginSession();
    SessionEventLog::EndStep(false);
    SessionEventLog::EndStep(true);
    SessionEventLog::EndSession();
    const std::string json = LoggedRecord();
    ASSERT_FALSE(json.empty());
    // The line break and four spaces before the key are what prove the indentation.
    EXPECT_NE(json.find("\n    \"Name\": \"Quiz\""), std::string::npos) << json;
    // The duration and start time keys occur both in a step and in the record, so each search
    // starts from an earlier hit instead of the top.
    const auto at = [&json](const char* key, size_t from = 0) { return json.find(key, from); };
    const size_t steps = at("\"Steps\"");
    EXPECT_LT(at("\"Name\""), steps);
    const size_t attempts = at("\"Attempts\": 1", steps);
    const size_t stepDuration = at("\"DurationSeconds\"", steps);
    const size_t stepStart = at("\"StartTime\"", steps);
    EXPECT_LT(attempts, stepDuration);
    EXPECT_LT(stepDuration, stepStart);
    // Searching from the step's start time skips the step's own duration and finds the record's,
    // which comes after the list of steps.
    const size_t duration = at("\"DurationSeconds\"", stepStart);
    EXPECT_LT(duration, at("\"StartTime\"", duration));
    EXPECT_NE(duration, std::string::npos);
}

} // namespace
