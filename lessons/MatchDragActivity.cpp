// The drag-matching activity and its words and cards.
#include "lessons/MatchDragActivity.h"

#include "exercises/CollectionExtensions.h"
#include "platform/render/Shader.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace lh {

namespace {
constexpr float ShakeSeconds = 1.5f;
constexpr float ShakeStrength = 0.5f;
} // namespace

int RevealCard::PropertyId() {
    static const int id = engine::Shader::PropertyToID(RevealPropertyName);
    return id;
}

// The key must equal the text of the word that belongs here, since OnDropped compares the two.
void RevealCard::Setup(std::string label, std::string key) {
    if (engine::TextLabel* text = Label.get()) text->setText(std::move(label));
    Key = std::move(key);
    if (engine::Graphic* graphic = Graphic.get()) {
        if (graphic->material) graphic->material->SetFloat(PropertyId(), 0.f);
        // The material used for drawing can be another object than the graphic's own, so it is
        // reset as well.
        if (engine::Material* rendering = graphic->materialForRendering()) rendering->SetFloat(PropertyId(), 0.f);
    }
    Done = false;
}

void RevealCard::SetAmount(float amount) {
    engine::Graphic* graphic = Graphic.get();
    if (graphic && graphic->material) graphic->material->SetFloat(PropertyId(), amount);
}

// Done is set before the tween starts, so the card stops shaking on hover and taking drops at
// once, not after RevealSeconds.
void RevealCard::Reveal() {
    Done = true;
    engine::DOVirtual::Float(0.f, RevealedAmount, RevealSeconds, engine::Action<float>(this, &RevealCard::SetAmount))
        .SetTarget(this);
}

// Hovering raises this again with each drag event; the flag keeps the shakes from piling up.
void RevealCard::Shake() {
    if (Shaking) return;
    Shaking = true;
    // The card may be gone when the shake ends, so the callback goes through a reference it can
    // test.
    engine::Ref<RevealCard> kept(this);
    engine::DOShakeScale(ShakeTransform.get(), ShakeSeconds, ShakeStrength, 10, 90.f, true)
        .OnComplete(engine::Action<>::Bound(this, [kept] {
            if (RevealCard* card = kept.get()) card->Shaking = false;
        }));
}

namespace {
// Takes the first hovered card that is not done. A drop over solved cards alone gives null and so
// counts neither as right nor as wrong.
RevealCard* FirstOpenCard(const engine::PointerEventData& eventData) {
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        RevealCard* card = go->GetComponent<RevealCard>();
        if (card && !card->Done) return card;
    }
    return nullptr;
}
} // namespace

void DragWord::Awake() { StartPosition = transform()->position(); }

void DragWord::OnBeginDrag(engine::PointerEventData&) {
    if (engine::GameObject* highlight = Highlight.get()) highlight->SetActive(true);
    // The dragged word lies under the pointer; without this it would catch the raycasts meant for
    // the card beneath it.
    if (engine::CanvasGroup* group = CanvasGroup.get()) group->blocksRaycasts = false;
}

// Projects the pointer onto the canvas plane. When there is no canvas or the projection fails, the
// word stays where it is, but hovered cards are still reported.
void DragWord::OnDrag(engine::PointerEventData& eventData) {
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const auto* plane = canvas ? dynamic_cast<const engine::RectTransform*>(canvas->transform()) : nullptr;
    engine::Vector3 world;
    if (plane && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, eventData.position,
                                                                                  eventData.pressEventCamera(), world))
        transform()->setPosition(world);
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        if (RevealCard* card = go->GetComponent<RevealCard>()) TargetHovered.Raise(card);
    }
}

void DragWord::OnEndDrag(engine::PointerEventData& eventData) {
    // The drop is reported before the word moves back. A right word has been hidden by OnDropped
    // by then, and a wrong one visibly returns to its start.
    if (RevealCard* card = FirstOpenCard(eventData)) Dropped.Raise(this, card);
    if (engine::GameObject* highlight = Highlight.get()) highlight->SetActive(false);
    transform()->setPosition(StartPosition);
    if (engine::CanvasGroup* group = CanvasGroup.get()) group->blocksRaycasts = true;
}

MatchDragActivity::MatchDragActivity() {
    for (const auto& [first, second] : DragPairs) SourcePairs.emplace_back(first, second);
}

// Subscribes here and not in Begin, because a second Begin would add the handlers again and count
// one drop twice.
void MatchDragActivity::Start() {
    for (const auto& entry : Words) {
        DragWord* word = entry.get();
        if (!word) continue;
        word->TargetHovered.Add(engine::Action<RevealCard*>(this, &MatchDragActivity::OnTargetHovered));
        word->Dropped.Add(engine::Action<DragWord*, RevealCard*>(this, &MatchDragActivity::OnDropped));
    }
    if (engine::Transform* mark = WrongMark.get()) mark->gameObject()->SetActive(false);
}

// Deals a fresh round from SourcePairs. Word i and card i share one shuffled pair: if ("moon",
// "night") comes first, word 0 reads "night" and card 0 shows "moon" with the key "night".
void MatchDragActivity::Begin() {
    CorrectCount = 0;
    Pairs = SourcePairs;
    CollectionExtensions::Shuffle(Pairs);
    for (size_t i = 0; i < Words.size() && i < Pairs.size(); ++i) {
        DragWord* word = Words[i].get();
        if (!word) continue;
        if (engine::TextLabel* label = word->Label.get()) label->setText(Pairs[i].second);
        // Undoes the last round: OnDropped hides matched words and LockAnswers disables the words.
        word->gameObject()->SetActive(true);
        word->setEnabled(true);
        if (engine::GameObject* highlight = word->Highlight.get()) highlight->SetActive(false);
    }
    for (size_t i = 0; i < Cards.size() && i < Pairs.size(); ++i)
        if (RevealCard* card = Cards[i].get()) card->Setup(Pairs[i].first, Pairs[i].second);
}

// A disabled word receives no drag events.
void MatchDragActivity::LockAnswers() {
    for (const auto& word : Words)
        if (DragWord* w = word.get()) w->setEnabled(false);
}

void MatchDragActivity::OnTargetHovered(RevealCard* card) {
    if (card && !card->Done) card->Shake();
}

// Dropping "hot" on the "sun" card matches its key "hot"; "cold" there raises a wrong answer,
// shows the mark at the card and leaves the count alone.
void MatchDragActivity::OnDropped(DragWord* word, RevealCard* card) {
    if (!word || !card) return;
    const engine::TextLabel* label = word->Label.get();
    if (!label || label->text() != card->Key) {
        Answered.Raise(false);
        StartCoroutine(ShowMarkFor(WrongMark, card->transform()->position(), WrongMarkSeconds));
        return;
    }
    card->Reveal();
    word->gameObject()->SetActive(false);
    Answered.Raise(true);
    ++CorrectCount;
    // With four words the fourth right drop starts the finish. This needs each entry of Words to
    // be present and to have a matching card, or the count stays short.
    if (CorrectCount == static_cast<int32_t>(Words.size())) StartCoroutine(FinishAfter(FinishDelay));
}

} // namespace lh
