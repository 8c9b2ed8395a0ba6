// The lesson popup with a picture of the current lesson.
#include "lessons/LessonPicturePopup.h"

#include "core/AudioManager.h"
#include "lessons/LessonController.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

namespace lh {

namespace {

void StopHubMusic() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->StopMusic();
}

void RestartHubMusic() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayMusic(SoundId::HubMusic);
}

} // namespace

void LessonPicturePopup::Awake() {
    // Shared by every instance and holding none of them.
    static const engine::Action<> onOpened(&StopHubMusic);
    static const engine::Action<> onClosed(&RestartHubMusic);
    Opened.Add(onOpened);
    Closed.Add(onClosed);
}

void LessonPicturePopup::Setup(const std::string& title, const std::string& body,
                               std::shared_ptr<engine::Sprite> icon) {
    PopupPanel::Setup(title, body, std::move(icon));
    ShowPicture();
}

void LessonPicturePopup::ShowPicture() {
    LessonController* lessons = LessonController::Instance.get();
    const LessonPosition* position = lessons ? lessons->Position() : nullptr;
    if (!position) {
        engine::Debug::LogWarning(NoPositionWarning);
        return;
    }
    if (position->Section == 0) return;
    // Authored data indexed by saved numbers: an out-of-range pair shows no picture rather than
    // leaving the popup (and the popup queue behind it) stuck.
    const int section = position->Section;
    const int lesson = position->Lesson;
    const bool sectionOk = section > 0 && static_cast<size_t>(section) < SectionPictures.size();
    const auto* pictures = sectionOk ? &SectionPictures[static_cast<size_t>(section)].Pictures : nullptr;
    const bool lessonOk = pictures && lesson >= 0 && static_cast<size_t>(lesson) < pictures->size();
    if (!lessonOk || !PictureImage) {
        engine::Debug::LogWarning(engine::StringUtil::Format(PictureMissingWarning, section, lesson));
        return;
    }
    PictureImage->sprite = (*pictures)[static_cast<size_t>(lesson)];
    if (PictureFrame) PictureFrame->SetActive(true);
}

} // namespace lh
