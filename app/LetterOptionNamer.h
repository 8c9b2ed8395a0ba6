// Names a letter button after the letter it offers, so a script clicks "letter-a" whichever of the
// three buttons the shuffle gave the letter to.
#pragma once

#include "lessons/LetterQuizActivity.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"

#include <string>
#include <string_view>

namespace lh::app {

class LetterOptionNamer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view Prefix = "letter-";

    // The quiz sets the letters up when it shows a question, after this wakes: renamed every frame.
    void Update() override {
        auto* option = GetComponent<LetterOption>();
        if (!option || !option->Button || option->Key.empty()) return;
        std::string name = std::string(Prefix) + option->Key;
        if (option->Button->gameObject()->name() != name) option->Button->gameObject()->setName(std::move(name));
    }
};

} // namespace lh::app
