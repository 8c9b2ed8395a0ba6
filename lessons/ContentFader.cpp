/*
 * Runs as one coroutine, started only over a fully opaque group; otherwise the object destroys
 * itself. The coroutine checks Loaded once a frame, so setting that flag from outside ends the
 * creeping phase.
 */
#include "lessons/ContentFader.h"

#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

void ContentFader::Start() {
    // Only an overlay that is showing has anything to report.
    if (Group && Group->alpha() == 1.f) StartCoroutine(Progress());
    else engine::Object::Destroy(gameObject());
}

void ContentFader::SetFills(float value) {
    for (const engine::Ref<engine::Image>& fill : Fills)
        if (engine::Image* image = fill.get()) image->setFillAmount(value);
}

engine::Coroutine ContentFader::Progress() {
    while (!Loaded) {
        // Each frame closes a fraction of the remaining gap, so the bars slow down: after 0.5 s
        // the step is 0.1 and a bar at 0 moves to 0.09.
        const float step = engine::Mathf::Clamp01(CreepRate * engine::Time::deltaTime());
        for (const engine::Ref<engine::Image>& fill : Fills)
            if (engine::Image* image = fill.get())
                image->setFillAmount(image->fillAmount() + (CreepLimit - image->fillAmount()) * step);
        co_await engine::NextFrame{};
    }
    engine::Image* first = Fills.empty() ? nullptr : Fills.front().get();
    // The first bar sets the start for all; without one p is 1 and the fade starts at once.
    float p = engine::Mathf::Clamp01(first ? first->fillAmount() : 1.f);
    while (p < 1.f) {
        p += engine::Time::deltaTime();
        SetFills(engine::Mathf::Clamp01(p));
        co_await engine::NextFrame{};
    }
    FadeOut();
}

} // namespace lh
