// The lesson control panel of the hub. Here so far: the button that leaves a content scene, shown
// by scene travel while one is open; the panel's lesson controls come with the panel itself.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

namespace lh {

class LessonControlPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> ExitButton;

    void SetExitButtonVisible(bool visible) {
        if (engine::Button* button = ExitButton.get()) button->gameObject()->SetActive(visible);
    }
};

} // namespace lh
