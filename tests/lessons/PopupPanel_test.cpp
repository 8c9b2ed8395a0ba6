// The popup's life cycle: set-up, fades, hold, display time, close; the statics; the picture popup.
#include "core/SettingsPanel.h"
#include "lessons/LessonController.h"
#include "tests/lessons/PopupFixture.h"

#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using lh::PopupPanel;
using lh::SoundId;

// Drives popups through whole lifetimes: a test sets one up, steps frames and reads the texts, the
// alpha and the Closed event. MakePopup takes the fade time, the display time, the hold flag and
// the sound, and StepQ moves the clock on. Tests that outlast their popup keep it in a Ref, which
// turns false once the object is destroyed, where a raw pointer would dangle. PopupPanel::Current
// and SkipPopups are statics, shared by the popups of a test. The picture popup also needs user
// data and a lesson controller in place before Setup.
class Popup : public lh::test::PopupTest {};

TEST_F(Popup, SetupWritesTheTextsHidesAnEmptyIconAndBecomesCurrent) {
    PopupPanel* popup = MakePopup();
    int opened = 0;
    popup->Opened.Add([&] { ++opened; });
    popup->Setup("Title", "Body", nullptr);
    EXPECT_EQ(popup->TitleText->text(), "Title");
    EXPECT_EQ(popup->BodyText->text(), "Body");
    EXPECT_FALSE(popup->Icon->enabled());
    EXPECT_EQ(PopupPanel::Current.get(), popup);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(popup->Started); // the first fade step ran inside Setup

    PopupPanel* withIcon = MakePopup();
    // Setup has to pass over a missing title label and still write the body and the icon.
    withIcon->TitleText = nullptr; // optional
    auto sprite = std::make_shared<engine::Sprite>("star");
    withIcon->Setup("ignored", "Body", sprite);
    EXPECT_EQ(withIcon->Icon->sprite, sprite);
    EXPECT_TRUE(withIcon->Icon->enabled());
    EXPECT_EQ(PopupPanel::Current.get(), withIcon);
}

TEST_F(Popup, FadesInStaysFadesOutThenClosesOnceAndIsGone) {
    Ref<PopupPanel> popup = MakePopup(0.5f, 2.f);
    int closed = 0;
    popup->Closed.Add([&] { ++closed; });
    popup->Setup("T", "B", nullptr);
    std::vector<float> alpha{popup->BodyText->color.a};
    for (int frame = 0; frame < 40 && popup; ++frame) {
        StepQ();
        // The step that destroys the popup leaves nothing to read. The first reading and 31 steps
        // make the 32 entries, the next step removes the popup, and the cap of 40 ends the loop if
        // it never closes.
        if (popup) alpha.push_back(popup->BodyText->color.a);
    }
    ASSERT_FALSE(popup);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupPanel::Current);

    // Set up before any frame ran (no frame time yet), then rising in five steps, shown at the
    // top for the two seconds, falling in five; the alpha written never leaves 0..1.
    ASSERT_EQ(alpha.size(), 32u);
    EXPECT_EQ(alpha[0], 0.f);
    // One step covers 0.2 of the 0.5 s fade, so a step is 0.1 s and the rise takes five of them.
    EXPECT_NEAR(alpha[1], 0.2f, 1e-4f);
    for (size_t i = 2; i <= 5; ++i) EXPECT_GT(alpha[i], alpha[i - 1]);
    int top = 0;
    for (float a : alpha) {
        top += a >= 1.f - 1e-4f ? 1 : 0;
        EXPECT_GE(a, 0.f);
        EXPECT_LE(a, 1.f);
    }
    // The fifth step reaches the top and 2 s / 0.1 s = 20 more stay there, which makes 21.
    EXPECT_EQ(top, 21);
    EXPECT_EQ(alpha.back(), 0.f);
    EXPECT_EQ(popup.get(), nullptr);
}

// The display time of 0.5 s runs only once the hold ends. Thirty steps leave the held popup
// standing, the three after ClearHold are 0.3 s and too few, and eight are enough.
TEST_F(Popup, AHeldPopupStaysUntilReleasedThenShowsItsTimeAndFades) {
    Ref<PopupPanel> popup = MakePopup(0.f, 0.5f, true);
    popup->Setup("T", "B", nullptr);
    StepQ(30);
    ASSERT_TRUE(popup);
    popup->ClearHold();
    StepQ(3);
    EXPECT_TRUE(popup);
    StepQ(5);
    EXPECT_FALSE(popup);

    // Opening the settings panel releases a hold as well.
    auto* root = GameObject::Create("SettingsRoot");
    root->SetActive(false);
    auto* settings = GameObject::Create("Settings")->AddComponent<lh::SettingsPanel>();
    settings->Root = root;
    Ref<PopupPanel> second = MakePopup(0.f, 0.5f, true);
    second->Setup("T", "B", nullptr);
    StepQ(10);
    ASSERT_TRUE(second);
    settings->Open();
    StepQ(10);
    EXPECT_FALSE(second);
    // For a destroyed popup get() gives null, so the && stops before Hold is read.
    EXPECT_FALSE(second.get() && second->Hold);
}

TEST_F(Popup, CloseDuringTheFadeInClosesOnceAndStopsTheFade) {
    Ref<PopupPanel> popup = MakePopup(1.f, 1.f);
    int closed = 0;
    popup->Closed.Add([&] { ++closed; });
    popup->Setup("T", "B", nullptr);
    StepQ(2);
    // Still usable after Close, which leaves the object alive until the frame ends. The second
    // Close through it must neither raise Closed again nor change the alpha.
    PopupPanel* raw = popup.get();
    float alpha = raw->BodyText->color.a;
    popup->Close();
    EXPECT_FALSE(PopupPanel::Current);
    EXPECT_TRUE(popup); // destroyed at the end of the frame
    raw->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(raw->BodyText->color.a, alpha);
    StepQ();
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed, 1);
}

TEST_F(Popup, CloseClearsCurrentEvenWhenAnotherPopupIsCurrent) {
    PopupPanel* first = MakePopup();
    PopupPanel* second = MakePopup();
    first->Setup("a", "a", nullptr);
    second->Setup("b", "b", nullptr);
    first->Close();
    EXPECT_FALSE(PopupPanel::Current);
}

TEST_F(Popup, APopupPlacedInASceneStartsItselfUnlessPopupsAreSkipped) {
    // Nobody calls Setup on this popup; its first frame starts it, and the 0.2 s of display time
    // then run out within four steps.
    Ref<PopupPanel> placed = MakePopup(0.f, 0.2f);
    StepQ();
    EXPECT_TRUE(placed->Started);
    StepQ(4);
    EXPECT_FALSE(placed);

    PopupPanel::SkipPopups = true;
    Ref<PopupPanel> skipped = MakePopup(0.f, 0.2f);
    StepQ(10);
    ASSERT_TRUE(skipped);
    EXPECT_FALSE(skipped->Started);
    // The flag is static and outlasts this test's popups, so it is put back for those made later.
    PopupPanel::SkipPopups = false;
}

TEST_F(Popup, ItsSoundPlaysOncePerSetupAndThirtySevenPlaysNothing) {
    MakeAudio();
    StepQ();
    // Starting the audio can log plays of its own, so the log is emptied to leave just the popups'
    // sounds.
    engine::AudioSource::ClearPlayLog();
    MakePopup(0.5f, 2.f, false, SoundId::None)->Setup("T", "B", nullptr);
    EXPECT_TRUE(engine::AudioSource::PlayLog().empty());
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "37"));
    MakePopup(0.5f, 2.f, false, SoundId::InteractableUsed)->Setup("T", "B", nullptr);
    EXPECT_EQ(Plays("click"), 1);
}

class PicturePopup : public lh::test::PopupTest {
protected:
    lh::LessonPicturePopup* MakePicturePopup() {
        auto* popup = MakePopup<lh::LessonPicturePopup>(0.f, 0.3f);
        auto* picture = GameObject::Create("Picture", popup->transform())->AddComponent<engine::Image>();
        auto* frame = GameObject::Create("Frame", popup->transform());
        // Hidden at first, so that a frame found active later was switched on by Setup.
        frame->SetActive(false);
        popup->PictureImage = picture;
        popup->PictureFrame = frame;
        popup->SectionPictures.resize(3);
        // Sections 0 to 2 have an entry, but only section 2 has pictures, indexed by lesson:
        // lesson 1 there gives lesson1.
        popup->SectionPictures[2].Pictures = {std::make_shared<engine::Sprite>("s2l0"), lesson1};
        return popup;
    }
    // Replaces the whole user data with one course at the given place. Call it before Setup, which
    // picks the picture; the lesson controller is made once and kept for later calls.
    void SetPosition(int section, int lesson) {
        auto data = std::make_shared<lh::UserData>();
        data->Courses.resize(1);
        data->SetCurrent(0);
        data->Courses[0].Position = lh::LessonPosition{section, lesson, 0};
        lh::UserDataStore::Data = data;
        if (!lh::LessonController::Instance) GameObject::Create("Lessons")->AddComponent<lh::LessonController>();
    }
    std::shared_ptr<engine::Sprite> lesson1 = std::make_shared<engine::Sprite>("s2l1");
};

// Setup stops the music at once and the popup's end brings it back with the same clip, so the
// check after six steps covers the resume as well as the close.
TEST_F(PicturePopup, ShowsTheCurrentLessonsPictureAndHoldsTheMusicBackWhileItShows) {
    lh::AudioManager* audio = MakeAudio();
    StepQ();
    ASSERT_TRUE(audio->MusicSource->isPlaying());
    SetPosition(2, 1);

    Ref<lh::LessonPicturePopup> popup = MakePicturePopup();
    popup->Setup("Lesson", "Look", nullptr);
    EXPECT_FALSE(audio->MusicSource->isPlaying());
    EXPECT_EQ(popup->PictureImage->sprite, lesson1);
    EXPECT_TRUE(popup->PictureFrame->activeSelf());

    StepQ(6);
    ASSERT_FALSE(popup);
    EXPECT_TRUE(audio->MusicSource->isPlaying());
    EXPECT_EQ(audio->MusicSource->clip(), music.get());
}

TEST_F(PicturePopup, SectionZeroShowsNoPictureAndOutOfRangeNumbersWarnButNeverStall) {
    SetPosition(0, 1);
    lh::LessonPicturePopup* atZero = MakePicturePopup();
    atZero->Setup("Lesson", "Look", nullptr);
    EXPECT_FALSE(atZero->PictureImage->sprite);
    EXPECT_FALSE(atZero->PictureFrame->activeSelf());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);

    // With three sections and two pictures in the last, the cases are a section past the end, a
    // lesson past the end, a section without pictures, and a negative number for each.
    struct Case {
        int section, lesson;
    } cases[] = {{5, 0}, {2, 7}, {1, 0}, {-1, 0}, {2, -1}};
    for (const auto& c : cases) {
        SetPosition(c.section, c.lesson);
        Ref<lh::LessonPicturePopup> popup = MakePicturePopup();
        int closed = 0;
        popup->Closed.Add([&] { ++closed; });
        popup->Setup("Lesson", "Look", nullptr);
        EXPECT_FALSE(popup->PictureFrame->activeSelf()) << c.section << "/" << c.lesson;
        // The Closed handler refers to a local of this pass, so the popup has to finish within it;
        // its 0.3 s are over in six steps.
        StepQ(6);
        EXPECT_EQ(closed, 1) << c.section << "/" << c.lesson;
    }
    // One warning for each of the five cases; section 0 above added none.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5);
}

} // namespace
