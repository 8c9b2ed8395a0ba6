// The customiser: what each record shows, the category guard, the resets, the looks on arrival and
// the merging of owned catalog items.
#include "core/SceneTransitionHub.h"
#include "hub/avatar/AccessoryItem.h"
#include "hub/avatar/OutfitItem.h"
#include "lessons/LevelContentSpawner.h"
#include "platform/object/Prefab.h"
#include "platform/object/UnityException.h"
#include "tests/hub/avatar/AvatarFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;
using lh::test::AvatarFixture;

// Tests how an avatar record becomes a visible look and who is told when it changes. A test writes
// the record directly and calls Rig.Apply(), or goes through SetSelection, which stores, raises
// DataChanged and applies in that order. Looks are checked as list indexes, which works because
// the fixture makes each texture a distinct object. Tests that depend on start work, such as
// following teleports or merging owned items, have to call Step() before they look. The record,
// the current area and the signals are static and shared with the customiser.
class Customizer : public AvatarFixture {};

// One record and the look it must give. The numbers are indexes into the lists of the body that
// secondBody picks, and warnings is the exact count logged by a single Apply().
struct LookCase {
    const char* what;
    AvatarSelection record;
    bool secondBody;
    int face;
    int outfit;
    int part;
    int partTexture; // -1: the part keeps what it had
    int warnings;
};

// The arguments do not follow the category numbers: they fill 0, 5, 4, 1, 2, 3, 6 and 7 in that
// order. Reserved keeps its default, which the JSON comparisons below rely on.
AvatarSelection Make(int body, int part, int faceVariant, int outfit, int option, int tone, int faceColour,
                     int partTex) {
    AvatarSelection r;
    r.Category0 = body;
    r.Category5 = part;
    r.Category4 = faceVariant;
    r.Category1 = outfit;
    r.Category2 = option;
    r.Category3 = tone;
    r.Category6 = faceColour;
    r.Category7 = partTex;
    return r;
}

// Expected face: tone 1 alone gives 8, so a tone spans eight faces; tone 2 gives 16, and variant 1
// with face colour 1 adds 3, making 19. Expected outfit: five textures to an outfit with the tone
// as offset, so outfit 3 with tone 2 is 3 * 5 + 2 = 17, and outfit 1 with tone 1 is 6.
TEST_F(Customizer, ApplyShowsWhatTheRecordAddresses) {
    const LookCase cases[] = {
        {"tone, face colour and variant pick the face; outfit and tone the outfit", Make(0, 1, 1, 3, 0, 2, 1, 2), false,
         19, 17, 1, 2, 0},
        {"body 1 reads every list of the second set", Make(1, 2, 1, 3, 1, 2, 1, 3), true, 19, 17, 2, 3, 0},
        {"a marked option object forces part 0; the texture follows category 7",
         Make(0, 2, 0, 0, MarkedOption, 0, 0, 3), false, 0, 0, 0, 3, 0},
        {"a part texture past its list skips that step only", Make(0, 1, 0, 1, 0, 1, 0, 9), false, 8, 6, 1, -1, 1},
    };
    // The cases run on one avatar without a rebuild, so each later one must also undo the look
    // before it; the second and third switch the body over and back.
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written past SetSelection, so nothing is raised or applied until the explicit Apply().
        // The log is cleared as well, to count the warnings of this case alone.
        Record() = c.record;
        log.Clear();
        customizer->Rig.Apply();
        AvatarBodySet& set = c.secondBody ? Second() : First();
        AvatarBodySet& other = c.secondBody ? First() : Second();
        EXPECT_EQ(IndexIn(set.FaceTextures, FaceTexture()), c.face);
        EXPECT_EQ(IndexIn(set.OutfitTextures, BodyTexture()), c.outfit);
        EXPECT_EQ(ShownIndex(set.PartObjects), c.part);
        EXPECT_EQ(ShownIndex(set.OptionObjects), c.record.Category2);
        // The set of the body not chosen must be hidden completely, or parts of two bodies would
        // show together.
        EXPECT_EQ(ShownIndex(other.PartObjects), -1);
        EXPECT_EQ(ShownIndex(other.OptionObjects), -1);
        auto partMaterial = set.PartObjects[static_cast<size_t>(c.part)]->GetComponent<engine::Renderer>()->material();
        // With -1 the texture step was skipped, so there is no list entry to compare with.
        // Otherwise both texture properties carry the same entry.
        if (c.partTexture >= 0) {
            EXPECT_EQ(partMaterial->GetTexture(AvatarRig::MainTextureProperty), set.PartTextures[c.partTexture]);
            EXPECT_EQ(partMaterial->GetTexture(AvatarRig::SecondTextureProperty), set.PartTextures[c.partTexture]);
        }
        // The closed-eye texture goes by tone alone, while the open one must be the very face just
        // applied; a stale one would bring the old face back after a blink.
        EXPECT_EQ(IndexIn(set.BlinkTextures, blinker->blinkTexture), c.record.Category3);
        EXPECT_EQ(blinker->openTexture, FaceTexture());
        EXPECT_EQ(body->sharedMesh, set.BodyMesh);
        EXPECT_EQ(animator->avatar, set.AnimationAvatar);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings) << log.All();
    }
}

// Index 7 in a list of three hides the options but leaves part 1 in place, so one bad field does
// not stop the rest of the look.
TEST_F(Customizer, AnOptionObjectPastItsListShowsNoneAndWarnsOnce) {
    Record() = Make(0, 1, 0, 0, 7, 0, 0, 0);
    customizer->Rig.Apply();
    EXPECT_EQ(ShownIndex(First().OptionObjects), -1);
    EXPECT_EQ(ShownIndex(First().PartObjects), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << log.All();
}

TEST_F(Customizer, CategoriesOutsideTheRangeRaiseBeforeAnythingIsStored) {
    int raises = 0;
    GameSignals::DataChanged->AddListener([&raises] { ++raises; });
    // The two values just outside the valid range 0 to 7.
    for (int category : {-1, 8}) {
        SCOPED_TRACE(category);
        EXPECT_THROW(customizer->GetSelection(category), engine::UnityException);
        // A plain try block, since the message is compared too; ADD_FAILURE catches a call that
        // returns normally.
        try {
            customizer->SetSelection(category, 3);
            ADD_FAILURE() << "no exception";
        } catch (const engine::UnityException& e) {
            EXPECT_EQ(e.what(), std::string(AvatarCustomizer::InvalidAvatarCategoryMessage));
        }
    }
    EXPECT_EQ(raises, 0);
    const AvatarSelection zero;
    // Comparing the JSON covers the serialised record in one go, so a stray write to another field
    // would show as well.
    EXPECT_EQ(engine::JsonUtility::ToJson(Record()), engine::JsonUtility::ToJson(zero));
}

// The listener runs in the middle of SetSelection and notes what a subscriber can see there: the
// new value is stored, but the face still has no texture. No Step() has run, so nothing has
// dressed the avatar earlier. Tone 1 then gives face 8.
TEST_F(Customizer, SetSelectionStoresThenRaisesThenApplies) {
    std::shared_ptr<engine::Texture> faceDuringRaise;
    int storedDuringRaise = -1;
    GameSignals::DataChanged->AddListener([&] {
        faceDuringRaise = FaceTexture();
        storedDuringRaise = customizer->GetSelection(3);
    });
    customizer->SetSelection(3, 1);
    EXPECT_EQ(storedDuringRaise, 1);
    EXPECT_EQ(faceDuringRaise, nullptr);
    EXPECT_EQ(IndexIn(First().FaceTextures, FaceTexture()), 8);
}

TEST_F(Customizer, EachCategoryHasItsOwnFieldOfTheRecord) {
    const std::pair<int, int32_t AvatarSelection::*> fields[] = {
        {0, &AvatarSelection::Category0}, {1, &AvatarSelection::Category1}, {2, &AvatarSelection::Category2},
        {3, &AvatarSelection::Category3}, {4, &AvatarSelection::Category4}, {5, &AvatarSelection::Category5},
        {6, &AvatarSelection::Category6}, {7, &AvatarSelection::Category7}};
    // All eight values are stored before the first is read back. Two categories sharing a field
    // would overwrite each other, and the distinct values 10 to 17 would reveal it.
    for (const auto& [category, field] : fields) customizer->SetSelection(category, 10 + category);
    for (const auto& [category, field] : fields) {
        EXPECT_EQ(Record().*field, 10 + category) << category;
        EXPECT_EQ(customizer->GetSelection(category), 10 + category);
    }
    EXPECT_EQ(Record().Reserved, 0);
}

// Seven raises match the seven categories besides the body. The body stays 1, so outfit index 0 is
// looked up in the second set. ResetParts is static and yet the avatar of this test changes, so it
// has to reach the live customiser.
TEST_F(Customizer, ResetPartsKeepsTheBodyAndRaisesSevenTimes) {
    Record() = Make(1, 2, 1, 3, 1, 2, 1, 3);
    int raises = 0;
    GameSignals::DataChanged->AddListener([&raises] { ++raises; });
    AvatarCustomizer::ResetParts();
    EXPECT_EQ(raises, 7);
    EXPECT_EQ(engine::JsonUtility::ToJson(Record()), engine::JsonUtility::ToJson(Make(1, 0, 0, 0, 0, 0, 0, 0)));
    EXPECT_EQ(IndexIn(Second().OutfitTextures, BodyTexture()), 0);
    EXPECT_TRUE(AvatarCustomizer::IsDefaultBody() == false);
}

TEST_F(Customizer, ArrivalsAtEightShowTheDefaultLookAndAtNineTheSavedOne) {
    Record() = Make(0, 2, 1, 3, 0, 2, 1, 2);
    Step(); // Start: the saved look, then relocations are followed
    ASSERT_EQ(IndexIn(First().OutfitTextures, BodyTexture()), 17);
    // Counting begins after the start, so the totals below come from arrivals alone.
    int raises = 0;
    GameSignals::DataChanged->AddListener([&raises] { ++raises; });

    // The area is set before the raise because the handler runs inside it and has to find the new
    // value.
    LevelContentSpawner::CurrentArea = AvatarCustomizer::DefaultLookSpawnIndex;
    SceneTransitionHub::PlayerTeleported.Raise();
    EXPECT_EQ(ShownIndex(First().PartObjects), 0);
    EXPECT_EQ(ShownIndex(First().OptionObjects), 1);
    // Texture 0 and not 2: the default look leaves out the saved tone as well as the saved outfit.
    EXPECT_EQ(IndexIn(First().OutfitTextures, BodyTexture()), 0);
    EXPECT_EQ(IndexIn(First().FaceTextures, FaceTexture()), 19); // the face stays
    // The default look is shown without being stored; the return to the saved look further down
    // depends on the record still holding part 2.
    EXPECT_EQ(Record().Category5, 2);
    EXPECT_EQ(raises, 1);

    // Another area changes nothing on the avatar, so the default look stays, but DataChanged is
    // still raised.
    LevelContentSpawner::CurrentArea = 3;
    SceneTransitionHub::PlayerTeleported.Raise();
    EXPECT_EQ(IndexIn(First().OutfitTextures, BodyTexture()), 0);
    EXPECT_EQ(raises, 2);

    LevelContentSpawner::CurrentArea = AvatarCustomizer::SavedLookSpawnIndex;
    SceneTransitionHub::PlayerTeleported.Raise();
    EXPECT_EQ(ShownIndex(First().PartObjects), 2);
    EXPECT_EQ(ShownIndex(First().OptionObjects), 0);
    EXPECT_EQ(IndexIn(First().OutfitTextures, BodyTexture()), 17);
    EXPECT_EQ(raises, 3);

    engine::Object::Destroy(avatarObject);
    // Destroy takes effect with the step; after it the customiser must have left both signals, or
    // a later raise would call into a dead object.
    Step();
    EXPECT_EQ(SceneTransitionHub::PlayerTeleported.Count(), 0u);
    EXPECT_EQ(GameSignals::DataChanged->ListenerCount(), 1u); // the test's own
}

TEST_F(Customizer, OwnedItemsAreMergedOnceAndRescannedOnEveryChange) {
    auto outfit = std::make_shared<OutfitItem>("Jacket");
    outfit->Id = "outfit-jacket";
    outfit->Icon = std::make_shared<engine::Sprite>("jacket");
    outfit->Textures = MakeTextures(5);
    auto secondOutfit = std::make_shared<OutfitItem>("Robe");
    secondOutfit->Id = "outfit-robe";
    secondOutfit->ForFirstBody = false;
    secondOutfit->Textures = MakeTextures(5);
    auto hat = std::make_shared<AccessoryItem>("Hat");
    hat->Id = "hat";
    hat->Icon = std::make_shared<engine::Sprite>("hat");
    hat->UnderFirstParent = false;
    hat->Prefab = std::make_shared<engine::Prefab>("Hat", [](engine::GameObject&) {});
    auto pet = std::make_shared<CatalogItem>("Pet");
    pet->Id = "pet";
    customizer->UnlockApplier.ItemCatalog = {outfit, secondOutfit, hat, pet};
    // Five ids give three applied items: the repeated jacket counts once, the unknown id is passed
    // over, and the pet counts although it adds to none of the lists checked here. The robe is in
    // the catalog but not owned yet.
    UserDataStore::Data->Profile.Companions.UnlockedIds = {"outfit-jacket", "outfit-jacket", "hat", "nothing", "pet"};

    Step();
    // A reference, so the size check near the end sees the items added after this line.
    const auto& applied = customizer->UnlockApplier.AppliedItems;
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(customizer->DefaultBodyIcons.Category1Icons.size(), 5u);
    EXPECT_EQ(customizer->DefaultBodyIcons.Category1Icons.back(), outfit->Icon);
    EXPECT_EQ(customizer->OtherBodyIcons.Category1Icons.size(), 4u);
    EXPECT_EQ(First().OutfitTextures.size(), 25u);
    // The body began with 20 outfit textures, so the unlocked ones take 20 to 24.
    EXPECT_EQ(First().OutfitTextures[20], outfit->Textures[0]);
    EXPECT_EQ(customizer->DefaultBodyIcons.Category2Icons.back(), hat->Icon);
    EXPECT_EQ(customizer->OtherBodyIcons.Category2Icons.back(), hat->Icon);
    ASSERT_EQ(First().OptionObjects.size(), 4u);
    ASSERT_EQ(Second().OptionObjects.size(), 4u);
    engine::GameObject* made = First().OptionObjects.back().get();
    // Both bodies list the same hat object, made once; UnderFirstParent being false puts it below
    // the second parent.
    EXPECT_EQ(made, Second().OptionObjects.back().get());
    EXPECT_EQ(made->transform()->parent(), customizer->SecondAccessoryParent->transform());
    EXPECT_FALSE(made->activeSelf());

    // The unlocked outfit is a real fifth outfit of the first body.
    customizer->SetSelection(1, 4);
    customizer->SetSelection(3, 2);
    // Outfit 4 with tone 2 is 4 * 5 + 2 = 22, the third texture of the jacket.
    EXPECT_EQ(BodyTexture(), outfit->Textures[2]);

    UserDataStore::Data->Profile.Companions.UnlockedIds.push_back("outfit-robe");
    GameSignals::DataChanged->Raise();
    // The second raise finds nothing new. A rescan that merged again would lengthen the lists
    // checked below or hang a second hat under the parent.
    GameSignals::DataChanged->Raise();
    EXPECT_EQ(applied.size(), 4u);
    EXPECT_EQ(customizer->OtherBodyIcons.Category1Icons.size(), 5u);
    EXPECT_EQ(Second().OutfitTextures.size(), 25u);
    EXPECT_EQ(First().OutfitTextures.size(), 25u);
    EXPECT_EQ(First().OptionObjects.size(), 4u);
    EXPECT_EQ(customizer->SecondAccessoryParent->transform()->childCount(), 1);
}

} // namespace
