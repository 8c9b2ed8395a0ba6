// A text that shows a whole number.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace lh {

class NumberLabel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextLabel> Text;

    void SetValue(int value) {
        if (Text) Text->setText(std::to_string(value));
    }
};

} // namespace lh
