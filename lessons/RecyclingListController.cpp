// Setting a recycling list up and reloading it.
#include "lessons/RecyclingListController.h"

#include <algorithm>
#include <string>

#include "lessons/CellPool.h"
#include "lessons/RecyclingScrollRect.h"
#include "platform/object/GameObject.h"

namespace lh {

RecyclingListController::RecyclingListController(RecyclingScrollRect& list) : list_(&list) {
    engine::GameObject* poolObject = engine::GameObject::Create(std::string(CellPool::CellPoolName));
    poolObject->transform()->SetParent(list.transform(), false);
    pool_ = poolObject->AddComponent<CellPool>();
    pool_->Prototype = list.Prototype;
    pool_->Content = list.content;

    const bool vertical = list.Direction != RecyclingScrollRect::HorizontalList;
    engine::RectTransform* content = list.content.get();
    engine::RectTransform* view = list.viewRect();
    list.vertical = vertical;
    list.horizontal = !vertical;
    if (vertical) {
        layout_ = std::make_unique<VerticalCellLayout>(*pool_, list.CellStep());
        range_ = std::make_unique<VerticalVisibleRange>(list);
        if (content) {
            content->setAnchorMin({0.f, 1.f});
            content->setAnchorMax({1.f, 1.f});
            content->setPivot({0.f, 1.f}); // the position then reads how far the list has scrolled
        }
        range_->ViewportLength = view ? view->rect().height : 0.f;
    } else {
        layout_ = std::make_unique<HorizontalCellLayout>(*pool_, list.CellStep());
        range_ = std::make_unique<HorizontalVisibleRange>(list);
        if (content) {
            content->setAnchorMin({0.f, 0.f});
            content->setAnchorMax({0.f, 1.f});
            content->setPivot({0.f, 0.5f});
        }
        range_->ViewportLength = view ? view->rect().width : 0.f;
    }

    // Lambdas rather than method bindings: the call inlines into the delegate (these fire per scrolled
    // frame and per bound cell); the binder's one still falls silent with the list.
    range_->RangeChanged = [layout = layout_.get()](int first, int end) { layout->SetVisibleRange(first, end); };
    layout_->CellBound = engine::Action<IRecyclingCell&, int>::Bound(
        &list, [owner = &list](IRecyclingCell& cell, int index) { owner->BindCell(cell, index); });
    layout_->CellClicked = CellClickHandler(&list, &RecyclingScrollRect::ForwardClick);
    const engine::Action<engine::Vector2> scrolled(&list, &RecyclingScrollRect::OnScrolled);
    list.onValueChanged.RemoveListener(scrolled);
    list.onValueChanged.AddListener(scrolled);
}

void RecyclingListController::Dispose() {
    if (CellPool* pool = pool_.get()) {
        pool->ReturnAll();
        engine::Object::Destroy(pool->gameObject());
    }
}

void RecyclingListController::ReloadData(int count) {
    RecyclingScrollRect* list = list_.get();
    if (!list) return;
    count = std::max(count, 0);
    pool_->ReturnAll();
    layout_->Reset(count);
    const bool vertical = list->Direction != RecyclingScrollRect::HorizontalList;
    range_->Count = count;
    range_->Step = vertical ? list->CellStep().y : list->CellStep().x;
    range_->ContentLength = static_cast<float>(count) * range_->Step;
    if (engine::RectTransform* content = list->content.get()) {
        // An empty list has no gap to take off: its content is empty, not negative.
        const float length = std::max(0.f, range_->ContentLength - list->Spacing);
        engine::Vector2 size = content->sizeDelta();
        (vertical ? size.y : size.x) = length;
        content->setSizeDelta(size);
    }
    range_->Refresh();
}

} // namespace lh
