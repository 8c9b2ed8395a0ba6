// The receiving piece.
#include "exercises/MatchPiece.h"

#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenShortcuts.h"

namespace lh {

// Starts an endless loop, if the piece has a highlight, that tilts it one way, then the other,
// then level at random intervals.
void MatchPiece::Start() {
    if (Highlight) StartCoroutine(WobbleRoutine());
}

engine::Coroutine MatchPiece::WobbleRoutine() {
    if (!Highlight) co_await engine::NextFrame{};
    while (true) {
        co_await engine::WaitForSeconds{engine::Random::Range(5.f, 10.f)};
        engine::GameObject* highlight = Highlight.get();
        if (!highlight) continue;
        engine::Ref<engine::Transform> body = highlight->transform();
        // Each turn starts as the one before completes, so a wobble lasts 0.2 + 0.2 + 0.3 = 0.7
        // seconds; every callback checks body again because the highlight can go away in between.
        engine::DORotate(body.get(), engine::Vector3(0.f, 0.f, -WobbleAngle), 0.2f).OnComplete([body] {
            if (!body) return;
            engine::DORotate(body.get(), engine::Vector3(0.f, 0.f, WobbleAngle), 0.2f).OnComplete([body] {
                if (body) engine::DORotate(body.get(), engine::Vector3(0.f, 0.f, 0.f), 0.3f);
            });
        });
        co_await engine::WaitForSeconds{0.2f};
    }
}

} // namespace lh
