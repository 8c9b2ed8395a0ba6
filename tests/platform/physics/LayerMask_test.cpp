/*
 * Checks the table that links layer names to numbers 0 to 31 and the bit masks built from them.
 * The table is shared by the whole process, so the test that defines layers resets it before and
 * after. Lookups that find nothing answer with -1 or an empty string instead of failing.
 */
#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using engine::LayerMask;

TEST(LayerMask, BuiltInLayersAndProjectLayers) {
    LayerMask::ResetLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    ASSERT_TRUE(LayerMask::DefineLayer(30, "Player"));
    ASSERT_TRUE(LayerMask::DefineLayer(8, "Interactable"));
    EXPECT_FALSE(LayerMask::DefineLayer(32, "TooFar"));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 30);
    EXPECT_EQ(LayerMask::LayerToName(8), "Interactable");
    // Unlike Bit(-1), an unknown name adds nothing to the mask here.
    EXPECT_EQ(LayerMask::GetMask("Player", "Interactable", "Nope"), (1 << 30) | (1 << 8));
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 1 | (1 << 5));
    LayerMask::ResetLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

TEST(LayerMask, ShiftCountsWrapLikeCSharp) {
    // An unknown layer name gives -1, and 1 << -1 in C# is bit 31.
    EXPECT_EQ(LayerMask::Bit(LayerMask::NameToLayer("missing")), static_cast<int32_t>(0x80000000u));
    // Only the low five bits of the count matter: 32 becomes 0, 33 becomes 1 and -1 becomes 31.
    EXPECT_EQ(LayerMask::Bit(32), 1);
    EXPECT_EQ(LayerMask::Bit(33), 2);
    EXPECT_EQ(LayerMask::Bit(31), static_cast<int32_t>(0x80000000u));
    // The characters' mask of the hub: everything but layers 30 and 31.
    LayerMask notCharacters = ~(LayerMask::Bit(30) | LayerMask::Bit(31));
    EXPECT_TRUE(notCharacters.Contains(0));
    EXPECT_FALSE(notCharacters.Contains(30));
    EXPECT_FALSE(notCharacters.Contains(-1));
    // Clearing the value 4 removes bit 2 alone, the Ignore Raycast layer.
    EXPECT_EQ(engine::Physics::DefaultRaycastLayers, ~4);
    EXPECT_FALSE(LayerMask(engine::Physics::DefaultRaycastLayers).Contains(2));
    EXPECT_EQ(engine::Physics::AllLayers, -1);
}
