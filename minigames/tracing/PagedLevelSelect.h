// The level select's pager: the pages found by tag side by side in a scroll view, only the current
// page and its neighbours shown, the content eased until the current page is centred, its dot
// highlighted, the next and previous buttons and a page label kept true, and the page reported by
// message. Pages change by the arrow keys, the buttons, a fling, a drag ending between pages and the dots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace lh {

class PagedLevelSelect : public engine::MonoBehaviour, public engine::IEndDragHandler {
public:
    static constexpr std::string_view PageTag = "LevelPage";
    static constexpr std::string_view DotTag = "PageDot";
    static constexpr std::string_view DefaultPageMessage = "OnPageShown";
    static constexpr std::string_view LabelSeparator = " / ";
    static constexpr std::string_view NoPagesWarning =
        "PagedLevelSelect: no pages are tagged; nothing to page through.";
    static constexpr float FlingSpeed = 350.f;
    static constexpr float SnapDistance = 5.f;
    static constexpr float InitSpeed = 256.f;

    // The first that woke.
    static inline engine::Ref<PagedLevelSelect> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::GridLayoutGroup> pageGrid;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::GridLayoutGroup> dotGrid;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::Component> nextButton;
    engine::Ref<engine::Component> previousButton;
    engine::Ref<engine::Text> pageLabel;
    std::shared_ptr<engine::Sprite> activeDotSprite;
    std::shared_ptr<engine::Sprite> inactiveDotSprite;
    float scrollSpeed = 8.f;
    float pageCellWidth = 1.f;
    float pageCellHeight = 1.f;
    float pageSpacing = 0.3f;
    float dotCellWidth = 0.036f;
    float dotCellHeight = 1.f;
    float dotSpacing = 0.002f;
    bool wrapAround = true;
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<engine::Ref<engine::GameObject>> dots;
    engine::Ref<engine::Component> pageMessageTarget;
    std::string pageMessageName{DefaultPageMessage};
    int currentPage = 0;
    engine::Vector3 currentPosition;
    engine::Vector3 targetPosition;
    bool scrolling = false;
    float lastAspect = 0.f;
    float currentSpeed = 0.f;

    void Awake() override;
    void Start() override { Init(); }
    void Update() override;
    // Also run by the level select screen once its pages exist; ends with the fast first move.
    void Init();
    void HandleArrowKeys();
    void FitGrids();
    void Refresh();
    void StepScroll();
    void NextPage();
    void PreviousPage();
    // A fling pages on; a slow drag snaps to the page nearest the viewport's centre.
    void OnEndDrag();
    void OnEndDrag(engine::PointerEventData&) override { OnEndDrag(); }
    void CenterOn(const engine::Transform* target);
    void ShowNeighbourPages(int page);
    void StartScrolling() { scrolling = true; }
    void StopScrolling() { scrolling = false; }
    void HighlightCurrentDot();
    void DimCurrentDot();
    void SetNextEnabled(bool on);
    void SetPreviousEnabled(bool on);

private:
    bool HasPages() const { return !pages.empty(); }
    engine::Vector3 CentringPosition(const engine::Transform* page) const;
    void SetCurrentDot(float alpha, const std::shared_ptr<engine::Sprite>& sprite);
};

} // namespace lh
