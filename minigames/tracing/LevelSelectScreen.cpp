/*
 * Builds the level select screen in a coroutine started by Start. BuildGrid walks the current set
 * and makes a page when one is due, then for each level a button, a miniature and a click handler
 * that passes the button's slot to GameMenuController. ShowSavedColours paints the miniature from
 * the stored colours and puts line shapes on a list that is drawn only after the containers are
 * shown. SetUpLevelButton sets lock and stars and may move the pager's start page, so the pager's
 * Init comes last.
 */
#include "minigames/tracing/LevelSelectScreen.h"

#include <string>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/DrawnLine.h"
#include "minigames/tracing/GameMenuController.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelPage.h"
#include "minigames/tracing/LevelSlot.h"
#include "minigames/tracing/PageDot.h"
#include "minigames/tracing/PagedLevelSelect.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/StringUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lh {

namespace {

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void HideChild(const engine::Transform* parent, std::string_view name) {
    if (!parent) return;
    if (engine::Transform* child = parent->Find(name)) child->gameObject()->SetActive(false);
}

int EntryCount(const LevelSet* set) { return set ? static_cast<int>(set->Levels.size()) : 0; }

} // namespace

void LevelSelectScreen::Awake() {
    if (!Instance) Instance = this;
}

void LevelSelectScreen::Start() {
    if (LevelSet::CurrentSetName.empty()) {
        engine::Debug::LogError(NoSetError);
        return;
    }
    StartCoroutine(BuildGrid());
}

// Moves the follower to the anchor's world position whenever the two differ; does nothing while
// either is unset.
void LevelSelectScreen::Update() {
    engine::Transform* target = anchor.get();
    engine::Transform* moved = follower.get();
    if (!target || !moved) return;
    // Compared by magnitude, as the scene expects: a mirrored position counts as reached.
    if (!engine::Mathf::Approximately(target->position().magnitude(), moved->position().magnitude()))
        moved->setPosition(target->position());
}

engine::Coroutine LevelSelectScreen::BuildGrid() {
    co_await engine::NextFrame{};
    // Both containers stay hidden while they are filled and are shown together at the end, when
    // the loading indicator goes.
    SetActive(dotContainer.get(), false);
    SetActive(pageContainer.get(), false);
    std::vector<engine::Ref<TraceShape>> redraw;
    int perPage = levelsPerPage;
    if (perPage < 1) {
        engine::Debug::LogError(engine::StringUtil::Format(BadPageSizeError, perPage));
        // Guards the division and remainder below against zero. Only the local copy is corrected;
        // the field keeps its value.
        perPage = 1;
    }
    engine::GameObject* page = nullptr;
    int pageIndex = -1;
    for (int i = 0; i < EntryCount(LevelSet::get_Current()); ++i) {
        LevelSet* set = LevelSet::get_Current();
        const LevelEntry& entry = set->Levels[static_cast<size_t>(i)];
        if (!entry.LevelObject) {
            engine::Debug::LogWarning(std::string(MissingLevelWarning) + set->gameObject()->name());
            // Skipping does not renumber: i stays the position in Levels, which the slot index,
            // the saved colour keys and the lock and star keys all rely on.
            continue;
        }
        // A lost first entry leaves its successors without a page: theirs is made first.
        if (i % perPage == 0 || !page) {
            // With 12 levels a page, level 14 belongs to page 14 / 12 = 1, the second page.
            pageIndex = i / perPage;
            engine::Transform* parent = pageContainer ? pageContainer->transform() : nullptr;
            page = LevelPage::Create(pagePrefab, parent, pageIndex, columns);
            // This level gets no button. The page stays null, so the next entry tries to make it
            // again.
            if (!page) continue; // logged by the factory
            if (!keepPageLayout)
                if (auto* grid = page->GetComponent<engine::GridLayoutGroup>()) grid->setEnabled(false);
            if (createDots)
                PageDot::Create(pageIndex, page, dotPrefab, dotContainer ? dotContainer->transform() : nullptr);
        }

        engine::GameObject* button =
            engine::Instantiate(levelButtonPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
        if (!button) continue;
        button->transform()->SetParent(page->transform(), true);
        LevelSlot* slot = button->GetComponent<LevelSlot>();
        // SelectLevel is handed this component on a click, so a button prefab without a slot is
        // given one.
        if (!slot) slot = button->AddComponent<LevelSlot>();
        slot->index = i;
        button->setName(std::string(ButtonNamePrefix) + std::to_string(i));
        button->transform()->setLocalScale(engine::Vector3::one());
        button->transform()->setLocalPosition(engine::Vector3::zero());
        if (auto* rt = dynamic_cast<engine::RectTransform*>(button->transform())) {
            rt->setOffsetMin({0, 0});
            rt->setOffsetMax({0, 0});
        }

        engine::GameObject* miniature =
            engine::Instantiate(entry.LevelObject, engine::Vector3::zero(), engine::Quaternion::identity());
        if (miniature) {
            if (engine::Transform* holder = button->transform()->Find(PreviewHolderName))
                miniature->transform()->SetParent(holder, true);
            miniature->setName(entry.LevelObject->name());
            // The set's item scale is adapted to the screen; the zero in z below flattens the
            // miniature.
            const float scale = set->ItemScale * GameHelpers::GetScreenScale();
            miniature->transform()->setLocalScale({scale, scale, 0.f});
            if (auto* rt = dynamic_cast<engine::RectTransform*>(miniature->transform()))
                rt->setAnchoredPosition3D(engine::Vector3::zero());
            else miniature->transform()->setLocalPosition(engine::Vector3::zero());
            ShowSavedColours(miniature, i, *set, redraw);
        }

        if (auto* click = button->GetComponent<engine::Button>()) {
            // The handler outlives this loop, so it captures a Ref and looks up the menu
            // controller at the time of the click; if either is gone, the click does nothing.
            engine::Ref<engine::GameObject> clicked = button;
            click->onClick.AddListener([clicked] {
                GameMenuController* menu = GameMenuController::Instance.get();
                engine::GameObject* go = clicked.get();
                if (menu && go) menu->SelectLevel(go->GetComponent<LevelSlot>());
            });
        }
        SetUpLevelButton(entry, slot, i, pageIndex);
    }

    engine::Debug::Log(EntryCount(LevelSet::get_Current()) == 0 ? EmptySetLog : BuiltLog);
    if (engine::GameObject* indicator = loadingIndicator.get()) indicator->SetActive(false);
    SetActive(dotContainer.get(), true);
    SetActive(pageContainer.get(), true);
    // Drawn once shown: the lines measure the miniatures as laid out.
    for (const engine::Ref<TraceShape>& ref : redraw) {
        TraceShape* shape = ref.get();
        if (!shape) continue;
        shape->UpdateLineWidth();
        shape->DrawPathLine(false, nullptr);
        shape->SetMarkersActive(false);
    }
    // Runs after all pages and dots exist and after SetStartPage has had its say on currentPage.
    if (PagedLevelSelect* pager = PagedLevelSelect::Instance.get()) pager->Init();
}

void LevelSelectScreen::ShowSavedColours(engine::GameObject* miniature, int level, const LevelSet& set,
                                         std::vector<engine::Ref<TraceShape>>& redraw) {
    std::vector<TraceGroup*> groups;
    // A board holds several figures, so all groups below it are taken; otherwise the miniature is
    // itself a single figure. A miniature that is neither leaves the list empty.
    if (miniature->GetComponent<LevelBuilder>()) groups = miniature->GetComponentsInChildren<TraceGroup>();
    else if (auto* group = miniature->GetComponent<TraceGroup>()) groups.push_back(group);

    for (TraceGroup* g : groups) {
        engine::Transform* parent = g->transform()->parent();
        LevelBuilder* board = parent ? parent->GetComponent<LevelBuilder>() : nullptr;
        // Tells the figures of a board apart in the colour keys; a figure that is not on a board
        // uses -1.
        const int groupIndex = board ? board->IndexOfGroup(g->GetInstanceID()) : -1;
        // The miniature is only a picture: the group's behaviour and its animator are switched
        // off, whether or not colours were saved.
        g->setEnabled(false);
        if (auto* animator = g->GetComponent<engine::Animator>()) animator->setEnabled(false);
        HideChild(g->transform()->Find(TraceGroup::PictureChildName), HiddenInPreviewName);

        for (const engine::Ref<TraceShape>& ref : g->Shapes) {
            TraceShape* x = ref.get();
            if (!x) continue;
            if (!x->Path) {
                engine::Debug::LogError(std::string(NoPathError) + x->name() + std::string(NoPathSeparator) +
                                        g->name());
                continue;
            }
            int a = 0;
            int b = 0;
            // The two numbers in the shape's name are part of its colour key, so without them the
            // stored colour cannot be found.
            if (!TraceShape::ParseNameNumbers(x->name(), a, b)) {
                engine::Debug::LogWarning(engine::StringUtil::Format(BadShapeNameWarning, x->name()));
                continue;
            }
            // No stored colour means the shape was not coloured in this level; it keeps its look,
            // markers included.
            if (!engine::PlayerPrefs::HasKey(ProgressStore::GetColorKey(level, groupIndex, a, b, set))) continue;
            // Checked before anything is hidden, so a shape without a line stays as it was, and
            // the Line access further down is valid.
            if (set.DrawMode == 1 && !x->Line) {
                engine::Debug::LogWarning(engine::StringUtil::Format(NoLineWarning, x->name()));
                continue;
            }
            SetActive(x->StartMarker.get(), false);
            SetActive(x->EndMarker.get(), false);
            const engine::Color colour = ProgressStore::LoadColor(level, groupIndex, a, b, set);
            // Mode 0 shows the colour as a completely filled image in place of the path. Mode 1
            // sets the line's gradient now and leaves the drawing to BuildGrid, since the
            // containers are still hidden.
            if (set.DrawMode == 0) {
                SetActive(x->Path.get(), false);
                if (engine::Image* fill = x->FillImage.get()) {
                    fill->setFillAmount(1.f);
                    fill->color = colour;
                }
            } else if (set.DrawMode == 1) {
                redraw.emplace_back(x);
                x->Line->SetColorGradient(GameHelpers::GradientFromColour(colour));
            }
        }
    }
}

void LevelSelectScreen::SetUpLevelButton(const LevelEntry& entry, LevelSlot* slot, int index, int pageIndex) {
    if (!slot) return;
    LevelSet* set = LevelSet::get_Current();
    const bool unlockAll = set && set->UnlockAll;
    engine::Transform* root = slot->transform();
    engine::Transform* stars = root->Find(StarGroupName);
    // A level is playable if it is not locked or the set unlocks everything. A locked one loses
    // its click and its stars; a playable one loses the lock icon and overlay.
    if (entry.Locked && !unlockAll) {
        if (auto* button = slot->GetComponent<engine::Button>()) button->setInteractable(false);
        SetActive(stars, false);
    } else {
        HideChild(root, LockIconName);
        HideChild(root, LockOverlayName);
    }

    // Looks for the level to play next: an open level whose successor is stored as locked, or,
    // when nothing is stored for the successor, an open level without stored stars. Buttons are
    // set up in ascending order, so the last match decides. If level 4 is open and level 5 is
    // stored as locked, the page of level 4 is chosen.
    if (set && !unlockAll && !entry.Locked) {
        if (engine::PlayerPrefs::HasKey(ProgressStore::GetLockKey(index + 1, *set))) {
            if (ProgressStore::IsLocked(index + 1, *set)) SetStartPage(pageIndex);
        } else if (!engine::PlayerPrefs::HasKey(ProgressStore::GetStarsKey(index, *set))) {
            SetStartPage(pageIndex);
        }
    }

    // Overwritten by each button, so after the build it refers to the star group of the last one,
    // or to nothing if that button has none.
    lastStarGroup = stars;
    if (!stars) return;
    // A value outside 1 to 3 counts as no stars. With 2 stars the first two children get the full
    // sprite and the third the empty one; a group with fewer children shows only as many.
    const int earned = entry.Stars >= 1 && entry.Stars <= 3 ? entry.Stars : 0;
    for (int s = 0; s < 3 && s < stars->childCount(); ++s)
        if (auto* image = stars->GetChild(s)->GetComponent<engine::Image>())
            image->sprite = s < earned ? fullStar : emptyStar;
}

void LevelSelectScreen::SetStartPage(int page) {
    if (PagedLevelSelect* pager = PagedLevelSelect::Instance.get()) pager->currentPage = page;
}

void LevelSelectScreen::SetLastLevelIndex(int value) {
    // With updateLastLevelIndex off, the set keeps its LastLevelIndex and the value is dropped.
    if (!updateLastLevelIndex) return;
    if (LevelSet* set = LevelSet::get_Current()) set->LastLevelIndex = value;
}

} // namespace lh
