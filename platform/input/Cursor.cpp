// Cursor state holder.
#include "platform/input/Cursor.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

// Keeps the lock mode and visibility in two file-level variables behind the static accessors;
// Reset must assign the same values they start with, so a runtime reset matches a fresh start.
CursorLockMode lockMode = CursorLockMode::None;
bool cursorVisible = true;
const ResetWithRuntime cursorReset{&Cursor::Reset};

} // namespace

CursorLockMode Cursor::lockState() { return lockMode; }
void Cursor::setLockState(CursorLockMode mode) { lockMode = mode; }
bool Cursor::visible() { return cursorVisible; }
void Cursor::setVisible(bool visible) { cursorVisible = visible; }
void Cursor::Reset() {
    lockMode = CursorLockMode::None;
    cursorVisible = true;
}

} // namespace engine
