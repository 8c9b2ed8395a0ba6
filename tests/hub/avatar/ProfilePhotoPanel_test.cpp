// The photo panel as a hub panel: open and close show its root and hold the player, and every
// close tells its listeners the learner is done.
#include "core/GameManager.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/player/PlayerController.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

class PhotoPanel : public lh::test::EngineTest {};

TEST_F(PhotoPanel, OpenHoldsThePlayerAndEveryCloseReleasesItAndRaisesClosed) {
    auto* manager = engine::GameObject::Create("HubRoot")->AddComponent<GameManager>();
    manager->Player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
    auto* go = engine::GameObject::Create("PhotoPanel");
    auto* root = engine::GameObject::Create("PhotoRoot", go->transform());
    root->SetActive(false);
    auto* panel = go->AddComponent<ProfilePhotoPanel>();
    panel->Root = root;
    int done = 0;
    panel->Closed.Add([&done] { ++done; });

    panel->Open();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(manager->Player->InputLocked);
    EXPECT_EQ(done, 0);

    panel->Close();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(manager->Player->InputLocked);
    EXPECT_EQ(done, 1);
    panel->Open();
    panel->Close();
    EXPECT_EQ(done, 2);
}

} // namespace
