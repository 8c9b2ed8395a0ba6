// The video screen against a scripted content server: the cached copy or a download, the close
// rules, the entered and left messages, and openings that a later opening or a close overtakes.
#include "core/ApiClientHolder.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "exercises/VideoInteractable.h"
#include "lessons/VideoScreen.h"
#include "platform/prefs/Files.h"
#include "platform/ui/Image.h"
#include "tests/core/CoreTest.h"
#include "tests/support/Mp4File.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using namespace std::chrono_literals;
using engine::GameObject;

class VideoScreenTest : public CoreTest {
protected:
    // Builds the screen by hand. The component sits on the outer object and the picture, title and
    // button under Root, so hiding Root does not switch off the component itself. Root is hidden
    // before the first frame, as no video is open yet.
    void SetUp() override {
        CoreTest::SetUp();
        AppSettings::ContentServerUrl = server.Url("/content/");
        GameObject::Create("Hub")->AddComponent<GameManager>();
        auto* go = GameObject::Create("VideoScreen");
        screen = go->AddComponent<VideoScreen>();
        auto* root = GameObject::Create("Screen", go->transform());
        screen->Root = root;
        root->AddComponent<engine::VideoPlayer>();
        screen->VideoImage = GameObject::Create("Picture", root->transform())->AddComponent<engine::Image>();
        screen->Title = GameObject::Create("Title", root->transform())->AddComponent<engine::TextLabel>();
        auto* closeGo = GameObject::Create("Close", root->transform());
        screen->CloseButton = closeGo->AddComponent<engine::Button>();
        frame = closeGo->AddComponent<engine::Image>();
        // Neither 0 nor 1, so a test can tell whether the fade returns to the frame's own alpha or
        // to a fixed one.
        frame->color.a = 0.5f;
        root->SetActive(false);
        GameSignals::Message->AddListener([this](std::string m) { messages.push_back(m); });
        Step(); // Start
    }

    std::string Local(const std::string& key) const { return data.str() + "/" + key + ".mp4"; }
    // millis is the length of the video; delay is how long the server holds back its answer.
    void Serve(const std::string& key, uint32_t millis, std::chrono::milliseconds delay = 0ms) {
        server.On("GET", "/content/remote/" + key + ".mp4", Reply(200, Mp4Text(millis)).Delay(delay));
    }
    bool Has(const std::string& message) const {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    // The messages carry the key after the prefix, so tests with several videos can tell whose
    // message arrived.
    static std::string Entered(const std::string& key) {
        return std::string(SceneTransitionHub::ContentSceneEnteredPrefix) + key;
    }
    static std::string Left(const std::string& key) {
        return std::string(SceneTransitionHub::ContentSceneLeftPrefix) + key;
    }
    bool CanClose() const { return screen->CloseButton->interactable(); }

    TestHttpServer server;
    VideoScreen* screen = nullptr;
    engine::Image* frame = nullptr;
    std::vector<std::string> messages;
};

TEST_F(VideoScreenTest, ACachedFileIsEnteredBeforeTheFrameFadesAndAskedForNowhere) {
    // Putting the file where downloads are stored is all it takes to make the video count as
    // cached.
    engine::File::WriteAllBytes(Local("intro"), Mp4Bytes(1000));
    screen->LoadVideo("intro", true);
    EXPECT_TRUE(Has(Entered("intro")));
    EXPECT_FALSE(screen->Downloading);
    // No frame has run since LoadVideo, so whatever has changed was done inside that call. The
    // alpha is already below 0.05, yet the entered message has been sent.
    EXPECT_LT(frame->color.a, 0.5f * 0.1f); // the first fade step only
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(screen->Title->text(), "intro");
    EXPECT_TRUE(CanClose());
    ASSERT_TRUE(StepUntil([&] { return screen->Player->isPlaying(); }));
    // By the time the video plays, the fade has brought the frame back to the alpha it had before.
    EXPECT_FLOAT_EQ(frame->color.a, 0.5f);
    EXPECT_EQ(screen->Player->url, Local("intro"));
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(VideoScreenTest, WithoutCloseAtOnceTheButtonWaitsForTheEnd) {
    engine::File::WriteAllBytes(Local("lesson"), Mp4Bytes(2000));
    screen->LoadVideo("lesson", false);
    ASSERT_TRUE(StepUntil([&] { return screen->Player->isPlaying(); }));
    Step(100); // most of the two seconds
    EXPECT_TRUE(screen->Player->isPlaying());
    // The button is still locked here, near the end of the video, so it is the end and not the
    // start of playing that frees it.
    EXPECT_FALSE(CanClose());
    ASSERT_TRUE(StepUntil([&] { return CanClose(); }, 60));
    EXPECT_FALSE(screen->Player->isPlaying());

    screen->CloseButton->onClick.Invoke();
    EXPECT_FALSE(screen->IsVisible());
    // Closing also disables the player, so it is not just hidden with Root. The left message is
    // the last one sent.
    EXPECT_FALSE(screen->Player->enabled());
    EXPECT_EQ(messages.back(), Left("lesson"));
}

// The video (0.5 s) ends before the picture has faded in: closing must still open up.
TEST_F(VideoScreenTest, ANewVideoIsDownloadedStoredAndPlayed) {
    Serve("fresh", 500);
    screen->LoadVideo("fresh", false);
    EXPECT_TRUE(screen->Downloading);
    // For a video that is not stored yet, the entered message waits for the download, unlike the
    // cached case where it is sent inside LoadVideo.
    EXPECT_FALSE(Has(Entered("fresh")));
    // StepWhileWaiting is used where the server's answer has to arrive; StepUntil is enough where
    // only frames have to pass.
    ASSERT_TRUE(StepWhileWaiting([&] { return screen->Player->isPlaying(); }));
    EXPECT_TRUE(Has(Entered("fresh")));
    EXPECT_TRUE(engine::File::Exists(Local("fresh")));
    ASSERT_TRUE(StepWhileWaiting([&] { return CanClose(); }));
}

TEST_F(VideoScreenTest, ClosingDuringTheDownloadLeavesNothingToPlayLater) {
    Serve("slow", 500, 200ms);
    screen->LoadVideo("slow", false);
    // The answer is held back for 200 ms, so the close comes while the request is under way. The
    // left message is sent even though no entered message was.
    screen->Close();
    EXPECT_EQ(messages.back(), Left("slow"));
    // Closing does not stop the download: the file is still stored and can serve a later opening.
    // Waiting for it makes sure the late answer has really been handled.
    ASSERT_TRUE(StepWhileWaiting([&] { return engine::File::Exists(Local("slow")); }));
    // Three times the length of the video, so a player started by the late answer would have shown
    // itself.
    StepFor(1500ms);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(screen->Player->enabled());
    EXPECT_FALSE(screen->Player->isPlaying());
    EXPECT_FALSE(Has(Entered("slow")));
}

TEST_F(VideoScreenTest, ASecondOpeningDuringADownloadPlaysTheSecondVideo) {
    // The first answer is held back and the second is not, so the first download ends after the
    // opening that replaced it. The lengths differ, 0.9 s and 0.5 s, so the length read at the end
    // tells which video was loaded.
    Serve("first", 900, 300ms);
    Serve("second", 500);
    screen->LoadVideo("first", false);
    screen->LoadVideo("second", false);
    // The overtaken download still stores its file, but it may not touch the player, the key or
    // the messages.
    ASSERT_TRUE(StepWhileWaiting([&] { return engine::File::Exists(Local("first")); }));
    ASSERT_TRUE(StepWhileWaiting([&] { return CanClose(); })); // played to its end
    EXPECT_EQ(screen->Player->url, Local("second"));
    EXPECT_DOUBLE_EQ(screen->Player->length(), 0.5);
    EXPECT_EQ(screen->CurrentKey, "second");
    EXPECT_FALSE(Has(Entered("first")));
    EXPECT_TRUE(Has(Entered("second")));
}

TEST_F(VideoScreenTest, AFailedDownloadLetsTheLearnerClose) {
    server.On("GET", "/content/remote/gone.mp4", Reply(404, "missing"));
    screen->LoadVideo("gone", false);
    ASSERT_TRUE(StepWhileWaiting([&] { return CanClose(); }));
    // The flag stays set after a failure, so it does not mean that a request is still running. The
    // close button is what tells the learner's side that waiting is over.
    EXPECT_TRUE(screen->Downloading);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, VideoScreen::VideoUnavailableLog));
    EXPECT_FALSE(engine::File::Exists(Local("gone")));
}

TEST_F(VideoScreenTest, ACachedFileThePlayerCannotReadLetsTheLearnerClose) {
    // The file exists, so no download is tried; the failure comes from the player, after the
    // screen has already opened it. It must free the button just as a failed download does.
    engine::File::WriteAllBytes(Local("broken"), std::vector<uint8_t>{'n', 'o', 't'});
    screen->LoadVideo("broken", false);
    ASSERT_TRUE(StepUntil([&] { return CanClose(); }, 200));
    EXPECT_FALSE(screen->Player->isPlaying());
    // Two lines are expected: one from the player about the file and one from the screen about the
    // video.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, engine::VideoPlayer::PlayerErrorLogPrefix));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, VideoScreen::VideoUnavailableLog));
}

TEST_F(VideoScreenTest, AKeyThatIsNoPlainFileNameFetchesNothing) {
    // Each key breaks the rule in its own way: a step to the parent folder, a slash, a backslash,
    // a colon, a control character and the bare parent name.
    for (const char* key : {"../secret", "clips/intro", "a\\b", "c:intro", "tab\tkey", ".."}) {
        SCOPED_TRACE(key);
        // Without this, the line logged for the previous key would satisfy the check for the next
        // one.
        log.Clear();
        screen->LoadVideo(key, false);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, ApiClientHolder::RefusedFileNameLog));
        // No frame has run since the call, so the refusal frees the button at once.
        EXPECT_TRUE(CanClose());
        EXPECT_FALSE(Has(Entered(key)));
    }
    StepFor(100ms);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(VideoScreenTest, AVideoObjectPlaysClosableAtOnceAndIsRefusedWhileTheVideoShows) {
    engine::File::WriteAllBytes(Local("tour"), Mp4Bytes(3000));
    auto* menu = GameManager::Instance->gameObject()->AddComponent<HubMenuController>();
    // The object below is given only a key and no screen. This chain, from the game manager to its
    // menu to the menu's video screen, is how it can reach one.
    GameManager::Instance->Menu = menu;
    menu->Video = screen;
    auto* tv = GameObject::Create("Tv")->AddComponent<VideoInteractable>();
    tv->VideoKey = "tour";
    EXPECT_TRUE(tv->CanInteract());
    tv->Interact();
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(screen->CurrentKey, "tour");
    // The video lasts three seconds and has not played yet, so the object must have asked for
    // closing at once.
    EXPECT_TRUE(CanClose());
    EXPECT_FALSE(tv->CanInteract());
    screen->Close();
    EXPECT_TRUE(tv->CanInteract());
}

class CachedFileTest : public CoreTest {
protected:
    // These tests call the holder directly, without a screen. The two callbacks only collect what
    // they are given, so a test can check both which one ran and how often.
    void SetUp() override {
        CoreTest::SetUp();
        AppSettings::ContentServerUrl = server.Url("/content/");
    }
    TestHttpServer server;
    ApiClientHolder holder;
    std::vector<std::string> ready, failed;
    engine::Action<const std::string&> onReady = [this](const std::string& p) { ready.push_back(p); };
    engine::Action<const std::string&> onFailed = [this](const std::string& r) { failed.push_back(r); };
};

TEST_F(CachedFileTest, AStoredNameCallsBackAtOnceWithoutARequest) {
    const std::string path = data.str() + "/clip.mp4";
    engine::File::WriteAllBytes(path, Mp4Bytes(10));
    holder.GetCachedFile("clip", onReady, onFailed);
    // Checked before any frame runs: for a stored file the callback comes inside the call, so
    // callers must be ready for it before they ask.
    EXPECT_EQ(ready, std::vector<std::string>{path});
    StepFor(50ms);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(CachedFileTest, ANameWithSpacesIsOneEscapedSegment) {
    // The space is escaped in the address only; the stored file keeps the plain name.
    server.On("GET", "/content/remote/my%20clip.mp4", Reply(200, "bytes"));
    holder.GetCachedFile("my clip", onReady, onFailed);
    // Waiting for either callback lets a failure end the wait and show up in the next check.
    ASSERT_TRUE(StepWhileWaiting([&] { return !ready.empty() || !failed.empty(); }));
    ASSERT_EQ(ready, std::vector<std::string>{data.str() + "/my clip.mp4"});
    EXPECT_EQ(engine::File::ReadAllText(ready[0]), "bytes");
}

TEST_F(CachedFileTest, AFileThatCannotBeWrittenIsAFailedDownload) {
    server.On("GET", "/content/remote/blocked.mp4", Reply(200, "bytes"));
    // The server answers 200, so only the writing can fail. The folder must not pass for a stored
    // file either, or onReady would be called with its path.
    std::filesystem::create_directory(data.path() / "blocked.mp4"); // a folder where the file goes
    holder.GetCachedFile("blocked", onReady, onFailed);
    ASSERT_TRUE(StepWhileWaiting([&] { return !failed.empty(); }));
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, ApiClientHolder::CachedFileWriteFailedLog));
}

} // namespace
} // namespace lh::test
