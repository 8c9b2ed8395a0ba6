// The text kit's input field: a line of text the learner types into while it has the focus.
// Focus requests (ActivateInputField, a selection by the event system) take effect in the next
// frame, as the engine's do; typing arrives through the event system's per-frame message to the
// selected object, one character of Input::inputString() at a time ('\b' or the Backspace key
// deletes, Return submits a single-line field).
#pragma once

#include <cstdint>
#include <string>

#include "platform/events/UnityEvent.h"
#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {

class TextLabel;
class Graphic;

class InputField : public Selectable {
public:
    enum class ContentType : int32_t {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    const std::string& text() const { return text_; }
    // Notifies onValueChanged when the text changes, from code as from typing. A text longer than
    // characterLimit is cut to it.
    void setText(std::string value) { SetText(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { SetText(std::move(value), false); }

    UnityEvent<std::string> onValueChanged;
    UnityEvent<std::string> onEndEdit; // the focus was lost (or the text submitted)
    UnityEvent<std::string> onSubmit;  // Return in a single-line field
    UnityEvent<std::string> onSelect;
    UnityEvent<std::string> onDeselect;

    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0; // in UTF-16 units, as the engine counts; 0 = none
    char32_t asteriskChar = U'*';

    // Where the text and the placeholder show; the text label follows displayText().
    Ref<TextLabel> textComponent;
    Ref<Graphic> placeholder;

    bool isFocused() const { return focused_; }
    // Focus from the next frame on (and the event system's selection with it); dropped when the
    // field is not interactable by then.
    void ActivateInputField();
    // At once: the focus goes and onEndEdit is sent (only when it had the focus); a pending
    // activation is cancelled.
    void DeactivateInputField();

    // The text as shown: masked for password and pin fields.
    std::string displayText() const;

    void Update() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

private:
    void SetText(std::string value, bool sendCallback);
    void Focus();
    void Type(char32_t c);
    void Backspace();
    void Submit();
    void Changed();
    bool Accepts(char32_t c) const;

    std::string text_;
    bool focused_ = false;
    bool activatePending_ = false;
    int32_t requestFrame_ = 0;
    int32_t focusFrame_ = -1;
};

} // namespace engine
