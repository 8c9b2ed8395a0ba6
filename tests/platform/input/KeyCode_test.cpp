// Key codes keep the engine's numbers; names resolve as the engine spells them.
#include "platform/input/KeyCode.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace engine;

namespace {

// Checked while compiling, so a changed number stops the build. Letters, digits and the bracket
// have the code of their ASCII character, with letters taken in lower case: E is 101, 'e'.
static_assert(static_cast<int>(KeyCode::E) == 101 && static_cast<int>(KeyCode::P) == 112);
static_assert(static_cast<int>(KeyCode::Alpha0) == 48 && static_cast<int>(KeyCode::Z) == 122);
static_assert(static_cast<int>(KeyCode::RightBracket) == 93 && static_cast<int>(KeyCode::KeypadEnter) == 271);
static_assert(static_cast<int>(KeyCode::F15) == 296 && static_cast<int>(KeyCode::LeftControl) == 306);
static_assert(static_cast<int>(KeyCode::Mouse6) == 329 && static_cast<int>(KeyCode::Joystick1Button0) == 350);
// KeyCodeCount is one past the highest joystick code, so a table of that size can be indexed with
// it.
static_assert(static_cast<int>(KeyCode::Joystick8Button19) + 1 == KeyCodeCount);

TEST(KeyCode, NamesResolveToCodes) {
    struct Case {
        std::string_view name;
        KeyCode code;
    };
    // Case does not matter, and both the spaced names and the joined enumerator names are
    // accepted. Some names are easily confused: "1" is the top row and "[7]" the keypad, "Return"
    // is the main key and "enter" the keypad one, and "left" alone is an arrow.
    const std::vector<Case> cases{
        {"a", KeyCode::A},
        {"A", KeyCode::A},
        {"1", KeyCode::Alpha1},
        {"]", KeyCode::RightBracket},
        {"space", KeyCode::Space},
        {"Return", KeyCode::Return},
        {"escape", KeyCode::Escape},
        {"up", KeyCode::UpArrow},
        {"left", KeyCode::LeftArrow},
        {"left ctrl", KeyCode::LeftControl},
        {"right shift", KeyCode::RightShift},
        {"[7]", KeyCode::Keypad7},
        {"[+]", KeyCode::KeypadPlus},
        {"enter", KeyCode::KeypadEnter},
        {"f1", KeyCode::F1},
        {"F15", KeyCode::F15},
        {"page down", KeyCode::PageDown},
        {"mouse 0", KeyCode::Mouse0},
        {"mouse 6", KeyCode::Mouse6},
        {"joystick button 3", KeyCode::JoystickButton3},
        {"joystick 1 button 0", KeyCode::Joystick1Button0},
        {"joystick 8 button 19", KeyCode::Joystick8Button19},
        {"Joystick1Button0", KeyCode::Joystick1Button0},
        {"JoystickButton2", KeyCode::JoystickButton2},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

TEST(KeyCode, UnknownNamesResolveToNothing) {
    // Several names lie one step outside a valid range: f0 and f16, mouse 7, joystick 9, button
    // 20. Others lack their number. A blank does not stand for the space key, whose name is
    // "space".
    for (std::string_view name :
         {"", " ", "spacebar", "f0", "f16", "mouse 7", "mouse -1", "[x]", "joystick 9 button 0", "joystick 1 button 20",
          "joystick button", "Joystick9Button0", "Joystick1Button", "\x7f"})
        EXPECT_FALSE(KeyCodeFromName(name).has_value()) << '"' << name << '"';
}

} // namespace
