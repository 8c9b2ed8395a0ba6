// The content of an info step: sections of text, each with optional answers the learner picks.
#pragma once

#include "platform/json/JsonUtility.h"

#include <string>
#include <vector>

namespace lh {

struct InfoAnswer {
    std::string Label;
    std::string Response;
    LH_JSON_FIELDS(InfoAnswer, Label, Response)
};

struct InfoSection {
    std::string Text;
    std::vector<InfoAnswer> Answers;
    LH_JSON_FIELDS(InfoSection, Text, Answers)
};

} // namespace lh
