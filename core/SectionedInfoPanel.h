// The hub panel an info step opens: types the node's sections one after another, offers each
// section's answers, and reports when the learner has read it through (Closed).
#pragma once

#include "core/IntFieldTable.h"
#include "lessons/LessonNode.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lh {

class SectionedInfoPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::GameObject> AnswerArea;
    engine::Ref<engine::TextLabel> TitleText;
    engine::Ref<engine::TextLabel> BodyText;
    std::vector<engine::Ref<engine::Button>> AnswerButtons;
    float CharDelay = 0.02f;
    float EndDelay = 1.0f;
    float SentenceDelay = 0.3f;
    float CommaDelay = 0.15f;
    engine::Ref<InfoPanelNode> Node;
    engine::Event<> Opened;
    engine::Event<> Closed;
    int32_t SectionIndex = -1;

    // The four delays, in whole milliseconds: what the tester's preset sets.
    static IntFieldTable<SectionedInfoPanel> IntFields();

    void Open(InfoPanelNode* node);
    void NextSection();
    void ShowAnswers();
    void Close();
    // Types `text` into BodyText (real-time waits), then runs `then`.
    engine::Coroutine TypeText(std::string text, engine::Action<> then);

    // The delay after one typed character.
    float DelayAfter(char32_t c) const;

private:
    void OnAnswer(size_t index);
    void Hide();

    bool closedWhileOpening_ = false;
};

} // namespace lh
