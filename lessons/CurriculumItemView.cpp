/*
 * Binds one curriculum item to its widgets. Setup copies what opening needs and looks up the
 * item's place; Update derives the state from that place and the learner's record each frame, so
 * nothing has to notify the view when progress changes. A click goes through Open to OpenNow one
 * frame later.
 */
#include "lessons/CurriculumItemView.h"

#include "core/CoroutineRunner.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/VideoScreen.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

namespace lh {
namespace {

std::string Describe(const CurriculumLevels& p) {
    return "(" + std::to_string(p.Level1) + ", " + std::to_string(p.Level2) + ", " + std::to_string(p.Level3) + ", " +
           std::to_string(p.Level4) + ")";
}

HubMenuController* Menu() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->Menu.get() : nullptr;
}

} // namespace

void CurriculumItemView::Setup(const CurriculumItem& item) {
    Kind = item.Kind;
    Key = item.Key;
    // Looked up by address: pass the record inside the unit's list, since GetIndex throws for a
    // copy.
    if (CurriculumIndex* index = CurriculumIndex::Instance.get()) Position = index->GetIndex(&item);
    // Wired before the content check, so an item without content can still be opened by its key.
    if (Button) Button->onClick.AddListener(engine::Action<>(this, &CurriculumItemView::Open));
    if (!item.Content) {
        engine::Debug::LogError(engine::StringUtil::Format(MissingContentFormat, Kind, Describe(Position)));
        return;
    }
    if (Label) Label->setText(item.Content->Label);
    if (Icon) Icon->sprite = item.Content->Icon;
    if (FeaturedMarker) FeaturedMarker->SetActive(item.Content->Featured);
}

void CurriculumItemView::Update() {
    Passed = CurriculumIndex::IsPassed(Position);
    IsCurrent = CurriculumIndex::PositionEquals(Position);
    const bool open = IsCurrent || Passed;
    if (Button) Button->setInteractable(open);
    if (LockMarker) LockMarker->SetActive(!open);
    if (DoneMarker) DoneMarker->SetActive(Passed);
}

void CurriculumItemView::Open() {
    if (HubMenuController* menu = Menu()) menu->ClearPopups();
    CoroutineRunner::RunNextFrame(engine::Action<>(this, &CurriculumItemView::OpenNow));
}

void CurriculumItemView::OpenNow() {
    // Every kind but the two video ones is opened as a scene. For videos, Passed is the value of
    // the last Update; without a menu or its screen nothing opens.
    if (Kind != VideoKind && Kind != ClipKind) {
        SceneTransitionHub::EnterContentScene(Key);
        return;
    }
    HubMenuController* menu = Menu();
    if (VideoScreen* screen = menu ? menu->Video.get() : nullptr) screen->LoadVideo(Key, Passed);
}

} // namespace lh
