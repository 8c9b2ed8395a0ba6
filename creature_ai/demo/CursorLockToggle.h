// Keeps the cursor locked and hidden for the first-person rig; Escape toggles it free and back.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class CursorLockToggle : public engine::MonoBehaviour {
public:
    bool lockCursor = false;

    void Start() override;
    void Update() override;

private:
    void Apply() const;
};

} // namespace lh::creatures
