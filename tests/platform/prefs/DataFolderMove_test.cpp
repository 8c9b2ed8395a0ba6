// When the persistent data folder changes, the stores follow it: what was pending goes to the old
// folder, and the new folder's own values are read.
#include <gtest/gtest.h>

#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Application;
using engine::CredentialStore;
using engine::PlayerPrefs;

TEST(DataFolderMove, StoresFollowTheDataFolder) {
    lh::test::TempDir a, b;
    Application::SetPersistentDataPath(a.str());
    PlayerPrefs::SetString("who", "first");
    CredentialStore::Set("key", "first-secret");

    Application::SetPersistentDataPath(b.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("who"));
    EXPECT_FALSE(CredentialStore::Get("key"));
    PlayerPrefs::SetString("who", "second");
    PlayerPrefs::Save();

    Application::SetPersistentDataPath(a.str());
    EXPECT_EQ(PlayerPrefs::GetString("who"), "first"); // written to its own folder before the move
    EXPECT_EQ(CredentialStore::Get("key"), "first-secret");
}

} // namespace
