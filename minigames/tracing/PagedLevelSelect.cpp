/*
 * Turns page changes into an eased scroll of the content. Keys, buttons and drags alter
 * currentPage and then call Refresh, which clamps it, updates what depends on it and sets a new
 * target; Update then moves the content towards that target frame by frame until it is close
 * enough. Init has to run after the tagged pages and dots exist, because it collects them once and
 * the rest works from those lists. The old dot must be dimmed before currentPage changes, since
 * Refresh only highlights the new one.
 */
#include "minigames/tracing/PagedLevelSelect.h"

#include <cmath>
#include <limits>
#include <string>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelPage.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/object/Tags.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace lh {

namespace {

std::vector<engine::Ref<engine::GameObject>> FindTagged(std::string_view tag) {
    std::vector<engine::Ref<engine::GameObject>> found;
    for (engine::GameObject* go : GameHelpers::FindSortedByTag(tag)) found.emplace_back(go);
    return found;
}

// The holder may be any component on the button's object; a missing holder or Button is skipped,
// so a screen without these buttons still pages.
void SetButtonInteractable(engine::Component* holder, bool on) {
    if (!holder) return;
    if (auto* button = holder->GetComponent<engine::Button>()) button->setInteractable(on);
}

} // namespace

void PagedLevelSelect::Awake() {
    if (!Instance) Instance = this;
}

void PagedLevelSelect::Init() {
    // The program's own tags: a scene whose prefabs carry none must not make the search throw.
    engine::Tags::Define(std::string(PageTag));
    engine::Tags::Define(std::string(DotTag));
    dots = FindTagged(DotTag);
    pages = FindTagged(PageTag);
    scrollRect = GetComponent<engine::ScrollRect>();
    viewport = dynamic_cast<engine::RectTransform*>(transform());
    if (engine::Camera* camera = engine::Camera::main()) lastAspect = camera->aspect();
    FitGrids();
    scrolling = true;
    if (pages.empty()) engine::Debug::LogWarning(NoPagesWarning);
    // Forces a canvas update after the grids were resized, so that Refresh measures the pages
    // where the new layout puts them.
    StepScroll();
    Refresh();
    // Set after Refresh, which puts back scrollSpeed. At 60 frames a second 256 / 60 is above 1
    // and clamps to 1, so the first move lands in a single step, while the usual speed of 8 covers
    // about 13% of the remaining way per frame.
    currentSpeed = InitSpeed;
}

void PagedLevelSelect::Update() {
    if (engine::Camera* camera = engine::Camera::main(); camera && camera->aspect() != lastAspect) {
        FitGrids();
        lastAspect = camera->aspect();
    }
    if (scrolling) StepScroll();
    HandleArrowKeys();
}

void PagedLevelSelect::HandleArrowKeys() {
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) NextPage();
    else if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) PreviousPage();
}

// Sizes are fractions of the current rects, so they must be set again when the aspect changes.
// With the default ratios a 1000 by 600 viewport gets cells of 1000 by 600 with gaps of 300, so
// pages lie 1300 apart. Dots are measured against their own grid: a width of 500 gives cells 18
// wide with gaps of 1.
void PagedLevelSelect::FitGrids() {
    if (!viewport) return;
    if (engine::GridLayoutGroup* grid = pageGrid.get()) {
        const engine::Rect r = viewport->rect();
        grid->spacing = {r.width * pageSpacing, 0.f};
        grid->cellSize = {r.width * pageCellWidth, r.height * pageCellHeight};
    }
    if (engine::GridLayoutGroup* grid = dotGrid.get()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(grid->transform());
        const engine::Rect d = rt ? rt->rect() : engine::Rect();
        grid->spacing = {d.width * dotSpacing, 0.f};
        grid->cellSize = {d.width * dotCellWidth, d.height * dotCellHeight};
    }
}

// Works in this object's local space. Content and page move together, so their difference does not
// depend on how far the view has scrolled. With the content at 0, a page at 1200 and a viewport
// 800 wide, x is 0 - 1200 + 400 = -800; scrolled by -100, it is -100 - 1100 + 400, again -800.
engine::Vector3 PagedLevelSelect::CentringPosition(const engine::Transform* page) const {
    const engine::Transform* view = transform();
    const engine::Vector3 a = view->InverseTransformPoint(content ? content->position() : view->position());
    const engine::Vector3 b = view->InverseTransformPoint(page->position());
    const float halfWidth = viewport ? viewport->rect().width * 0.5f : 0.f;
    return {a.x - b.x + halfWidth, a.y - b.y, 0.f};
}

void PagedLevelSelect::CenterOn(const engine::Transform* target) {
    if (target) targetPosition = CentringPosition(target);
}

void PagedLevelSelect::ShowNeighbourPages(int page) {
    if (page < 0 || page >= static_cast<int>(pages.size())) return;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        engine::GameObject* go = pages[i].get();
        if (!go) continue;
        // With page 3 current, pages 2, 3 and 4 show their children. The page objects themselves
        // are not switched, so OnEndDrag can still measure them.
        if (std::abs(i - page) <= 1) GameHelpers::ShowChildren(go->transform());
        else GameHelpers::HideChildren(go->transform());
    }
}

void PagedLevelSelect::Refresh() {
    if (!HasPages()) return;
    const int count = static_cast<int>(pages.size());
    // A page set from outside (a dot, the start page) may lie beyond the pages found.
    currentPage = engine::Mathf::Clamp(currentPage, 0, count - 1);
    currentSpeed = scrollSpeed;
    ShowNeighbourPages(currentPage);
    // The buttons stop at both ends even when wrapAround is on; wrapping is then reached by arrow
    // keys and flings.
    if (count < 2) {
        SetNextEnabled(false);
        SetPreviousEnabled(false);
    } else if (currentPage == 0) {
        SetPreviousEnabled(false);
        SetNextEnabled(true);
    } else if (currentPage == count - 1) {
        SetNextEnabled(false);
        SetPreviousEnabled(true);
    } else {
        SetNextEnabled(true);
        SetPreviousEnabled(true);
    }
    if (engine::Text* label = pageLabel.get())
        label->setText(std::to_string(currentPage + 1) + std::string(LabelSeparator) + std::to_string(count));
    // Ends the scroll view's own inertia, which would otherwise move the content against the
    // easing.
    if (engine::ScrollRect* view = scrollRect.get()) view->StopMovement();
    if (engine::GameObject* page = pages[currentPage].get()) targetPosition = CentringPosition(page->transform());
    // Easing starts from where the content is now, so after a drag it goes on from the finger's
    // last position without a jump.
    const engine::Vector2 at = content ? content->anchoredPosition() : engine::Vector2();
    currentPosition = {at.x, at.y, 0.f};
    scrolling = true;
    HighlightCurrentDot();
    // Sent last, when page, buttons and dot already agree. The number counts from 0, while the
    // label counts from 1.
    if (pageMessageTarget && !pageMessageName.empty())
        engine::MonoBehaviour::SendMessageInt(pageMessageTarget->gameObject(), pageMessageName, currentPage);
}

void PagedLevelSelect::StepScroll() {
    if (!HasPages()) return;
    engine::Canvas::ForceUpdateCanvases();
    // The clamp keeps a long frame from overshooting the target.
    const float t = engine::Mathf::Clamp(engine::Time::smoothDeltaTime() * currentSpeed, 0.f, 1.f);
    currentPosition.x = engine::Mathf::Lerp(currentPosition.x, targetPosition.x, t);
    currentPosition.y = 0.f;
    if (content) content->setAnchoredPosition({currentPosition.x, currentPosition.y});
    // Each step covers only a share of the remaining way, so closeness ends the scroll, not
    // equality.
    if (engine::Vector2::Distance({currentPosition.x, currentPosition.y}, {targetPosition.x, targetPosition.y}) <=
        SnapDistance)
        scrolling = false;
}

void PagedLevelSelect::NextPage() {
    if (!HasPages()) return;
    if (currentPage + 1 < static_cast<int>(pages.size())) {
        DimCurrentDot();
        ++currentPage;
    } else if (wrapAround) {
        DimCurrentDot();
        currentPage = 0;
    }
    // Runs even at the last page without wrapping, so a fling past the end eases back to that
    // page.
    Refresh();
}

void PagedLevelSelect::PreviousPage() {
    if (!HasPages()) return;
    if (currentPage >= 1) {
        DimCurrentDot();
        --currentPage;
    } else if (wrapAround) {
        DimCurrentDot();
        currentPage = static_cast<int>(pages.size()) - 1;
    }
    Refresh();
}

void PagedLevelSelect::OnEndDrag() {
    if (!HasPages()) return;
    const float v = scrollRect ? scrollRect->velocity().x : 0.f;
    // Negative velocity means the content moves left, which brings in the next page. A speed of
    // exactly 350 still counts as a slow drag.
    if (v < -FlingSpeed) {
        NextPage();
        return;
    }
    if (v > FlingSpeed) {
        PreviousPage();
        return;
    }
    const float centre = (viewport ? viewport->position() : transform()->position()).x;
    float best = std::numeric_limits<float>::infinity();
    int nearest = 0;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        engine::GameObject* page = pages[i].get();
        if (!page) continue;
        const float distance = std::abs(page->transform()->position().x - centre);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    DimCurrentDot();
    const LevelPage* levelPage = pages[nearest] ? pages[nearest]->GetComponent<LevelPage>() : nullptr;
    // The page's own index wins over its place in the found list; Refresh clamps it if it lies
    // outside.
    currentPage = levelPage ? levelPage->index : nearest;
    Refresh();
}

void PagedLevelSelect::SetCurrentDot(float alpha, const std::shared_ptr<engine::Sprite>& sprite) {
    // There may be fewer dots than pages, or a dot may be gone; the page then changes without an
    // indicator.
    if (currentPage < 0 || currentPage >= static_cast<int>(dots.size()) || !dots[currentPage]) return;
    auto* image = dots[currentPage]->GetComponent<engine::Image>();
    if (!image) return;
    image->color.a = alpha;
    image->sprite = sprite;
}

void PagedLevelSelect::HighlightCurrentDot() { SetCurrentDot(1.f, activeDotSprite); }

void PagedLevelSelect::DimCurrentDot() { SetCurrentDot(0.3f, inactiveDotSprite); }

void PagedLevelSelect::SetNextEnabled(bool on) { SetButtonInteractable(nextButton.get(), on); }

void PagedLevelSelect::SetPreviousEnabled(bool on) { SetButtonInteractable(previousButton.get(), on); }

} // namespace lh
