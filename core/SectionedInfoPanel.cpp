/*
 * Leads the learner through a node's sections as typed text. NextSection advances SectionIndex and
 * starts TypeText, which ends by calling ShowAnswers; that offers the answer buttons or, without
 * answers, moves straight on. A click reaches OnAnswer, which types the response and continues
 * with NextSection until the sections run out and Closed is raised. Node and SectionIndex are the
 * shared position, and running coroutines are stopped before a new one starts.
 */
#include "core/SectionedInfoPanel.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cctype>

namespace lh {

// The setters turn whole milliseconds into the seconds the waits use: 150 becomes 0.15.
IntFieldTable<SectionedInfoPanel> SectionedInfoPanel::IntFields() {
    static constexpr IntField<SectionedInfoPanel> fields[] = {
        {"CharDelay", [](SectionedInfoPanel& p, int32_t ms) { p.CharDelay = static_cast<float>(ms) / 1000.f; }},
        {"EndDelay", [](SectionedInfoPanel& p, int32_t ms) { p.EndDelay = static_cast<float>(ms) / 1000.f; }},
        {"SentenceDelay", [](SectionedInfoPanel& p, int32_t ms) { p.SentenceDelay = static_cast<float>(ms) / 1000.f; }},
        {"CommaDelay", [](SectionedInfoPanel& p, int32_t ms) { p.CommaDelay = static_cast<float>(ms) / 1000.f; }},
    };
    return fields;
}

namespace {

// Lets NextSection bind a reference without copying and treat a missing node as one with no
// sections.
const std::vector<InfoSection>& NoSections() {
    static const std::vector<InfoSection> none;
    return none;
}

// Empty text counts as blank too. The unsigned char matters: isspace is undefined for the negative
// values that UTF-8 bytes can have as plain char.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The title is the name the target asset was authored under.
std::string LabelOf(const InfoPanelNode& node) {
    // A missing target, or one that is not an engine object, gives an empty title.
    auto* object = dynamic_cast<const engine::Object*>(node.Target.get());
    return object ? object->name() : std::string();
}

} // namespace

void SectionedInfoPanel::Open(InfoPanelNode* node) {
    if (GameManager* root = GameManager::Instance.get()) {
        if (HubMenuController* menu = root->Menu.get()) menu->HideAllPanels();
    }
    Node = node;
    if (Root) Root->SetActive(true);
    if (TitleText && node) TitleText->setText(LabelOf(*node));
    // NextSection adds one before it reads a section, so -1 makes it start at 0. The flag has to
    // be cleared first as well, because NextSection may set it before returning.
    SectionIndex = -1;
    closedWhileOpening_ = false;
    NextSection();
    // A node without sections has closed already: Opened after Closed would leave the hub menu hidden.
    if (!closedWhileOpening_) Opened.Raise();
}

void SectionedInfoPanel::NextSection() {
    const std::vector<InfoSection>& sections = Node ? Node->Content : NoSections();
    SectionIndex += 1;
    // With two sections, indexes 0 and 1 are typed and the third call arrives with 2 and closes
    // the panel.
    if (SectionIndex < 0 || static_cast<size_t>(SectionIndex) >= sections.size()) {
        Hide();
        closedWhileOpening_ = true;
        Closed.Raise();
        return;
    }
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::InfoSection);
    if (AnswerArea) AnswerArea->SetActive(false);
    // NextSection can be called while text is still being typed; without the stop two coroutines
    // would write to BodyText at once.
    StopAllCoroutines();
    StartCoroutine(TypeText(sections[static_cast<size_t>(SectionIndex)].Text,
                            engine::Action<>(this, &SectionedInfoPanel::ShowAnswers)));
}

void SectionedInfoPanel::ShowAnswers() {
    // Checked again because this runs at the end of a coroutine, when the node or index may have
    // changed.
    if (!Node || SectionIndex < 0 || static_cast<size_t>(SectionIndex) >= Node->Content.size()) return;
    const auto& answers = Node->Content[static_cast<size_t>(SectionIndex)].Answers;
    if (answers.empty()) {
        NextSection();
        return;
    }
    if (AnswerArea) AnswerArea->SetActive(true);
    // With three buttons and two answers the third button is hidden; answers beyond the number of
    // buttons are not offered.
    for (size_t i = 0; i < AnswerButtons.size(); ++i) {
        engine::Button* button = AnswerButtons[i].get();
        if (!button) continue;
        // The buttons are reused from section to section, so an old listener would otherwise fire
        // along with the new one. The lines below also undo the lock and the green tint left by
        // OnAnswer.
        button->onClick.RemoveAllListeners();
        button->gameObject()->SetActive(i < answers.size());
        button->setInteractable(true);
        if (engine::Graphic* image = button->targetGraphic.get()) image->color = engine::Color(1.f, 1.f, 1.f, 1.f);
        if (i >= answers.size()) continue;
        if (auto* label = button->GetComponentInChildren<engine::TextLabel>(true)) label->setText(answers[i].Label);
        button->onClick.AddListener(engine::Action<>::Bound(this, [this, i] { OnAnswer(i); }));
    }
}

void SectionedInfoPanel::OnAnswer(size_t index) {
    if (!Node || SectionIndex < 0 || static_cast<size_t>(SectionIndex) >= Node->Content.size()) return;
    const auto& answers = Node->Content[static_cast<size_t>(SectionIndex)].Answers;
    if (index >= answers.size()) return;
    if (index < AnswerButtons.size() && AnswerButtons[index]) {
        if (engine::Graphic* image = AnswerButtons[index]->targetGraphic.get())
            image->color = engine::Color(0.f, 1.f, 0.f, 1.f);
    }
    // Locks the whole row so that a second click cannot start another response. The row stays
    // visible, with the choice in green, until NextSection hides it.
    for (auto& button : AnswerButtons) {
        if (button) button->setInteractable(false);
    }
    StopAllCoroutines();
    StartCoroutine(TypeText(answers[index].Response, engine::Action<>(this, &SectionedInfoPanel::NextSection)));
}

void SectionedInfoPanel::Close() {
    // Typing stops first, otherwise its follow-up could bring the answer area back after the panel
    // is hidden.
    StopAllCoroutines();
    Hide();
    Closed.Raise();
}

void SectionedInfoPanel::Hide() {
    if (Root) Root->SetActive(false);
    if (AnswerArea) AnswerArea->SetActive(false);
}

float SectionedInfoPanel::DelayAfter(char32_t c) const {
    if (c == U'.' || c == U'!' || c == U'?') return SentenceDelay;
    if (c == U',') return CommaDelay;
    return CharDelay;
}

// Takes the text by value because the coroutine outlives the caller's reference. With the default
// delays "Hi, yes." takes 6 x 0.02 + 0.15 + 0.3 = 0.57 seconds, plus 1 second of EndDelay.
engine::Coroutine SectionedInfoPanel::TypeText(std::string text, engine::Action<> then) {
    if (BodyText) {
        BodyText->setText(text);
        BodyText->maxVisibleCharacters = 0;
    }
    int visible = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The label counts characters, not bytes: "é" is C3 A9 in UTF-8, where C3 raises the count
        // and A9 is skipped.
        if ((byte & 0xC0) == 0x80) continue; // counted with its lead byte
        ++visible;
        if (BodyText) BodyText->maxVisibleCharacters = visible;
        co_await engine::WaitForSecondsRealtime{DelayAfter(static_cast<char32_t>(byte))};
    }
    if (!IsBlank(text)) co_await engine::WaitForSecondsRealtime{EndDelay};
    // Has to stay the last step, as the follow-up may stop this coroutine and start the next one.
    if (then) then();
}

} // namespace lh
