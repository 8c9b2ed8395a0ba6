// The shared waits of the stand-alone word activities.
#include "lessons/ActivityScreen.h"

namespace lh {

// Finished comes from inside the routine, so if the coroutine is stopped early the event is not
// raised.
engine::Coroutine ActivityScreen::FinishAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Finished.Raise();
}

engine::Coroutine ActivityScreen::ShowMarkFor(engine::Ref<engine::Transform> mark, engine::Vector3 position,
                                              float seconds) {
    if (engine::Transform* m = mark.get()) {
        m->setPosition(position);
        m->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds{seconds};
    // Resolved again after the wait, since the mark may have been destroyed meanwhile; a pointer
    // kept from before could dangle.
    if (engine::Transform* m = mark.get()) m->gameObject()->SetActive(false);
}

} // namespace lh
