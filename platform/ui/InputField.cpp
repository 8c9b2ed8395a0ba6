// Input field text, focus and typing.
#include "platform/ui/InputField.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace engine {

namespace {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length, so 0xE2 starts three bytes. Zero marks a
        // byte that cannot start a sequence, such as a lone 0x80.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for three bytes the mask is 0x7F >> 3 = 0x0F.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // A broken sequence advances by one byte only, so a good character behind it survives:
        // 0xC3 followed by 'A' reads as U+FFFD and then 'A'.
        i += ok ? len : 1;
    }
    return out;
}

// The inverse of Decode for one code point: U+00E9 becomes the bytes 0xC3 0xA9.
void Append(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points from U+10000 up take a surrogate pair in UTF-16.
int Utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

int Utf16Length(const std::string& s) {
    int n = 0;
    for (char32_t c : Decode(s)) n += Utf16Units(c);
    return n;
}

// The longest prefix of whole characters within `limit` UTF-16 units.
std::string CutTo(const std::string& s, int limit) {
    std::string out;
    int n = 0;
    for (char32_t c : Decode(s)) {
        // Stops before a pair that would only half fit: a limit of 2 on a letter followed by an
        // emoji keeps just the letter.
        if (n + Utf16Units(c) > limit) break;
        n += Utf16Units(c);
        Append(out, c);
    }
    return out;
}

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

} // namespace

// The cut comes before the comparison, so an overlong value whose prefix equals the current text
// changes nothing and notifies nobody. Accepts is not consulted here; it filters typed characters
// only.
void InputField::SetText(std::string value, bool sendCallback) {
    if (characterLimit > 0 && Utf16Length(value) > characterLimit) value = CutTo(value, characterLimit);
    if (value == text_) return;
    text_ = std::move(value);
    if (sendCallback) Changed();
    else if (TextLabel* label = textComponent.get()) label->setText(displayText());
}

// Runs after text_ has its new value and updates the label first, so listeners find both in step.
void InputField::Changed() {
    if (TextLabel* label = textComponent.get()) label->setText(displayText());
    onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    std::string masked;
    // Counts code points, not bytes, so a two-byte letter shows as one mask character.
    for (size_t i = 0, n = Decode(text_).size(); i < n; ++i) Append(masked, asteriskChar);
    return masked;
}

void InputField::ActivateInputField() {
    activatePending_ = true;
    // Update compares against this frame, so a request made in frame 10 is acted on in frame 11 at
    // the earliest.
    requestFrame_ = Time::frameCount();
}

void InputField::DeactivateInputField() {
    activatePending_ = false;
    if (!focused_) return;
    // Cleared before the event goes out, so a listener that deactivates the field again does not
    // cause a second onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!activatePending_ || Time::frameCount() <= requestFrame_) return;
    // The request is used up even when the checks below refuse it; a field that becomes
    // interactable later needs a new one.
    activatePending_ = false;
    if (!IsInteractable() || focused_) return;
    Focus();
}

void InputField::Focus() {
    // Set before the selection changes, so an OnSelect arriving from it finds the field focused
    // and makes no new request. The alreadySelecting check avoids starting a selection inside
    // another.
    focused_ = true;
    focusFrame_ = Time::frameCount();
    if (EventSystem* es = EventSystem::current();
        es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(gameObject());
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnSelect() {
    onSelect.Invoke(text_);
    if (!focused_) ActivateInputField();
}

void InputField::OnDeselect() {
    // Listeners get onEndEdit, if the field had the focus, before onDeselect.
    DeactivateInputField();
    onDeselect.Invoke(text_);
}

void InputField::OnUpdateSelected() {
    // The frame in which the focus arrives takes no keys, whatever the order of updates.
    if (!focused_ || focusFrame_ == Time::frameCount() || !IsInteractable()) return;
    const std::string& typed = Input::inputString();
    // One key press can arrive both as a character and as a key-down. These flags stop the key
    // checks after the loop from handling it a second time.
    bool typedBackspace = false, typedReturn = false;
    for (char32_t c : Decode(typed)) {
        if (!focused_) return; // a listener may have moved the focus
        if (c == U'\b') {
            typedBackspace = true;
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            typedReturn = true;
            if (lineType == LineType::MultiLineNewline) Type(U'\n');
            else Submit();
        } else if (c >= 0x20 && c != 0x7F) {
            Type(c);
        }
    }
    if (!focused_) return;
    if (!typedBackspace && Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (!typedReturn && lineType != LineType::MultiLineNewline &&
        (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)))
        Submit();
}

// Judges a typed character against the text so far, which only ever grows at its end: a minus
// passes only as the first character, and a decimal number takes one point.
bool InputField::Accepts(char32_t c) const {
    switch (contentType) {
    case ContentType::IntegerNumber: return IsAsciiDigit(c) || (c == U'-' && text_.empty());
    case ContentType::DecimalNumber:
        return IsAsciiDigit(c) || (c == U'-' && text_.empty()) || (c == U'.' && text_.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return IsAsciiDigit(c) || IsAsciiLetter(c);
    case ContentType::Pin: return IsAsciiDigit(c);
    default: return true;
    }
}

void InputField::Type(char32_t c) {
    if (!Accepts(c)) return;
    // Refuses the whole character when it does not fit: with a limit of 5 and 4 units used, a
    // letter passes but an emoji of 2 units does not.
    if (characterLimit > 0 && Utf16Length(text_) + Utf16Units(c) > characterLimit) return;
    Append(text_, c);
    Changed();
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Back to the start of the last UTF-8 sequence.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    // Erases from the lead byte to the end, so a two-byte letter goes in one step and the text
    // stays whole UTF-8.
    text_.erase(i);
    Changed();
}

void InputField::Submit() {
    // Sent while the field still has the focus; the deactivation after it then sends onEndEdit,
    // unless a listener has already ended the focus.
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

} // namespace engine
