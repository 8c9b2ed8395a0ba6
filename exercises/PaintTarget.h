// A paintable part of a question picture: it accepts the colour answers its list names.
#pragma once

#include "exercises/AnswerButton.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lh {

class PaintTarget : public AnswerButton {
public:
    // The object names of the colour answers this part accepts.
    std::vector<std::string> AcceptedNames;

    bool Accepts(const std::string& name) const {
        return std::find(AcceptedNames.begin(), AcceptedNames.end(), name) != AcceptedNames.end();
    }
};

} // namespace lh
