// A new animation profile: every multiplier 1.0, the integers 0, 0, 1, 0, 0, 0, 1, switches off,
// clip slots empty and eleven empty lists.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "creature_ai/detection_and_setup/CreatureAnimationProfile.h"
#include "platform/anim/AnimationClip.h"

namespace {

using lh::creatures::CreatureAnimationProfile;

TEST(CreatureAnimationProfileTest, ANewProfileHoldsItsDefaults) {
    const CreatureAnimationProfile profile;
    EXPECT_EQ(profile.clips.size(), 102u);
    for (const auto& clip : profile.clips) EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(profile.speedMultipliers.size(), 83u);
    for (float m : profile.speedMultipliers) EXPECT_EQ(m, 1.f);
    EXPECT_EQ(profile.switches.size(), 20u);
    for (bool s : profile.switches) EXPECT_FALSE(s);
    // The order of the seven integers matters, so the whole array is compared and not a set of
    // values.
    EXPECT_EQ(profile.settings, (std::array<int32_t, 7>{0, 0, 1, 0, 0, 0, 1}));
    EXPECT_TRUE(profile.emoteRows.empty());
    // These ten lists and emoteRows make up the eleven lists.
    EXPECT_EQ(profile.attackClipRows.size(), 10u);
    for (const auto& rows : profile.attackClipRows) EXPECT_TRUE(rows.empty());
}

TEST(CreatureAnimationProfileTest, RowsTakeBothFields) {
    auto clip = std::make_shared<engine::AnimationClip>("Bite");
    // 0.5 is exact in binary, so the speed can be compared without a tolerance.
    const lh::creatures::ProfileClipRow row(0.5f, clip);
    EXPECT_EQ(row.speed, 0.5f);
    // Compares pointers: the row must share the clip it was given, not hold an equal copy. The
    // emote row below is held to the same rule.
    EXPECT_EQ(row.clip, clip);
    const lh::creatures::ProfileEmoteRow emote(3, clip);
    EXPECT_EQ(emote.id, 3);
    EXPECT_EQ(emote.object, clip);
}

} // namespace
