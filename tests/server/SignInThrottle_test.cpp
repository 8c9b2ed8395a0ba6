// The sign-in throttle's sliding window, on a clock the test holds.
#include "server/SignInThrottle.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

using namespace std::chrono_literals;
using server::SignInThrottle;

TEST(SignInThrottleTest, CountsFailuresPerPairAndPerAddressInASlidingWindow) {
    // Three counted attempts per name and address, five per address, in a 60-second window.
    // Admitting an attempt already counts it as a failure, so no separate failure call appears
    // below.
    SignInThrottle throttle({3, 5, 60000ms});
    auto t0 = SignInThrottle::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(throttle.Admit("ann", "10.0.0.1", t0 + std::chrono::seconds(i * 10)));
    // Failures stand at 0, 10 and 20 s; the first expires at 60 s, leaving 30 s to wait.
    EXPECT_EQ(throttle.Admit("ann", "10.0.0.1", t0 + 30s), 30) << "until the first failure leaves the window";
    EXPECT_FALSE(throttle.Admit("ann", "10.0.0.2", t0 + 30s)) << "another address has its own count";
    EXPECT_FALSE(throttle.Admit("bob", "10.0.0.1", t0 + 30s));
    EXPECT_FALSE(throttle.Admit("cid", "10.0.0.1", t0 + 31s));
    // The five are ann at 0, 10 and 20 s, bob at 30 s and cid at 31 s. Ann's refused attempt at 30
    // s is not among them, or cid would have been refused. The wait is 60 - 32 = 28.
    EXPECT_EQ(throttle.Admit("dan", "10.0.0.1", t0 + 32s), 28) << "five failures from one address";
    EXPECT_FALSE(throttle.Admit("ann", "10.0.0.1", t0 + 60s)) << "the oldest failure has left";
}

TEST(SignInThrottleTest, ASuccessResetsItsPairAndAWithdrawnAttemptDoesNotCount) {
    SignInThrottle throttle({2, 100, 60000ms});
    auto t0 = SignInThrottle::Clock::time_point{} + 1000s;
    EXPECT_FALSE(throttle.Admit("ann", "a", t0));
    EXPECT_FALSE(throttle.Admit("ann", "a", t0));
    // Clears both counted attempts: had one stayed, the second of the two admissions after the
    // withdrawal would be refused.
    throttle.Succeeded("ann", "a");
    EXPECT_FALSE(throttle.Admit("ann", "a", t0));
    throttle.Withdraw("ann", "a");
    EXPECT_FALSE(throttle.Admit("ann", "a", t0));
    EXPECT_FALSE(throttle.Admit("ann", "a", t0));
    EXPECT_TRUE(throttle.Admit("ann", "a", t0)) << "the success and the withdrawal each took one back";

    // Limits of zero switch the checks off.
    SignInThrottle off({0, 0, 60000ms});
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(off.Admit("ann", "a", t0));
}

} // namespace
} // namespace lh::test
