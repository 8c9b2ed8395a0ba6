// The clone of a live object: an independent copy whose references point into it.
#include "platform/object/Clone.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILineRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

// Awake logs value, so the event log shows whether the fields were copied before the component
// woke. The three references cover the cases a clone meets: an object inside the copied tree, a
// component inside it, and an object outside it.
struct Holder : MonoBehaviour {
    int value = 0;
    Ref<GameObject> child;
    Ref<Holder> peer;
    Ref<GameObject> outside;
    void Awake() override { EventLog::Add(gameObject()->name() + ".Awake value=" + std::to_string(value)); }
    void OnEnable() override { EventLog::Add(gameObject()->name() + ".OnEnable"); }
    // Makes the empty counterpart on the copy; CopyFieldsTo fills it in. The two must agree on the
    // type, since CopyFieldsTo casts to Holder without a check.
    Component* AddCloneTo(GameObject& copy) const override { return copy.AddComponent<Holder>(); }
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override {
        auto& h = static_cast<Holder&>(copy);
        h.value = value;
        // A reference must go through the map, because plain assignment would leave the copy
        // pointing into its template. Map gives the counterpart for a target inside the copied
        // tree and hands back any other target unchanged, as with outside.
        h.child = map.Map(child);
        h.peer = map.Map(peer);
        h.outside = map.Map(outside);
    }
};

// A type that never says how to copy itself.
struct Opaque : MonoBehaviour {
    // Opaque overrides neither AddCloneTo nor CopyFieldsTo, which is what makes Instantiate refuse
    // it. The logged Awake would give away a half-made copy that woke.
    void Awake() override { EventLog::Add("Opaque.Awake"); }
};

class Clones : public lh::test::EngineTest {};

TEST_F(Clones, ACopyOfATemplateIsIndependentAndPointsIntoItself) {
    auto* parent = GameObject::CreateUI("Board");
    auto* other = GameObject::Create("Other");
    auto* before = GameObject::CreateUI("Before", parent->transform());
    auto* line = GameObject::CreateUI("Line", parent->transform());
    GameObject::CreateUI("After", parent->transform());
    auto* cap = GameObject::CreateUI("Cap", line->transform());
    // A value other than the default, so that the check on the copied cap shows the rect's own
    // fields were carried over too.
    static_cast<RectTransform*>(cap->transform())->setAnchoredPosition({5, 6});
    auto* capHolder = cap->AddComponent<Holder>();
    auto* graphic = line->AddComponent<UILineRenderer>();
    graphic->Points = {{1, 2}, {3, 4}};
    graphic->color = Color(1, 0, 0, 1);
    auto* holder = line->AddComponent<Holder>();
    holder->value = 7;
    holder->child = cap;
    holder->peer = capHolder;
    holder->outside = other;
    (void)before;
    // The template is active, so its holders woke as they were added and logged value=0. Clearing
    // leaves only what the clone itself logs.
    EventLog::Clear();

    GameObject* copy = Instantiate(line, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Line(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // Woken before returning, fields in place, the copy's own child first as in a prefab instance.
    EXPECT_EQ(EventLog::Joined(" | "),
              "Line(Clone).Awake value=7 | Line(Clone).OnEnable | Cap.Awake value=0 | Cap.OnEnable");

    auto* copyHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyCap = copy->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copyCap, cap);
    EXPECT_EQ(copyHolder->child.get(), copyCap);
    EXPECT_EQ(copyHolder->peer.get(), copyCap->GetComponent<Holder>());
    EXPECT_EQ(copyHolder->outside.get(), other) << "references outside the copy stay as they were";
    EXPECT_EQ(static_cast<RectTransform*>(copyCap->transform())->anchoredPosition(), Vector2(5, 6));

    auto* copyLine = copy->GetComponent<UILineRenderer>();
    ASSERT_NE(copyLine, nullptr);
    EXPECT_EQ(copyLine->Points.size(), 2u);
    EXPECT_EQ(copyLine->color, Color(1, 0, 0, 1));
    // Writes into the copy's list and then reads the template's first point, which must still be
    // (1, 2). Equal contents alone would not show that the two lists are separate.
    copyLine->Points[0] = {9, 9};
    EXPECT_EQ(graphic->Points[0], Vector2(1, 2)) << "the copy shares nothing with its template";

    // Destroying the copy must stop at the copy: the template, its cap and the reference between
    // them are checked afterwards.
    Object::DestroyImmediate(copy);
    EXPECT_TRUE(line->IsAlive());
    EXPECT_TRUE(cap->IsAlive());
    EXPECT_EQ(holder->child.get(), cap);
}

TEST_F(Clones, AnInactiveTemplateGivesAnInactiveCopyThatWakesOnActivation) {
    auto* line = GameObject::CreateUI("Line");
    line->AddComponent<Holder>()->value = 3;
    // The template has already woken with value=0 by now. The copy has not, so its own Awake is
    // still due and runs at its first activation, with the copied 3.
    line->SetActive(false);
    EventLog::Clear();
    GameObject* copy = Instantiate(line);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "");
    copy->SetActive(true);
    EXPECT_EQ(EventLog::Joined(" | "), "Line(Clone).Awake value=3 | Line(Clone).OnEnable");
}

TEST_F(Clones, AComponentWithoutCopySupportLogsAndMakesNoClone) {
    auto* parent = GameObject::Create("Board");
    auto* line = GameObject::CreateUI("Line", parent->transform());
    line->AddComponent<Holder>();
    auto* cap = GameObject::CreateUI("Cap", line->transform());
    cap->AddComponent<Image>();
    // The component that cannot be copied sits on the child, beside one from the library and below
    // a root that can be copied. One such component anywhere in the tree is enough to refuse the
    // whole clone.
    cap->AddComponent<Opaque>();
    EventLog::Clear();

    EXPECT_EQ(Instantiate(line, parent->transform()), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, CloneLog::NotCopyableLog));
    // The one child left is the original Line.
    EXPECT_EQ(parent->transform()->childCount(), 1) << "nothing of a half copy stays";
    EXPECT_EQ(EventLog::Joined(), "") << "nothing of it woke";
    EXPECT_EQ(GameObject::Find("Line(Clone)"), nullptr);
}

TEST_F(Clones, ACopyMadeUnderItsOwnOriginalCopiesTheSubtreeAsItWas) {
    auto* band = GameObject::CreateUI("Band");
    GameObject::CreateUI("Cap", band->transform());
    // The new parent is the object being copied, so the copy becomes one of the original's
    // children. Band ends with two, Cap and the copy, while the copy has Cap alone; walking the
    // live child list during the copy could have met the copy itself.
    GameObject* copy = Instantiate(band, band->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(band->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->childCount(), 1) << "its cap, not itself";
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "Cap");
}

} // namespace
