// The debug checks of the platform's bookkeeping: they stop the process with their message in the
// sanitizer build and cost nothing in release.
#include <gtest/gtest.h>

#include "platform/log/Assert.h"
#include "platform/runtime/World.h"
#include "tests/support/EngineTest.h"

namespace {

using AssertDeathTest = lh::test::EngineTest;

#ifndef NDEBUG

TEST_F(AssertDeathTest, AFailedCheckStopsTheProcessWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LH_ASSERT(1 + 1 == 3, "sums hold"), "assertion failed: sums hold \\(1 \\+ 1 == 3\\)");
}

TEST_F(AssertDeathTest, AHeaderThatNamesNoPoolEntryIsCaughtBeforeItIndexes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::detail::CoroutineStateHeader stray;
    stray.index = 12345;
    EXPECT_DEATH(engine::detail::StateOf(&stray), "a routine's header names its own pool entry");
}

#else

TEST_F(AssertDeathTest, ReleaseBuildsNeverEvaluateTheCondition) {
    int evaluated = 0;
    LH_ASSERT(++evaluated == 0, "never evaluated");
    EXPECT_EQ(evaluated, 0);
}

#endif

} // namespace
