// The choice of one colour swatch among several: the cue sounds, the swatch chosen before loses
// its highlight and opens again, the new one is highlighted and locked.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/object/Object.h"

#include <string_view>

namespace lh {

class SwatchSelection {
public:
    // The swatch animators' bool parameter of the highlight.
    static constexpr std::string_view HighlightBool = "Highlight";

    void Select(AnswerButton* swatch);
    AnswerButton* Selected() const { return selected_.get(); }
    void Clear() { selected_ = nullptr; }
    // Whether the swatch's animator has its highlight on.
    static bool IsHighlighted(const AnswerButton& swatch);
    static void SetHighlight(const AnswerButton& swatch, bool on);

private:
    engine::Ref<AnswerButton> selected_;
};

} // namespace lh
