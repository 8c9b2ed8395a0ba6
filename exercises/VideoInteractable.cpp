/*
 * A tap on the hub object reaches the menu through the game manager, clears its popups, loads the
 * keyed video and then switches the music.
 */
#include "exercises/VideoInteractable.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "lessons/VideoScreen.h"

namespace lh {
namespace {

HubMenuController* Menu() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->Menu.get() : nullptr;
}

} // namespace

// A missing menu or video screen counts as no video showing, so only Available and enabled()
// decide then.
bool VideoInteractable::CanInteract() const {
    HubMenuController* menu = Menu();
    const VideoScreen* screen = menu ? menu->Video.get() : nullptr;
    return Available && enabled() && !(screen && screen->IsVisible());
}

void VideoInteractable::Interact() {
    HubMenuController* menu = Menu();
    if (!menu) return;
    menu->ClearPopups();
    if (VideoScreen* screen = menu->Video.get()) screen->LoadVideo(VideoKey, true);
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayMusic(SoundId::VideoMusic);
}

} // namespace lh
