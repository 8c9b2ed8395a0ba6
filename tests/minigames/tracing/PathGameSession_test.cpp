// The custom-text holder and its menu field: one session, the field's set, and confirmed texts.
#include "minigames/tracing/CustomTextField.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameSession.h"
#include "platform/ui/InputField.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::CustomTextField;
using lh::LevelSet;
using lh::PathGameSession;

// Checks how PathGameSession and CustomTextField share one text. The session holds it and is
// reached through the static Instance, while the field shows it on start and writes confirmed
// edits back. The field also switches LevelSet to the custom-text set, with or without a session.
class Session : public lh::test::TracingTest {
protected:
    // The object stays inactive until inputField is assigned, so the field already has its input
    // when SetActive(true) wakes it.
    CustomTextField* MakeField() {
        auto* go = GameObject::CreateUI("TextField");
        go->SetActive(false);
        input = go->AddComponent<engine::InputField>();
        auto* field = go->AddComponent<CustomTextField>();
        field->inputField = input;
        go->SetActive(true);
        return field;
    }
    engine::InputField* input = nullptr;
};

TEST_F(Session, ASecondSessionDestroysItsObject) {
    auto* first = GameObject::Create("Session")->AddComponent<PathGameSession>();
    // A Ref, unlike a raw pointer, tests false once its object is destroyed, which the check after
    // Step relies on.
    engine::Ref<GameObject> second = GameObject::Create("Session2");
    second->AddComponent<PathGameSession>();
    Step();
    EXPECT_EQ(PathGameSession::Instance.get(), first);
    EXPECT_FALSE(second);
    first->DestroySelf();
    Step();
    EXPECT_FALSE(PathGameSession::Instance);
}

TEST_F(Session, TheFieldShowsTheTextAndKeepsItWhenEmptied) {
    auto* session = GameObject::Create("Session")->AddComponent<PathGameSession>();
    session->Text = "CAT";
    MakeField();
    Step();
    EXPECT_EQ(LevelSet::CurrentSetName, LevelSet::CustomTextSetName);
    EXPECT_EQ(input->text(), "CAT");
    input->setText("DOG");
    // setText alone is not a confirmation, so the test raises onEndEdit itself.
    input->onEndEdit.Invoke(input->text());
    EXPECT_EQ(session->Text, "DOG");
    // Confirming an empty text must leave "DOG" in the session.
    input->setText("");
    input->onEndEdit.Invoke(input->text());
    EXPECT_EQ(session->Text, "DOG");
}

TEST_F(Session, WithoutASessionTheFieldStoresNothing) {
    MakeField();
    Step();
    input->setText("DOG");
    input->onEndEdit.Invoke(input->text());
    EXPECT_FALSE(PathGameSession::Instance);
    EXPECT_EQ(LevelSet::CurrentSetName, LevelSet::CustomTextSetName);
}

} // namespace
