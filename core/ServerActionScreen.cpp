// The server action screen.
#include "core/ServerActionScreen.h"

#include "core/AppSettings.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneSwitcher.h"
#include "core/ServicePaths.h"
#include "core/SettingsPanel.h"
#include "platform/log/Debug.h"

namespace lh {

namespace {

// Open sets the lock and Close releases it; without a current player nothing happens.
void SetPlayerBlocked(bool blocked) {
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = blocked;
}

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

HubMenuController* HubMenu() {
    GameManager* root = GameManager::Instance.get();
    return root ? root->Menu.get() : nullptr;
}

} // namespace

void ServerActionScreen::Start() {
    Instance = this;
    // Cancel and Done share one handler, and Close tells the two cases apart by AwaitingConfirm.
    for (engine::Button* button : {CancelButton.get(), DoneButton.get()})
        if (button) button->onClick.AddListener(engine::Action<>(this, &ServerActionScreen::Close));
    if (ConfirmButton) ConfirmButton->onClick.AddListener(engine::Action<>(this, &ServerActionScreen::RunAction));
}

void ServerActionScreen::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::PanelOpenedOrEditOff);
    if (Root) Root->SetActive(true);
    SetPlayerBlocked(true);
    // Puts the question back on each opening, so a result shown earlier does not linger.
    ShowQuestion();
}

void ServerActionScreen::ShowQuestion() {
    if (MessageText) MessageText->SetText(QuestionText);
    SetShown(ConfirmButton.get(), true);
    SetShown(CancelButton.get(), true);
    SetShown(DoneButton.get(), false);
    // True means the action has not succeeded, so Close goes back to the settings; ShowResult sets
    // it to false, and Close then restarts the app.
    AwaitingConfirm = true;
}

void ServerActionScreen::ShowResult() {
    if (MessageText) MessageText->SetText(ResultText);
    SetShown(ConfirmButton.get(), false);
    SetShown(CancelButton.get(), false);
    SetShown(DoneButton.get(), true);
    AwaitingConfirm = false;
}

void ServerActionScreen::SetButtonsInteractable(bool on) {
    for (engine::Button* button : {CancelButton.get(), ConfirmButton.get(), DoneButton.get(), FourthButton.get()})
        if (button) button->setInteractable(on);
}

void ServerActionScreen::RunAction() {
    engine::Debug::Log(ServerActionStartedLog);
    // Prevents a second request while one is running, and keeps Cancel from closing the screen
    // before the outcome is known. Both callbacks make the buttons usable again.
    SetButtonsInteractable(false);
    if (!AppSettings::Api) AppSettings::Api = AppSettings::CreateApiClient();
    // Escaped and checked like every account address; a refused key fails the action here.
    std::optional<std::string> url =
        AppSettings::Api->BuildAccountUrl(ServicePaths::ServerActionPath, AppSettings::AccountKey());
    if (!url) {
        OnFailed(std::string(WebApiClient::RefusedKeyLog));
        return;
    }
    AppSettings::Api->Delete(*url, WebApiClient::TextCallback(this, &ServerActionScreen::OnResponse), {},
                             WebApiClient::FailureCallback(this, &ServerActionScreen::OnFailed));
}

// The answer's text is only logged, not examined: arriving at this callback is what counts as
// success.
void ServerActionScreen::OnResponse(const std::string& text) {
    engine::Debug::Log(std::string(ServerActionResponseLog) + text);
    SetButtonsInteractable(true);
    ShowResult();
}

void ServerActionScreen::OnFailed(const std::string& text) {
    // The question stays: nothing happened on the service, so closing must not restart.
    engine::Debug::LogWarning(std::string(ServerActionFailedLog) + text);
    SetButtonsInteractable(true);
    // Only the message changes. Confirm and Cancel are still the visible buttons, so the learner
    // can try again or leave.
    if (MessageText) MessageText->SetText(std::string(ServerActionFailedText));
    AwaitingConfirm = true;
}

void ServerActionScreen::Close() {
    if (Root) Root->SetActive(false);
    // Released on both ways out, before the restart or the settings take over.
    SetPlayerBlocked(false);
    if (!AwaitingConfirm) {
        // Passing false means the next sign-in screen is not asked to sign the learner in again.
        SceneSwitcher::RestartApp(false);
        return;
    }
    ShowSettings();
}

void ServerActionScreen::ShowSettings() {
    if (HubMenuController* menu = HubMenu()) menu->TogglePanel(SettingsPanel::Instance.get());
}

} // namespace lh
