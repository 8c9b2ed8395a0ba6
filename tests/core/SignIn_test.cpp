// The sign-in against the real local web service: the form's rules and keys, the remembered
// sign-in, the service's errors, the resume marker, the new profile and the course choice.
#include "core/ProfileSync.h"
#include "core/SceneSwitcher.h"
#include "core/SceneTransitionHub.h"
#include "core/ServiceRecords.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/player/PlayerController.h"
#include "platform/input/InputDevice.h"
#include "platform/physics/CharacterController.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/ui/EventSystem.h"
#include "tests/core/SignInFixture.h"
#include "tests/support/TestHttpServer.h"

#include <string>

namespace lh::test {
namespace {

using engine::KeyCode;

TEST(LoginRules, LoginAndPasswordValidity) {
    struct Case {
        const char* login;
        bool valid;
    } logins[] = {
        {"ann@school.example", true},
        {"a@b.cdef", true},
        {"a@b.cde", false}, // 7 characters
        {"ann@school.example.", false},
        {"ann@school..example", false},
        {"annschool.example", false},
        {"ann@schoolexample", false},
        {"ann @school.example", false},
        {"ann@school.exa\tmple", false},
        {"ann+1@school.example", false}, // '+' is a symbol
        {"ann_1-x@school.example", true},
        {"zoë@schule.example", true},
    };
    // The login is streamed into the failure text, because the row would otherwise be unknown when
    // an expectation in the loop fails.
    for (const Case& c : logins) EXPECT_EQ(LoginForm::IsLoginValid(c.login), c.valid) << c.login;
    // Eight characters are enough and seven are not. The two passwords with a space at one end
    // also have 8 characters, so they are refused for the space and not for their length, while a
    // space in the middle is accepted.
    EXPECT_TRUE(LoginForm::IsPasswordValid("12345678"));
    EXPECT_FALSE(LoginForm::IsPasswordValid("1234567"));
    EXPECT_FALSE(LoginForm::IsPasswordValid(" 2345678"));
    EXPECT_FALSE(LoginForm::IsPasswordValid("1234567 "));
    EXPECT_TRUE(LoginForm::IsPasswordValid("123 5678"));
}

// The length is counted after trimming: "  A  " has five characters but only one remains, so it is
// refused like "A". The upper limit lies between the 12 letters ending in l and the 13 ending in
// m.
TEST(LoginRules, NamesOfTwoToTwelveCharactersAfterTrimming) {
    EXPECT_FALSE(NamePanel::IsValid("A"));
    EXPECT_TRUE(NamePanel::IsValid("Al"));
    EXPECT_TRUE(NamePanel::IsValid("Abcdefghijkl"));
    EXPECT_FALSE(NamePanel::IsValid("Abcdefghijklm"));
    EXPECT_FALSE(NamePanel::IsValid("     "));
    EXPECT_FALSE(NamePanel::IsValid("  A  "));
}

TEST_F(SignInTest, TheSubmitButtonFollowsValidityAndBusyAndReturnSubmitsOnlyWhenEnabled) {
    OpenStartScene();
    // The dot at the end makes the login invalid while the password is valid, so the disabled
    // button can only be due to the login.
    Type(form->LoginInput.get(), "ann@school.exampl.");
    Type(form->PasswordInput.get(), Password);
    Step();
    EXPECT_FALSE(form->SubmitButton->interactable());
    engine::InputDevice::TapKey(KeyCode::Return);
    Step(2);
    // The account is expected to exist although nothing has been submitted yet. The sign-in at the
    // end of this test therefore meets a known login that still needs a profile name.
    EXPECT_EQ(service->Storage().AccountByLogin("ann@school.example").has_value(), true);
    EXPECT_FALSE(form->Busy);

    Type(form->LoginInput.get(), "ann@school.example");
    Step();
    EXPECT_TRUE(form->SubmitButton->interactable());
    // Busy is set by hand, with no request behind it, to look at its effect alone. The login and
    // password are still valid here, so Busy is what disables the button and the field after the
    // next step.
    form->Busy = true;
    Step();
    EXPECT_FALSE(form->SubmitButton->interactable());
    EXPECT_FALSE(form->LoginInput->interactable());
    engine::InputDevice::TapKey(KeyCode::Return);
    Step(2);
    // Busy is already true here and cannot show whether Return was ignored, so the number of
    // running requests is checked instead.
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 0);

    // No request is running that could end and clear the flag, so the test has to clear it before
    // the form can submit again.
    form->Busy = false;
    Step();
    // The Enter key of the keypad must submit just as Return does.
    engine::InputDevice::TapKey(KeyCode::KeypadEnter);
    Step(2);
    EXPECT_TRUE(form->Busy);                                                          // the request started
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); })); // a new account
}

TEST_F(SignInTest, TabSwitchesFieldsAndControlBracketShowsTheNewProfileSwitch) {
    OpenStartScene();
    // Tab moves on from the focused field, so one has to be focused first. The second Tab goes
    // from the password back to the login, which shows that the order wraps around.
    form->LoginInput->ActivateInputField();
    Step(2);
    ASSERT_TRUE(form->LoginInput->isFocused());
    engine::InputDevice::TapKey(KeyCode::Tab);
    Step(3);
    EXPECT_TRUE(form->PasswordInput->isFocused());
    engine::InputDevice::TapKey(KeyCode::Tab);
    Step(3);
    EXPECT_TRUE(form->LoginInput->isFocused());

    EXPECT_FALSE(form->NewProfileToggle->gameObject()->activeSelf());
    // Control has to be down while the bracket is tapped, so it is pressed and released separately
    // instead of being tapped. The switch stays hidden until the two keys come together.
    engine::InputDevice::PressKey(KeyCode::LeftControl);
    Step();
    engine::InputDevice::TapKey(KeyCode::RightBracket);
    Step(2);
    EXPECT_TRUE(form->NewProfileToggle->gameObject()->activeSelf());
    // The input device is used through static calls, so a key left down would outlive the form
    // that this test opened.
    engine::InputDevice::ReleaseKey(KeyCode::LeftControl);
}

TEST_F(SignInTest, AWrongPasswordShowsTheServicesMessageAndDismissalGivesTheFormBack) {
    OpenStartScene();
    // The login belongs to an existing account and the password has a valid form, so the form lets
    // it through and the refusal comes from the service.
    SubmitForm("ann@school.example", "Wrong-pass-00");
    EXPECT_TRUE(form->Busy);
    ASSERT_TRUE(StepWhileWaiting([&] { return MessageShown(); }));
    EXPECT_EQ(message->TitleText->text(), "Sign-in failed");
    EXPECT_EQ(message->BodyText->text(), "The login or password is not right.");
    // The form stays locked while the message is up. Closing the message is what gives it back, so
    // a path that shows an error must leave that close action working.
    EXPECT_TRUE(form->Busy);
    Step();
    message->CloseButton->Press();
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(form->Busy);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    // A refused sign-in must not leave a key behind, or the next start could treat this login as
    // remembered.
    EXPECT_FALSE(AppSettings::AccountKey());
}

TEST_F(SignInTest, AnUnreadableAnswerShowsTheGeneralMessageInsteadOfLockingTheForm) {
    OpenStartScene();
    // A service address that answers with an HTML page, not an account answer.
    AppSettings::WebBaseUrl = service->BaseUrl() + "account-page/";
    // The handler is called directly with three kinds of body: text that is not JSON, no text, and
    // valid JSON without a heading or a detail. Each has to end in the general wording, because an
    // error without a message would leave the learner with nothing to close.
    flow->OnRequestFailed("<html>Bad gateway</html>");
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(message->TitleText->text(), LoginFlow::GeneralErrorHeading);
    flow->OnRequestFailed("");
    EXPECT_EQ(message->BodyText->text(), LoginFlow::GeneralErrorDetail);
    flow->OnRequestFailed("{}");
    EXPECT_EQ(message->TitleText->text(), LoginFlow::GeneralErrorHeading);

    // A success whose body is not JSON.
    ProfileSync sync(flow, false);
    // The message is hidden by hand before the next call. It is still up from the calls above, and
    // MessageShown would otherwise be true whether or not the new answer raised it.
    message->gameObject()->SetActive(false);
    sync.OnLoginText("not json");
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(ProfileSync::UnreadableAnswerLog)));
    // An answer without an account record.
    message->gameObject()->SetActive(false);
    // This body parses, unlike the one before it, but holds no account record. The two cases show
    // the same kind of message and are told apart by their log texts.
    sync.OnLoginText(R"({"AccountKey":"k","FullAccess":false})");
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(ProfileSync::NoAccountRecordLog)));
    Step();
    message->CloseButton->Press();
    EXPECT_FALSE(form->Busy);
}

// Whatever the engine's words for it, a service that cannot be reached reads as no connection.
TEST_F(SignInTest, EveryConnectionErrorShowsTheConnectionMessageAndGivesTheFormBack) {
    // The three addresses fail for different reasons, and the first port is picked at run time so
    // that nothing answers on it. The learner has to see the same heading and detail for each.
    const std::string roots[] = {
        "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/", // nothing listens
        "http://lessonhub.example/",                                      // plain http to a remote host
        "ftp://127.0.0.1/",                                               // not a web address
    };
    OpenStartScene();
    // Each round must end with the message closed and the form free, since the next round submits
    // through the same form.
    for (const std::string& root : roots) {
        SCOPED_TRACE(root);
        AppSettings::WebBaseUrl = root;
        SubmitForm("ann@school.example", Password);
        ASSERT_TRUE(StepWhileWaiting([&] { return MessageShown(); }));
        EXPECT_EQ(message->TitleText->text(), LoginFlow::ConnectionErrorHeading);
        EXPECT_EQ(message->BodyText->text(), LoginFlow::ConnectionErrorDetail);
        Step();
        message->CloseButton->Press();
        EXPECT_FALSE(form->Busy);
    }
}

TEST_F(SignInTest, ServiceTextsAreShownAsPlainText) {
    OpenStartScene();
    // The tags have to survive as ordinary characters. The text comparison alone would also pass
    // if the label drew them as formatting, so the richText flags are checked as well.
    flow->OnRequestFailed(R"({"Heading":"<b>Bold</b>","Detail":"<color=red>x</color>"})");
    EXPECT_EQ(message->TitleText->text(), "<b>Bold</b>");
    EXPECT_FALSE(message->TitleText->richText);
    EXPECT_FALSE(message->BodyText->richText);
}

TEST_F(SignInTest, ARememberedLoginIsClearedByTheFirstEditAndTheNextSubmitSendsThePassword) {
    // The saved login and key have to be in place before the scene opens, because the form takes
    // up its remembered state while it starts.
    engine::PlayerPrefs::SetString(LoginFlow::LoginPrefKey, "ann@school.example");
    AppSettings::SetAccountKey("old-key");
    OpenStartScene();
    EXPECT_EQ(form->LoginInput->text(), "ann@school.example");
    EXPECT_TRUE(form->Remembered);
    EXPECT_TRUE(form->SubmitButton->interactable()); // the placeholder stands for the password

    // The first edit gives up the remembered sign-in as a whole: the flag, the key in the settings
    // and the key in the credential store. Were one of the keys kept, a later start could still
    // sign in with it after the learner chose to type a password.
    Type(form->PasswordInput.get(), Password);
    EXPECT_FALSE(form->Remembered);
    EXPECT_FALSE(AppSettings::AccountKey());
    EXPECT_FALSE(engine::CredentialStore::Has(AppSettings::AccountKeyPrefKey));
    EXPECT_EQ(form->PasswordInput->text(), ""); // emptied: the field had no focus
    // The same text is entered again and now stays, because the first edit ended the remembered
    // state and nothing empties the field any more.
    Type(form->PasswordInput.get(), Password);  // no longer listening
    EXPECT_EQ(form->PasswordInput->text(), Password);

    Step();
    form->SubmitButton->Press();
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    ASSERT_TRUE(AppSettings::AccountKey());
    // The length tells the keys apart: "old-key" has 7 characters and the key that the service
    // issues has 64, so the stored one must come from the new sign-in.
    EXPECT_EQ(AppSettings::AccountKey()->size(), 64u);
}

TEST_F(SignInTest, TheRememberedPlaceholderNeverEndsUpInFrontOfATypedPassword) {
    engine::PlayerPrefs::SetString(LoginFlow::LoginPrefKey, "ann@school.example");
    AppSettings::SetAccountKey("old-key");
    OpenStartScene();
    // With an event system in the scene, focusing the field is enough to drop the placeholder. The
    // next test leaves the event system out and so reaches the other way of dropping it, through
    // the edit itself.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    EXPECT_EQ(form->PasswordInput->text(), LoginForm::RememberedPasswordPlaceholder);

    // Focused: the placeholder goes before anything is typed, and the remembered sign-in with it.
    form->PasswordInput->ActivateInputField();
    Step(2);
    ASSERT_TRUE(form->PasswordInput->isFocused());
    EXPECT_EQ(form->PasswordInput->text(), "");
    EXPECT_FALSE(form->Remembered);
    EXPECT_FALSE(AppSettings::AccountKey());
    // The characters go through the input device to the focused field, as real typing does. Had
    // the placeholder still been there, the field would hold both texts and the comparison below
    // would fail.
    engine::InputDevice::TypeText(Password);
    Step();
    EXPECT_EQ(form->PasswordInput->text(), Password);

    Step();
    form->SubmitButton->Press();
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
}

TEST_F(SignInTest, AnEditOfTheFocusedPasswordFieldDropsOnlyThePlaceholder) {
    // Only the login is saved here and no key is set, yet the form is expected to count as
    // remembered.
    engine::PlayerPrefs::SetString(LoginFlow::LoginPrefKey, "ann@school.example");
    OpenStartScene();
    // Focused without a selection (no event system): the edit itself finds the placeholder.
    form->PasswordInput->ActivateInputField();
    Step(2);
    ASSERT_TRUE(form->PasswordInput->isFocused());
    ASSERT_TRUE(form->Remembered);
    // This imitates a character typed at the end of the untouched placeholder. The known beginning
    // is cut off and "x" is kept, so the learner's first character is not lost.
    Type(form->PasswordInput.get(), std::string(LoginForm::RememberedPasswordPlaceholder) + "x");
    EXPECT_EQ(form->PasswordInput->text(), "x");
    EXPECT_FALSE(form->Remembered);
}

TEST_F(SignInTest, AnExpiredRememberedKeyShowsTheInvalidKeyMessageAndForgetsTheKey) {
    engine::PlayerPrefs::SetString(LoginFlow::LoginPrefKey, "ann@school.example");
    // The key has 64 characters, as long as one the service issues, but the service has issued no
    // such key. The refusal therefore comes from the service's answer.
    AppSettings::SetAccountKey(std::string(64, 'a'));
    OpenStartScene();
    // Nothing is typed before the press, so the remembered state is intact and the stored key is
    // what gets sent.
    form->SubmitButton->Press();
    ASSERT_TRUE(StepWhileWaiting([&] { return MessageShown(); }));
    EXPECT_EQ(message->TitleText->text(), LoginFlow::InvalidKeyHeading);
    // The refused key has to go, since keeping it would make each later submit from the remembered
    // form fail in the same way.
    EXPECT_FALSE(AppSettings::AccountKey());
    EXPECT_FALSE(form->Remembered);
}

TEST_F(SignInTest, TheResumeMarkerSignsInWithTheStoredKeyOnceAndIsConsumed) {
    // A first sign-in to get a key the service knows.
    OpenStartScene();
    SubmitForm("ann@school.example", Password);
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    // The key is copied, not referenced, so it can be compared after the start scene has been
    // opened again.
    const std::string key = *AppSettings::AccountKey();

    engine::PlayerPrefs::SetString(SceneSwitcher::ResumePrefKey, SceneSwitcher::ResumeValue);
    OpenStartScene();
    // The marker is already gone once the scene has opened, before the sign-in has finished. A
    // sign-in that fails afterwards therefore cannot start itself again on the next launch.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SceneSwitcher::ResumePrefKey));
    EXPECT_FALSE(form->gameObject()->activeSelf());
    // Either panel proves that the sign-in went through. Which of them appears depends on whether
    // the account has a profile name, and that is not the subject here.
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf() || PickerShown(); }));
    // Resuming must use the stored key and keep it, not replace it with another one.
    EXPECT_EQ(*AppSettings::AccountKey(), key);

    // The next start shows the form.
    OpenStartScene();
    // The pause gives an unwanted automatic sign-in time to show itself. Without it, the form
    // could look idle only because nothing had happened yet.
    StepFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_FALSE(form->Busy);
}

TEST_F(SignInTest, ANewAccountAsksForANameAndCreatesTheProfileOnTheService) {
    OpenStartScene();
    SubmitForm("ann@school.example", Password);
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    Step(2);
    EXPECT_TRUE(names->NameInput->isFocused());
    // Three spaces trim down to nothing, so the button must stay off even though the field is not
    // empty.
    Type(names->NameInput.get(), "   ");
    Step();
    EXPECT_FALSE(names->ConfirmButton->interactable());
    // The name keeps its outer spaces in the field and is trimmed on the way out: "  Mia  "
    // becomes "Mia", which is the value expected in the token and in the stored record.
    Type(names->NameInput.get(), "  Mia  ");
    Step();
    ASSERT_TRUE(names->ConfirmButton->interactable());
    engine::InputDevice::TapKey(KeyCode::Return);
    Step(2);
    EXPECT_FALSE(names->gameObject()->activeSelf());
    EXPECT_EQ(UserDataStore::Token, "Mia");
    ASSERT_TRUE(StepWhileWaiting([&] { return PickerShown(); }));
    // The record is read from the service's own storage, so this checks what arrived there and not
    // the copy held by the client.
    auto stored = engine::JsonUtility::FromJson<UserData>(service->StoredUserRecord("ann@school.example").value_or(""));
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->Profile.Id, "Mia");
    // The profile is saved before a course is picked, so a record without courses is a valid state
    // that later sign-ins have to cope with.
    EXPECT_TRUE(stored->Courses.empty());
    EXPECT_TRUE(log.Contains(std::string(ProfileSync::CourseChoiceLog)));
}

TEST_F(SignInTest, TheNewProfileSwitchAsksForANameEvenWithAProfile) {
    OpenStartScene();
    // The first sign-in only prepares the account: once it has a profile, the name panel in the
    // second sign-in can be explained by the switch alone.
    SubmitForm("ann@school.example", Password);
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    Type(names->NameInput.get(), "Mia");
    Step();
    names->ConfirmButton->Press();
    ASSERT_TRUE(StepWhileWaiting([&] { return PickerShown(); }));

    OpenStartScene();
    // The value is set without raising the change event, so the sign-in has to read the state of
    // the switch when it runs and cannot rely on having heard it change.
    form->NewProfileToggle->SetIsOnWithoutNotify(true);
    SubmitForm("ann@school.example", Password);
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    EXPECT_FALSE(PickerShown());
}

TEST_F(SignInTest, ThePickerOffersTheAccountsCoursesAndTheDefaultAndRefusesALockedOne) {
    OpenStartScene();
    SubmitForm("ann@school.example", Password);
    ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf(); }));
    Type(names->NameInput.get(), "Mia");
    Step();
    names->ConfirmButton->Press();
    ASSERT_TRUE(StepWhileWaiting([&] { return PickerShown(); }));
    Step();
    ASSERT_EQ(picker->EntryParent->childCount(), 3);
    // The view is looked up anew on each call, so no pointer to an entry is kept across the steps
    // and presses below.
    auto view = [&](int i) { return LiveEntry(i)->gameObject()->GetComponent<CourseEntryView>(); };
    EXPECT_EQ(view(0)->StateText->text(), CoursePicker::OpenActionText);   // course-a, the default
    EXPECT_EQ(view(1)->StateText->text(), CoursePicker::OpenActionText);   // course-b, the account's
    EXPECT_EQ(view(2)->StateText->text(), CoursePicker::CourseLockedText); // course-c
    // A locked entry is recognised by the sprite on its button as well as by its text.
    EXPECT_EQ(view(2)->Button->gameObject()->GetComponent<engine::Image>()->sprite, lockedSprite);
    EXPECT_EQ(view(2)->Picture->sprite, nullptr);

    // A course the account lists but the profile has no access flag for: refused, picker stays.
    view(1)->Button->Press();
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(message->TitleText->text(), ProfileSync::CourseLockedHeading);
    EXPECT_TRUE(PickerShown());
    Step();
    message->CloseButton->Press();

    // A course not offered opens the course page and gives the form back.
    view(2)->Button->Press();
    // The whole list is compared, so this also proves that the refused press on course-b opened no
    // page.
    EXPECT_EQ(opened, (std::vector<std::string>{service->BaseUrl() + "courses-page"}));
    EXPECT_FALSE(PickerShown());
    EXPECT_FALSE(form->Busy);
}

TEST(CourseAccess, FullAccessOrTheFlagOpensCoursesBeyondTheDefault) {
    // FullAccess is a static setting that other tests change through their sign-ins, so it is set
    // before the first check and put back at the end.
    AppSettings::FullAccess = false;
    // The default course needs neither full access nor a flag. For course-b the flag alone is
    // enough, and for course-c full access alone is.
    EXPECT_TRUE(ProfileSync::IsCourseAllowed("course-a", {}).first);
    auto refused = ProfileSync::IsCourseAllowed("course-b", {});
    EXPECT_FALSE(refused.first);
    EXPECT_EQ(refused.second, ProfileSync::CourseLockedDetail);
    EXPECT_TRUE(ProfileSync::IsCourseAllowed("course-b", {"course-access"}).first);
    AppSettings::FullAccess = true;
    EXPECT_TRUE(ProfileSync::IsCourseAllowed("course-c", {}).first);
    AppSettings::FullAccess = false;
}

} // namespace
} // namespace lh::test

namespace lh::test {
namespace {

// Extends the sign-in fixture with two hub scenes to travel to and a count of the ready signals,
// so that a picked course can be followed until the learner arrives in a hub.
class CourseStart : public SignInTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the scenes and the listener below are added to an
        // environment that is already set up.
        SignInTest::SetUp();
        // Each hub holds the player: scene travel places it through the player's pending action.
        engine::SceneRegistry::Register(
            "HubTown",
            [this](engine::Scene&) {
                engine::GameObject::Create("TownMarker");
                MakePlayer();
                // The flag is read when the scene is built and not when it is registered, so a
                // test can still set it after SetUp as long as it does so before picking a course.
                if (photoPanelInTown) MakePhotoPanel();
            },
            1);
        engine::SceneRegistry::Register(
            "HubIsland",
            [](engine::Scene&) {
                engine::GameObject::Create("IslandMarker");
                MakePlayer();
            },
            2);
        // The signals are counted instead of noted as a yes or no, so a test can see a second one
        // that should not have come, or wait for the next.
        SceneTransitionHub::HubReady.Add([this] { ++hubReady; });
    }

    static void MakePlayer() {
        auto* player = engine::GameObject::Create("Player");
        // The character controller is added first, so it is already on the object when
        // PlayerController arrives.
        player->AddComponent<engine::CharacterController>();
        player->AddComponent<PlayerController>();
    }
    static void MakePhotoPanel() {
        auto* go = engine::GameObject::Create("PhotoPanel");
        // The root is a separate child, so hiding it closes the panel while the object that
        // carries the component stays active. It is hidden before the component is added, so the
        // panel starts closed.
        auto* root = engine::GameObject::Create("PhotoRoot", go->transform());
        root->SetActive(false);
        go->AddComponent<ProfilePhotoPanel>()->Root = root;
    }

    // Signs in, names a new profile when asked, and picks the course at `entry`.
    void SignInAndPick(const std::string& login, int entry) {
        // Opening the start scene on each call lets one test sign in twice.
        OpenStartScene();
        SubmitForm(login, Password);
        // An account that already has a profile goes straight to the picker, so both panels are
        // accepted. A failed ASSERT in this helper leaves only the helper and not the calling
        // test, which then fails at its own next wait.
        ASSERT_TRUE(StepWhileWaiting([&] { return names->gameObject()->activeSelf() || PickerShown(); }));
        if (names->gameObject()->activeSelf()) {
            Type(names->NameInput.get(), "Mia");
            Step();
            names->ConfirmButton->Press();
            ASSERT_TRUE(StepWhileWaiting([&] { return PickerShown(); }));
        }
        Step();
        LiveEntry(entry)->gameObject()->GetComponent<CourseEntryView>()->Button->Press();
    }
    // Writes straight into the service's storage, past the client. Records are kept by account id,
    // so the login has to belong to an existing account.
    void StoreRecord(const std::string& login, const UserData& record) {
        auto account = service->Storage().AccountByLogin(login);
        ASSERT_TRUE(account);
        service->Storage().PutUserRecord(account->Id, engine::JsonUtility::ToJson(record));
    }

    // Counts over the whole test and is not reset between sign-ins, so a second arrival is awaited
    // as 2.
    int hubReady = 0;
    // Set it before SignInAndPick: the town scene looks at it while it is being built.
    bool photoPanelInTown = false;
};

TEST_F(CourseStart, ANewCourseRecordStartsAtItsCourseIndexInItsStartSceneThenTheHubIsReady) {
    SignInAndPick("ben@school.example", 1); // full access: course-b is open
    EXPECT_FALSE(PickerShown());
    // The cover has to be up right after the press, with no step in between, so the start scene is
    // not seen while the account data and the hub load.
    auto* cover = engine::GameObject::Find("Cover");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(StepWhileWaiting([&] { return hubReady == 1; }));
    EXPECT_TRUE(engine::GameObject::Find("IslandMarker"));
    Step(2);
    EXPECT_FALSE(engine::GameObject::Find("Cover")); // gone with the first arrival

    ASSERT_TRUE(UserDataStore::Data);
    // Current() must find the record just created. Entry 1 is course-b, so its course index and
    // its section are both 1, and its start scene is HubIsland and not HubTown.
    const CourseProgress* current = UserDataStore::Data->Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->CourseKey, "course-b");
    EXPECT_EQ(current->CourseIndex, 1);
    EXPECT_EQ(current->Position.Section, 1);
    EXPECT_EQ(current->LastScene, "HubIsland");
    EXPECT_EQ(UserDataStore::Token, "Mia");
    // The save travels on its own and may land after the hub is ready, so the stored text is
    // polled instead of being checked once.
    ASSERT_TRUE(StepWhileWaiting([&] {
        return service->StoredUserRecord("ben@school.example").value_or("").find("course-b") != std::string::npos;
    }));
}

TEST_F(CourseStart, ANewCourseAtSectionZeroIsReadyOnceThePhotoPanelCloses) {
    photoPanelInTown = true;
    SignInAndPick("ben@school.example", 0); // course-a: course index and section 0
    ASSERT_TRUE(StepWhileWaiting([&] { return ProfilePhotoPanel::Instance && ProfilePhotoPanel::Instance->IsOpen(); }));
    ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get();
    // Five more frames give a premature signal the chance to appear. The single listener on Closed
    // is what the arrival is waiting for.
    Step(5);
    EXPECT_EQ(hubReady, 0) << "the profile step waits for the learner";
    EXPECT_EQ(panel->Closed.Count(), 1u);

    panel->Close();
    // The signal comes during Close itself, with no step needed. The listener must be gone
    // afterwards, or each later use of the panel would announce the hub again.
    EXPECT_EQ(hubReady, 1);
    EXPECT_FALSE(panel->Closed.HasSubscribers());
    ASSERT_TRUE(StepWhileWaiting([&] {
        return service->StoredUserRecord("ben@school.example").value_or("").find("course-a") != std::string::npos;
    }));

    // Later uses of the panel are no sign-in.
    panel->Open();
    panel->Close();
    EXPECT_EQ(hubReady, 1);
    EXPECT_FALSE(log.Contains(std::string(LoginFlow::NoPhotoPanelLog)));
}

TEST_F(CourseStart, ANewCourseAtSectionZeroWithoutAPhotoPanelIsReadyAtOnce) {
    // The town is built without a panel, since the flag keeps its default. There is no close to
    // wait for, so the flow logs this and announces the hub directly instead of waiting forever.
    SignInAndPick("ben@school.example", 0);
    ASSERT_TRUE(StepWhileWaiting([&] { return hubReady == 1; }));
    EXPECT_TRUE(engine::GameObject::Find("TownMarker"));
    EXPECT_TRUE(log.Contains(std::string(LoginFlow::NoPhotoPanelLog)));
}

TEST_F(CourseStart, AnExistingRecordLoadsItsSavedSceneAndAnUnknownSceneFallsBackToTheStartScene) {
    UserData record;
    record.Profile.Id = "Mia";
    CourseProgress course;
    course.CourseKey = "course-a";
    course.LastScene = "HubIsland";
    // The position differs from the origin in x and z, so a player left at a default place would
    // fail the comparison further down.
    course.PlayerPosition = {4.f, 0.f, 2.f};
    record.Courses.push_back(course);
    StoreRecord("ann@school.example", record);

    SignInAndPick("ann@school.example", 0);
    ASSERT_TRUE(StepWhileWaiting([&] { return hubReady == 1; }));
    EXPECT_TRUE(engine::GameObject::Find("IslandMarker"));
    // The count stays at one: the saved course is continued and no second record is added for the
    // same key.
    EXPECT_EQ(UserDataStore::Data->Courses.size(), 1u);
    ASSERT_TRUE(PlayerController::Instance);
    EXPECT_EQ(PlayerController::Instance->transform()->position(), (engine::Vector3{4.f, 0.f, 2.f})); // the saved pose

    // Let the first session's saves land before the record is changed behind its back.
    StepFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(StepWhileWaiting([&] { return engine::WebRequest::InFlightCount() == 0; }));
    // No scene is registered under this name, so the saved value cannot be loaded and the start
    // scene of course-a, HubTown, is used.
    record.Courses[0].LastScene = "Atlantis";
    StoreRecord("ann@school.example", record);
    SignInAndPick("ann@school.example", 0);
    ASSERT_TRUE(StepWhileWaiting([&] { return hubReady == 2; }));
    EXPECT_TRUE(engine::GameObject::Find("TownMarker"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(LoginFlow::UnknownLastSceneLog)));
}

TEST_F(CourseStart, ACatalogCopyThatCannotBeWrittenShowsTheGeneralMessageAndGivesTheFormBack) {
    // A folder where the catalog copy goes: the downloaded catalog cannot be saved.
    std::filesystem::create_directories(data.path() / std::string(AppSettings::CatalogFileName).substr(1));
    // Sign-in and picker still work here. The failure comes only after the pick, when the catalog
    // has to be written to disk.
    SignInAndPick("ben@school.example", 0);
    ASSERT_TRUE(StepWhileWaiting([&] { return MessageShown(); }));
    EXPECT_EQ(message->TitleText->text(), LoginFlow::GeneralErrorHeading);
    EXPECT_EQ(message->BodyText->text(), LoginFlow::GeneralErrorDetail);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(AppSettings::CatalogWriteFailedLog)));
    Step(2);
    // The cover has to go together with the failure, or it would stay over the message and the
    // form. No hub was reached, so the ready count stays at 0.
    EXPECT_FALSE(engine::GameObject::Find("Cover"));
    message->CloseButton->Press();
    EXPECT_FALSE(form->Busy);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_EQ(hubReady, 0);
}

TEST_F(CourseStart, AFailureBehindTheCoverDropsTheCoverAndGivesTheFormBack) {
    SignInAndPick("ben@school.example", 0);
    ASSERT_TRUE(engine::GameObject::Find("Cover"));
    // The keys are revoked only after the pick. Done earlier, the sign-in itself would fail and
    // the cover would not come up at all.
    service->RevokeKeys("ben@school.example"); // the account data read now fails
    ASSERT_TRUE(StepWhileWaiting([&] { return MessageShown(); }));
    // The cover is looked for a few frames after the message, which leaves time for its removal to
    // take effect.
    Step(2);
    EXPECT_FALSE(engine::GameObject::Find("Cover"));
    message->CloseButton->Press();
    EXPECT_FALSE(form->Busy);
    EXPECT_EQ(hubReady, 0);
}

} // namespace
} // namespace lh::test
