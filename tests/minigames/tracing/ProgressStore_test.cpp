// The tracing puzzle's stored progress: defaults, star mapping, totals, keys per save name, colour
// texts and the reset that keeps other subsystems' values.
#include "minigames/tracing/ProgressStore.h"

#include <clocale>
#include <locale>

#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::PlayerPrefs;
using lh::LevelSet;
using lh::ProgressStore;

// Checks the progress store against level sets made on the spot. Set builds one with a given save
// name and number of levels; the save name decides whose progress is read, so two sets can share
// it or be kept apart. The tests write through the store and read back through it, through the raw
// preference keys, or after a reload, which covers both how values are mapped and whether they
// were saved.
class Store : public lh::test::TracingTest {
protected:
    LevelSet* Set(const std::string& saveName, int levels = 3) {
        // The counter keeps object names distinct when save names repeat: Animals, Fruit and
        // Animals again give Set-Animals0, Set-Fruit1 and Set-Animals2.
        return MakeSet("Set-" + saveName + std::to_string(counter++), [&](LevelSet& set) {
            set.SaveName = saveName;
            for (int i = 0; i < levels; ++i) set.Levels.push_back(Entry(LevelPrefab("L" + std::to_string(i))));
        });
    }
    int counter = 0;
};

// A process whose C and C++ locales write decimals with a comma.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(Store, AFreshInstallReadsItsDefaults) {
    LevelSet* set = Set("Animals");
    for (int level = 0; level < 3; ++level) {
        EXPECT_TRUE(ProgressStore::IsLocked(level, *set));
        EXPECT_EQ(ProgressStore::GetStars(level, *set), 0);
    }
    // Minus one is what an absent hint count reads as, which keeps it apart from a stored zero.
    EXPECT_EQ(ProgressStore::GetHints(), -1);
    EXPECT_FALSE(ProgressStore::IsMusicMuted());
    EXPECT_FALSE(ProgressStore::IsEffectsMuted());
    EXPECT_EQ(ProgressStore::GetDrawOption(), 1);
    EXPECT_EQ(ProgressStore::LoadColor(0, 0, 1, 2, *set), engine::Color::white());
}

TEST_F(Store, WritesAreSavedAtOnce) {
    LevelSet* set = Set("Animals");
    // Both values differ from the defaults, locked and -1, so a write lost in the reload would
    // show.
    ProgressStore::SetLocked(1, false, *set);
    ProgressStore::SetHints(4);
    // Reading the file again, without an end of frame in between.
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(ProgressStore::IsLocked(1, *set));
    EXPECT_EQ(ProgressStore::GetHints(), 4);
}

TEST_F(Store, OutOfRangeStarsAreStoredAsMinusOneAndReadAsZero) {
    LevelSet* set = Set("Animals");
    ProgressStore::SetStars(0, 4, *set);
    // Read past the store, because GetStars turns the stored -1 into 0 and would hide it.
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressStore::GetStarsKey(0, *set)), -1);
    EXPECT_EQ(ProgressStore::GetStars(0, *set), 0);
}

TEST_F(Store, TotalStarsCountOnlyTheSetsPositions) {
    LevelSet* set = Set("Animals", 3);
    ProgressStore::SetStars(0, 3, *set);
    ProgressStore::SetStars(1, 2, *set);
    ProgressStore::SetStars(2, 1, *set);
    // Position 3 is outside a set of three levels. Its stars are stored but not counted, so the
    // total is 3 + 2 + 1 = 6, not 9.
    ProgressStore::SetStars(3, 3, *set);
    EXPECT_EQ(ProgressStore::GetTotalStars(*set), 6);
}

TEST_F(Store, SaveNamesKeepProgressApartOrShareIt) {
    LevelSet* animals = Set("Animals");
    LevelSet* fruit = Set("Fruit");
    LevelSet* animalsAgain = Set("Animals");
    ProgressStore::SetStars(1, 2, *animals);
    EXPECT_EQ(ProgressStore::GetStars(1, *fruit), 0);
    // A different set object with the same save name sees the same progress, since the keys depend
    // on the name and not on the object.
    EXPECT_EQ(ProgressStore::GetStars(1, *animalsAgain), 2);
    EXPECT_NE(ProgressStore::GetLockKey(1, *animals), ProgressStore::GetLockKey(1, *fruit));
}

TEST_F(Store, ColoursReadBackExactlyUnderACommaLocale) {
    LevelSet* set = Set("Animals");
    // The locale takes ownership of the facet and deletes it with its last reference, so the bare
    // new needs no delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Locale names differ between systems, so the first one installed is used. If there is none,
    // the C++ locale still writes a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    const engine::Color colour(0.1f, 1.f / 3.f, 0.987654321f, 0.5f);
    ProgressStore::SaveColor(2, 1, 3, 4, colour, *set);
    const std::string text = PlayerPrefs::GetString(ProgressStore::GetColorKey(2, 1, 3, 4, *set));
    const engine::Color back = ProgressStore::LoadColor(2, 1, 3, 4, *set);
    // Both locales belong to the whole process, so they are restored before the checks and cannot
    // affect other tests.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
    // A comma separates the channels, so a decimal comma would break the text apart. Each number
    // has just enough digits to give the same float back: 1/3 is written as 0.33333334.
    EXPECT_EQ(text, "0.1,0.33333334,0.9876543,0.5");
    EXPECT_TRUE(back.r == colour.r && back.g == colour.g && back.b == colour.b && back.a == colour.a);
}

TEST_F(Store, ClearAllRemovesOnlyTheStoresKeys) {
    LevelSet* set = Set("Animals");
    // This key is not the store's own and must survive the reset.
    PlayerPrefs::SetString("LastLogin", "ada");
    ProgressStore::SetLocked(1, false, *set);
    ProgressStore::SetStars(1, 3, *set);
    ProgressStore::SaveColor(1, 0, 0, 1, engine::Color::red(), *set);
    ProgressStore::SetHints(2);
    ProgressStore::SetMusicMuted(1);
    ProgressStore::SetEffectsMuted(1);
    // The default is 1, so 0 is stored to make the removal visible; the other values differ from
    // their defaults for the same reason.
    ProgressStore::SetDrawOption(0);
    ProgressStore::ClearAll();
    EXPECT_TRUE(ProgressStore::IsLocked(1, *set));
    EXPECT_EQ(ProgressStore::GetStars(1, *set), 0);
    EXPECT_EQ(ProgressStore::LoadColor(1, 0, 0, 1, *set), engine::Color::white());
    EXPECT_EQ(ProgressStore::GetHints(), -1);
    EXPECT_FALSE(ProgressStore::IsMusicMuted());
    EXPECT_EQ(ProgressStore::GetDrawOption(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("LastLogin"), "ada");
    // After the reload the same must hold for the saved preferences, not just for the values in
    // memory.
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetString("LastLogin"), "ada");
    EXPECT_FALSE(PlayerPrefs::HasKey(ProgressStore::GetHintsKey()));
}

} // namespace
