// Level sets: the wake-up's numbering, loaded locks and stars, the registry by object name, the
// level index reaching the level prefabs' instances, and the draw mode across scene loads.
#include "minigames/tracing/LevelSet.h"

#include "minigames/tracing/ProgressStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Prefab;
using lh::LevelEntry;
using lh::LevelSet;
using lh::ProgressStore;
using lh::TraceGroup;

// Exercises level sets from waking to destruction. MakeSet fills a set before it wakes; waking
// drops missing levels, numbers the rest, passes the index on to the prefabs and loads stored
// progress. The tests then read the entries, the registry through get_Current, and instances of
// the prefabs. Progress meant to be loaded must therefore be stored before the set is made.
class Sets : public lh::test::TracingTest {};

TEST_F(Sets, MissingLevelsAreDroppedAndTheRestNumberedWithoutGaps) {
    auto gone = LevelPrefab("Gone");
    std::vector<std::shared_ptr<Prefab>> kept{LevelPrefab("A"), LevelPrefab("B"), LevelPrefab("C")};
    LevelSet* set = MakeSet("Set", [&](LevelSet& s) {
        s.Levels = {Entry(kept[0]), Entry(nullptr), Entry(gone), Entry(kept[1]), Entry(kept[2])};
        // A stale value from before the wake-up, which must be back at 0 afterwards.
        s.LastLevelIndex = 5;
        // The entry's shared pointer is still not null, but its prefab is destroyed before the set
        // wakes. Both this and the null entry have to count as missing.
        engine::Object::DestroyImmediate(gone.get());
    });
    ASSERT_EQ(set->Levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set->Levels[i].LevelObject, kept[i]);
        EXPECT_EQ(set->Levels[i].Index, i);
        // The index is written into the prefab's template, which is how later instances get it.
        EXPECT_EQ(kept[i]->Template()->GetComponent<TraceGroup>()->LevelIndex, i);
    }
    EXPECT_FALSE(set->Levels[0].Locked);
    EXPECT_TRUE(set->Levels[1].Locked);
    EXPECT_EQ(set->LastLevelIndex, 0);
}

TEST_F(Sets, StoredLocksAndStarsLoadWithTheFirstLevelAlwaysOpen) {
    // The keys depend on the save name, so progress written through this set is read by the other
    // one with the same save name.
    LevelSet* probe = MakeSet("Probe", [](LevelSet& s) { s.SaveName = "Shapes"; });
    // Stores level 0 as locked too, so that finding it open shows the rule for the first level
    // winning over storage.
    for (int i = 0; i < 4; ++i) ProgressStore::SetLocked(i, i != 2, *probe);
    const int stored[] = {5, -1, 2, 3};
    // Written by raw key, so that values outside 0 to 3 are there to be loaded.
    for (int i = 0; i < 4; ++i) engine::PlayerPrefs::SetInt(ProgressStore::GetStarsKey(i, *probe), stored[i]);
    LevelSet* set = MakeSet("Set", [&](LevelSet& s) {
        s.SaveName = "Shapes";
        for (int i = 0; i < 4; ++i) s.Levels.push_back(Entry(LevelPrefab("L" + std::to_string(i))));
    });
    const bool locked[] = {false, true, false, true};
    // The stored 5 and -1 are loaded as 0 and not clamped to 3 or 0 by nearness, so the total is 0
    // + 0 + 2 + 3 = 5.
    const int stars[] = {0, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set->Levels[i].Locked, locked[i]) << i;
        EXPECT_EQ(set->Levels[i].Stars, stars[i]) << i;
    }
    EXPECT_EQ(set->get_TotalStars(), 5);
}

TEST_F(Sets, TheLaterSameNameSetWinsAndEitherDestroyedRemovesTheName) {
    LevelSet* first = MakeSet("Shared", [](LevelSet&) {});
    LevelSet* second = MakeSet("Shared", [](LevelSet&) {});
    LevelSet::CurrentSetName = "Shared";
    EXPECT_EQ(LevelSet::get_Current(), second);
    // The name already belongs to the second set, yet destroying the first removes it. Code that
    // replaces a set must therefore destroy the old one before the new one registers.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(LevelSet::get_Current(), nullptr);
    EXPECT_EQ(LevelSet::Sets.count("Shared"), 0u);
    // The second set has lost its name but is still alive and usable.
    EXPECT_EQ(second->get_TotalStars(), 0);
}

TEST_F(Sets, CurrentLevelIsNoneOutsideTheList) {
    auto prefab = LevelPrefab("A");
    LevelSet* set = MakeSet(std::string(LevelSet::TracingSetName), [&](LevelSet& s) { s.Levels = {Entry(prefab)}; });
    EXPECT_EQ(LevelSet::get_Current(), set); // the default current set is the tracing set
    LevelEntry::CurrentIndex = 0;
    EXPECT_EQ(set->get_CurrentLevel(), &set->Levels[0]);
    EXPECT_TRUE(log.Entries().empty());
    // The list has one level, so 3 is past its end: the result is null with a single warning.
    LevelEntry::CurrentIndex = 3;
    EXPECT_EQ(set->get_CurrentLevel(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    LevelSet::CurrentSetName = "Nowhere";
    EXPECT_EQ(LevelSet::get_Current(), nullptr);

    set->Levels[0].Stars = 3;
    set->Levels[0].ResetProgress();
    EXPECT_FALSE(set->Levels[0].Locked); // the first level opens again
    EXPECT_EQ(set->Levels[0].Stars, 0);
}

TEST_F(Sets, InstancesMadeAfterTheWakeUpCarryTheirLevelIndex) {
    auto shared = LevelPrefab("Piece");
    // Has no TraceGroup to receive an index; waking the set must cope with that and leave the
    // prefab usable.
    auto plain = std::make_shared<Prefab>("Picture", [](GameObject&) {});
    MakeSet("Set", [&](LevelSet& s) { s.Levels = {Entry(LevelPrefab("First")), Entry(plain), Entry(shared)}; });
    GameObject* instance = engine::Instantiate(shared);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetComponent<TraceGroup>()->LevelIndex, 2);
    EXPECT_NE(engine::Instantiate(plain), nullptr);
    // A second wake-up of a set with this prefab elsewhere moves the index for later instances.
    MakeSet("Other", [&](LevelSet& s) { s.Levels = {Entry(shared)}; });
    // The prefab is third in the first set and first in the other, so its index goes from 2 to 0.
    // A prefab shared by two sets carries the index of whichever woke last.
    EXPECT_EQ(engine::Instantiate(shared)->GetComponent<TraceGroup>()->LevelIndex, 0);
}

TEST_F(Sets, TheDrawModeComesFromTheStoredOptionOnEveryLoad) {
    engine::SceneRegistry::Register("Menu", [](engine::Scene&) {
        auto* go = GameObject::Create(std::string(LevelSet::TracingSetName));
        go->AddComponent<LevelSet>();
    });
    // Stored before the scene boots, because the set reads the option when it starts. Option 0
    // means draw mode 1.
    ProgressStore::SetDrawOption(0);
    engine::Runtime::Boot("Menu");
    Step();
    ASSERT_NE(LevelSet::get_Current(), nullptr);
    EXPECT_EQ(LevelSet::get_Current()->DrawMode, 1);
    for (int load = 0; load < 2; ++load) {
        engine::SceneManager::LoadScene("Menu");
        Step(2);
        // The old set's OnDestroy ran before the new one registered, so the name stays taken.
        ASSERT_NE(LevelSet::get_Current(), nullptr) << load;
        EXPECT_EQ(LevelSet::get_Current()->DrawMode, 1) << load;
    }
    ProgressStore::SetDrawOption(1);
    engine::SceneManager::LoadScene("Menu");
    Step(2);
    EXPECT_EQ(LevelSet::get_Current()->DrawMode, 0);
}

} // namespace
