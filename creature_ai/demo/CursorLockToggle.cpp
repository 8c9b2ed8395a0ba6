#include "creature_ai/demo/CursorLockToggle.h"

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"

namespace lh::creatures {

void CursorLockToggle::Start() {
    lockCursor = true;
    Apply();
}

void CursorLockToggle::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) lockCursor = !lockCursor;
    Apply();
}

// Locked first, then confined: the engine centres the cursor on the lock, and confinement keeps it
// in the window from there.
void CursorLockToggle::Apply() const {
    if (lockCursor) {
        engine::Cursor::setLockState(engine::CursorLockMode::Locked);
        engine::Cursor::setLockState(engine::CursorLockMode::Confined);
        engine::Cursor::setVisible(false);
    } else {
        engine::Cursor::setLockState(engine::CursorLockMode::None);
        engine::Cursor::setVisible(true);
    }
}

} // namespace lh::creatures
