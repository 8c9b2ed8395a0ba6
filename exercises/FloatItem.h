// An answer item of the floating and letter screens: an answer button with a label (a text, or an
// object carrying an image where items show pictures) and an optional extra image.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace lh {

class FloatItem : public AnswerButton {
public:
    // Its object name is what the item stands for (a letter, a word or a picture's name).
    engine::Ref<engine::Graphic> Label;
    engine::Ref<engine::Image> Extra;
};

} // namespace lh
