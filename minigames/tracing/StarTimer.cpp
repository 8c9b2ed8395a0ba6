/*
 * Rates the elapsed level time in bands one par time long and shows the result on the bar, the
 * star images and StarCount. UpdateStarsByTime drives this: it swaps sprites, then asks for a
 * drop, and droppedFlags lets a star fall once however often the same band is reported.
 * ResetDroppedStars must run before that star can fall again; a return to the first band restores
 * the sprites but does not clear the flags.
 */
#include "minigames/tracing/StarTimer.h"

#include <algorithm>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/Spinner.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace lh {

void StarTimer::Awake() {
    if (!Instance) Instance = this;
    if (!dropLayer)
        if (engine::GameObject* layer = engine::GameObject::Find(DropLayerName)) dropLayer = layer->transform();
    if (!timerBar) timerBar = GetComponent<engine::Image>();
    droppedFlags.fill(false);
}

void StarTimer::SetSprite(int index, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* image = stars[static_cast<size_t>(index)].get()) image->sprite = sprite;
}

void StarTimer::DropStarOnce(int index) {
    bool& dropped = droppedFlags[static_cast<size_t>(index)];
    if (dropped) return;
    // Set before the image is looked up, so a missing image or a DropStar that returns early still
    // uses up the drop.
    dropped = true;
    if (engine::Image* image = stars[static_cast<size_t>(index)].get()) DropStar(image->transform());
}

void StarTimer::UpdateStarsByTime(float elapsed) {
    PathGameController* controller = PathGameController::Instance.get();
    if (!controller || !controller->currentGroup) return;
    LevelSet* set = LevelSet::get_Current();
    const LevelEntry* level = set ? set->get_CurrentLevel() : nullptr;
    if (!level) return;
    const float par = static_cast<float>(level->ParSeconds);
    engine::Image* bar = timerBar.get();
    // With a par of 20 s the bar is empty at 60 s; at 30 s it stands at 1 - 30 / 60 = 0.5.
    if (bar) bar->setFillAmount(1.f - elapsed / (3.f * par));
    // Both ends belong to this band: with a par of 20, 20 s still earns three stars, 40 s still
    // two, and anything later one. A negative time matches no band and changes only the bar's
    // fill.
    if (elapsed >= 0.f && elapsed <= par) {
        for (int i = 0; i < 3; ++i) SetSprite(i, fullStar);
        if (bar) bar->color = GameHelpers::Green;
        StarCount = 3;
        return;
    }
    if (elapsed > par && elapsed <= 2.f * par) {
        SetSprite(2, emptyStar);
        if (bar) bar->color = GameHelpers::Yellow;
        StarCount = 2;
        DropStarOnce(2);
        return;
    }
    if (elapsed > 2.f * par) {
        SetSprite(1, emptyStar);
        SetSprite(2, emptyStar);
        if (bar) bar->color = GameHelpers::Red;
        StarCount = 1;
        DropStarOnce(1);
    }
}

void StarTimer::DropStar(engine::Transform* star) {
    if (!engine::IsAlive(star)) return;
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* grandparent = parent->parent(); grandparent && !grandparent->gameObject()->activeSelf())
            return;
    // The copy starts under the star's own parent so that the offsets taken over below mean the
    // same for both; only then does it move to the drop layer.
    engine::GameObject* copy = engine::Instantiate(star->gameObject(), star->parent());
    if (!copy) return;
    engine::Transform* t = copy->transform();
    t->SetPositionAndRotation(star->position(), engine::Quaternion::identity());
    t->setLocalScale(star->localScale());
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (auto* from = dynamic_cast<engine::RectTransform*>(star); rect && from) {
        rect->setOffsetMin(from->offsetMin());
        rect->setOffsetMax(from->offsetMax());
    }
    if (engine::Transform* layer = dropLayer.get()) t->SetParent(layer, true);
    if (PathGameController* controller = PathGameController::Instance.get())
        if (engine::Component* holder = controller->titleHolder.get())
            t->SetSiblingIndex(std::max(0, holder->transform()->GetSiblingIndex() - 1));
    // The star itself already shows the empty sprite when UpdateStarsByTime drops it, so the copy
    // has to be given the full one.
    if (auto* image = copy->GetComponent<engine::Image>()) image->sprite = fullStar;
    if (auto* spinner = copy->GetComponent<Spinner>()) spinner->spinning = false;
    if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) {
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
        body->AddForce(DropForce);
        body->AddTorque(DropTorque);
    }
    if (auto* renderer = copy->GetComponentInChildren<engine::Renderer>()) renderer->setEnabled(true);
    if (PathGameAudio* audio = PathGameAudio::Instance.get(); audio && audio->Clip6) audio->PlayClip6();
    engine::Object::Destroy(copy, DropLifetime);
}

} // namespace lh
