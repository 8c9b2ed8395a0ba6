// Key lookup by the engine's key names.
#include "platform/input/KeyCode.h"

#include <array>
#include <charconv>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode code;
};

// Names must be in lower case and longer than one character: KeyCodeFromName lowers its input
// before comparing and answers single characters before it gets to this table.
constexpr std::array NamedKeys{
    NamedKey{"backspace", KeyCode::Backspace},
    NamedKey{"tab", KeyCode::Tab},
    NamedKey{"clear", KeyCode::Clear},
    NamedKey{"return", KeyCode::Return},
    NamedKey{"pause", KeyCode::Pause},
    NamedKey{"escape", KeyCode::Escape},
    NamedKey{"space", KeyCode::Space},
    NamedKey{"delete", KeyCode::Delete},
    NamedKey{"enter", KeyCode::KeypadEnter},
    NamedKey{"equals", KeyCode::KeypadEquals},
    NamedKey{"up", KeyCode::UpArrow},
    NamedKey{"down", KeyCode::DownArrow},
    NamedKey{"right", KeyCode::RightArrow},
    NamedKey{"left", KeyCode::LeftArrow},
    NamedKey{"insert", KeyCode::Insert},
    NamedKey{"home", KeyCode::Home},
    NamedKey{"end", KeyCode::End},
    NamedKey{"page up", KeyCode::PageUp},
    NamedKey{"page down", KeyCode::PageDown},
    NamedKey{"numlock", KeyCode::Numlock},
    NamedKey{"caps lock", KeyCode::CapsLock},
    NamedKey{"scroll lock", KeyCode::ScrollLock},
    NamedKey{"right shift", KeyCode::RightShift},
    NamedKey{"left shift", KeyCode::LeftShift},
    NamedKey{"right ctrl", KeyCode::RightControl},
    NamedKey{"left ctrl", KeyCode::LeftControl},
    NamedKey{"right alt", KeyCode::RightAlt},
    NamedKey{"left alt", KeyCode::LeftAlt},
    NamedKey{"right cmd", KeyCode::RightCommand},
    NamedKey{"left cmd", KeyCode::LeftCommand},
    NamedKey{"left super", KeyCode::LeftWindows},
    NamedKey{"right super", KeyCode::RightWindows},
    NamedKey{"alt gr", KeyCode::AltGr},
    NamedKey{"help", KeyCode::Help},
    NamedKey{"print screen", KeyCode::Print},
    NamedKey{"sys req", KeyCode::SysReq},
    NamedKey{"break", KeyCode::Break},
    NamedKey{"menu", KeyCode::Menu},
};

// Accepts a number only if it fills the whole text: "7" and "07" give 7, while "", "7x", "+7" and
// a value too big for int give nothing. from_chars does read a minus sign, hence the test for
// negatives.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

KeyCode Code(int value) { return static_cast<KeyCode>(value); }

} // namespace

// Tries single characters, then the table, then the numbered patterns, from the more specific
// prefix to the less specific. A name that fits none of them, or whose number is out of range,
// gives nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view rawName) {
    std::string name(rawName);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::string_view n = name;

    // Printable keys are named by their character.
    if (n.size() == 1) {
        unsigned char c = static_cast<unsigned char>(n[0]);
        // The code of a printable key is its ASCII value, so "a" and "A" both give 97. Space (32)
        // is left out and is found by its name in the table.
        if (c >= 33 && c <= 126 && !(c >= 'A' && c <= 'Z')) return Code(c);
        return std::nullopt;
    }
    for (const auto& k : NamedKeys)
        if (k.name == n) return k.code;

    // Keypad keys are written in brackets to tell them from the main row: "[7]" is Keypad0 + 7,
    // while "7" was answered above as a character.
    if (n.size() == 3 && n[0] == '[' && n[2] == ']') {
        char c = n[1];
        if (c >= '0' && c <= '9') return Code(static_cast<int>(KeyCode::Keypad0) + (c - '0'));
        switch (c) {
        case '.': return KeyCode::KeypadPeriod;
        case '/': return KeyCode::KeypadDivide;
        case '*': return KeyCode::KeypadMultiply;
        case '-': return KeyCode::KeypadMinus;
        case '+': return KeyCode::KeypadPlus;
        default: return std::nullopt;
        }
    }
    // "f12" gives F1 + 11; "f0" and "f16" are refused. A lone "f" never gets here, as it is a
    // single character.
    if (n[0] == 'f') {
        if (auto i = ParseIndex(n.substr(1)); i && *i >= 1 && *i <= 15)
            return Code(static_cast<int>(KeyCode::F1) + *i - 1);
        return std::nullopt;
    }
    if (n.starts_with("mouse ")) {
        // ParseIndex has already refused negatives, so the upper bound is enough.
        if (auto i = ParseIndex(n.substr(6)); i && *i <= 6) return Code(static_cast<int>(KeyCode::Mouse0) + *i);
        return std::nullopt;
    }
    // Must come before the "joystick " test, which this form also matches: there "button" would be
    // taken for the stick number and the name refused.
    if (n.starts_with("joystick button ")) {
        if (auto i = ParseIndex(n.substr(16)); i && *i < 20)
            return Code(static_cast<int>(KeyCode::JoystickButton0) + *i);
        return std::nullopt;
    }
    // Each stick has a block of 20 codes, sticks counting from 1 and buttons from 0. "joystick 2
    // button 5" has its space at 1 in rest, so the button number starts at 1 + 8, past " button ",
    // and the result is Joystick1Button0 + 20 + 5.
    if (n.starts_with("joystick ")) {
        std::string_view rest = n.substr(9);
        auto space = rest.find(' ');
        if (space == std::string_view::npos || !rest.substr(space + 1).starts_with("button ")) return std::nullopt;
        auto stick = ParseIndex(rest.substr(0, space));
        auto button = ParseIndex(rest.substr(space + 8));
        if (stick && button && *stick >= 1 && *stick <= 8 && *button < 20)
            return Code(static_cast<int>(KeyCode::Joystick1Button0) + (*stick - 1) * 20 + *button);
    }
    // The KeyCode member spelling of a joystick button, one word: "Joystick1Button0".
    if (n.starts_with("joystick") && n.find(' ') == std::string_view::npos) {
        std::string_view rest = n.substr(8);
        auto at = rest.find("button");
        if (at == std::string_view::npos) return std::nullopt;
        auto button = ParseIndex(rest.substr(at + 6));
        if (!button || *button >= 20) return std::nullopt;
        // Nothing before "button" means no particular stick: "joystickbutton3" gives
        // JoystickButton0 + 3, while "joystick2button3" has at = 1 and reads "2" as the stick.
        if (at == 0) return Code(static_cast<int>(KeyCode::JoystickButton0) + *button);
        auto stick = ParseIndex(rest.substr(0, at));
        if (stick && *stick >= 1 && *stick <= 8)
            return Code(static_cast<int>(KeyCode::Joystick1Button0) + (*stick - 1) * 20 + *button);
    }
    return std::nullopt;
}

} // namespace engine
