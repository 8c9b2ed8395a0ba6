// The persistent cue router: one instance across scene loads, the lookup over groups and entries,
// the scene tag's key by scene name, and the sync of groups and entries with the enumerations.
#include "minigames/tracing/PersistentSingleton.h"

#include <string>
#include <vector>

#include "minigames/tracing/SceneTag.h"
#include "platform/runtime/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using lh::CueEntry;
using lh::CueGroup;
using lh::CueGroupKind;
using lh::CueKey;
using lh::PersistentSingleton;

// Records which handler was asked to play which cue key, and checks the router's choices against
// that record. The three recording handlers append to one process-wide list, which the fixture
// clears before each test and HeardText joins into a single string for comparison. MakeRouter
// assembles a complete router on an inactive object and then activates it. From there a test
// either loads registered scenes, where a scene tag asks for the cue, or calls Play and SyncAll
// directly on groups it has rewritten.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard; // outlives resets: cleared by each test's fixture
    return heard;
}

class HeardA : public lh::CueHandlerA {
public:
    // The entry is the handler's letter followed by the key's numeric value, so "A0" is handler A
    // receiving CueKey::Menu.
    void OnCue(CueKey key) override { Heard().push_back("A" + std::to_string(static_cast<int>(key))); }
};
class HeardB : public lh::CueHandlerB {
public:
    void OnCue(CueKey key) override { Heard().push_back("B" + std::to_string(static_cast<int>(key))); }
};
class HeardC : public lh::CueHandlerC {
public:
    void OnCue(CueKey key) override { Heard().push_back("C" + std::to_string(static_cast<int>(key))); }
};

// The list is taken by value, so MakeRouter can pass the same one for each kind and every group
// still owns a separate copy. A group made here has a list even if it is empty; a test that wants
// a missing list must reset it.
CueGroup Group(CueGroupKind kind, std::vector<CueEntry> entries, bool enabled = true) {
    CueGroup group;
    group.kind = kind;
    group.entries = std::move(entries);
    group.enabled = enabled;
    return group;
}

// A router with recording handlers, every key active in every group.
PersistentSingleton* MakeRouter(const std::string& name = "Router") {
    auto* go = GameObject::Create(name);
    // The object stays inactive until the handlers and groups are in place, so the router does not
    // wake half built.
    go->SetActive(false);
    go->AddComponent<HeardA>();
    go->AddComponent<HeardB>();
    go->AddComponent<HeardC>();
    auto* router = go->AddComponent<PersistentSingleton>();
    std::vector<CueEntry> all;
    for (CueKey key : lh::AllCueKeys) all.push_back({key, true});
    for (CueGroupKind kind : lh::AllCueGroupKinds) router->groups.push_back(Group(kind, all));
    go->SetActive(true);
    return router;
}

class CueRouter : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Heard().clear();
    }
    // Every entry is followed by a space, the last one too, which is why the expected texts end in
    // a space.
    std::string HeardText() const {
        std::string text;
        for (const std::string& h : Heard()) text += h + " ";
        return text;
    }
};

TEST_F(CueRouter, ASecondSceneKeepsTheFirstRouterAndDestroysTheNewcomer) {
    engine::SceneRegistry::Register(std::string(lh::SceneTag::SceneNames[0]), [](engine::Scene&) {
        MakeRouter("FirstRouter");
        GameObject::Create("Tag")->AddComponent<lh::SceneTag>();
    });
    // The builder really creates a second router during the load, so the newcomer meets the
    // survivor of the first scene.
    engine::SceneRegistry::Register(std::string(lh::SceneTag::SceneNames[1]), [](engine::Scene&) {
        MakeRouter("SecondRouter");
        GameObject::Create("Tag")->AddComponent<lh::SceneTag>();
    });
    engine::SceneManager::LoadScene(std::string(lh::SceneTag::SceneNames[0]));
    Step(3);
    // This raw pointer is compared again after the second load, which works only because the
    // router's object outlives its scene.
    PersistentSingleton* first = PersistentSingleton::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "FirstRouter");
    // MakeRouter never sets this field, so the router must have found the handler on its own
    // object.
    EXPECT_EQ(first->handlerB->gameObject(), first->gameObject());
    // All three groups have key 0 active, so one scene cue reaches A, B and C in group order.
    EXPECT_EQ(HeardText(), "A0 B0 C0 ");

    engine::SceneManager::LoadScene(std::string(lh::SceneTag::SceneNames[1]));
    Step(3);
    EXPECT_EQ(PersistentSingleton::Instance.get(), first);
    EXPECT_EQ(GameObject::Find("SecondRouter"), nullptr);
    EXPECT_NE(GameObject::Find("FirstRouter"), nullptr);
    // The second scene's name gives key 1. Each handler hears it once, through the surviving
    // router, and the destroyed newcomer adds nothing.
    EXPECT_EQ(HeardText(), "A0 B0 C0 A1 B1 C1 ");
}

TEST_F(CueRouter, OutsidePlayModeAwakeRegistersNothing) {
    // The flag has to be set before MakeRouter, because the router wakes inside that call.
    engine::Application::SetEditorNotPlaying(true);
    MakeRouter();
    EXPECT_FALSE(PersistentSingleton::Instance);
    // The check above is an EXPECT, not an ASSERT, so this line also runs after a failure and the
    // flag is put back.
    engine::Application::SetEditorNotPlaying(false);
}

TEST_F(CueRouter, AnUnknownSceneNamePlaysNothing) {
    engine::SceneRegistry::Register("Elsewhere", [](engine::Scene&) {
        MakeRouter();
        GameObject::Create("Tag")->AddComponent<lh::SceneTag>();
    });
    engine::SceneManager::LoadScene("Elsewhere");
    Step(3);
    // Without a router the silence below would prove nothing about the scene name, so its presence
    // is required first.
    ASSERT_TRUE(PersistentSingleton::Instance);
    EXPECT_TRUE(Heard().empty());
    // Nor does a tag without a router.
    PersistentSingleton::Instance = nullptr;
    GameObject::Create("Tag")->AddComponent<lh::SceneTag>()->PlayForActiveScene();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CueRouter, TheLookupSkipsDisabledGroupsAndInactiveEntriesAndStopsAtAMissingList) {
    PersistentSingleton* router = MakeRouter();
    // Cards fails in the first group because the group is disabled and in the second because the
    // entry is inactive. The third lists it twice, active and then inactive, and must still play
    // it exactly once.
    router->groups = {Group(CueGroupKind::HandlerA, {{CueKey::Cards, true}}, false),
                      Group(CueGroupKind::HandlerB, {{CueKey::Menu, true}, {CueKey::Cards, false}}),
                      Group(CueGroupKind::HandlerC, {{CueKey::Cards, true}, {CueKey::Cards, false}})};
    router->Play(CueKey::Cards);
    EXPECT_EQ(HeardText(), "C2 ");
    // No group lists Answers, so the record stays at the one earlier cue.
    router->Play(CueKey::Answers);
    EXPECT_EQ(HeardText(), "C2 ");

    Heard().clear();
    CueGroup listless;
    listless.kind = CueGroupKind::HandlerA;
    // Resetting makes the list absent, which the lookup treats differently from an empty one.
    listless.entries.reset();
    // The group without a list stands between two that both have Menu active. Only B0 is heard, so
    // the lookup ends at the gap instead of stepping over it.
    router->groups = {Group(CueGroupKind::HandlerB, {{CueKey::Menu, true}}), listless,
                      Group(CueGroupKind::HandlerC, {{CueKey::Menu, true}})};
    router->Play(CueKey::Menu);
    EXPECT_EQ(HeardText(), "B0 ");

    // A third-kind group without its handler drops the cue with a warning.
    router->groups = {Group(CueGroupKind::HandlerC, {{CueKey::Menu, true}})};
    router->handlerC = nullptr;
    router->Play(CueKey::Menu);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    // handlerC is still null here and nothing is checked afterwards: the call only has to get
    // through.
    router->StopAll();
}

TEST_F(CueRouter, SyncAddsTheMissingGroupsAndEntries) {
    PersistentSingleton* router = MakeRouter();
    router->groups.clear();
    router->SyncAll();
    ASSERT_EQ(router->groups.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
        // New groups come in the numeric order of their kinds and new entries in the order of
        // their keys, all inactive. The counts 3 and 4 follow the enumerations, so a new
        // enumerator means changing them here.
        EXPECT_EQ(static_cast<size_t>(router->groups[g].kind), g);
        ASSERT_TRUE(router->groups[g].entries);
        ASSERT_EQ(router->groups[g].entries->size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(static_cast<size_t>((*router->groups[g].entries)[k].key), k);
            EXPECT_FALSE((*router->groups[g].entries)[k].active);
        }
    }

    // Complete lists stay as they are (the active flag too); a list of the wrong length starts over.
    (*router->groups[0].entries)[1].active = true;
    // One entry instead of four makes the whole list start over. The active Answers entry is not
    // merged in, so no active flag survives at index 3.
    router->groups[1].entries = std::vector<CueEntry>{{CueKey::Answers, true}};
    router->groups[2].entries.reset();
    router->SyncAll();
    EXPECT_TRUE((*router->groups[0].entries)[1].active);
    ASSERT_EQ(router->groups[1].entries->size(), 4u);
    EXPECT_EQ((*router->groups[1].entries)[0].key, CueKey::Menu);
    EXPECT_FALSE((*router->groups[1].entries)[3].active);
    EXPECT_EQ(router->groups[2].entries->size(), 4u);

    // A group list of the wrong length starts over too.
    router->groups.resize(2);
    // The flag marks the old group: finding it enabled after the sync shows that the group was
    // replaced, not kept and topped up.
    router->groups[0].enabled = false;
    router->SyncAll();
    ASSERT_EQ(router->groups.size(), 3u);
    EXPECT_TRUE(router->groups[0].enabled);
}

} // namespace
