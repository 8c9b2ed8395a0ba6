// Input fields: typing from the frame's input text, backspace, value-changed from code, focus a
// frame later, submit, limits and masking.
#include "platform/input/InputDevice.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::InputDevice;
using engine::InputField;
using engine::KeyCode;

// Feeds simulated keyboard input to two fields, steps frames and checks text, focus and the log of
// callbacks. Each field made by MakeField writes its changes, end of edit and submit to the shared
// EventLog under its own name, so one joined string shows the order across fields. Activation is a
// request that takes effect in a later step, which is why tests go through Focus or step before
// they type.
class InputFields : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputDevice::Reset();
        es = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        login = MakeField("Login");
        password = MakeField("Password");
    }
    // The listeners capture the name by value because they run long after this call has returned.
    InputField* MakeField(const std::string& name) {
        InputField* f = GameObject::CreateUI(name)->AddComponent<InputField>();
        f->onValueChanged.AddListener([name](std::string v) { EventLog::Add(name + "=" + v); });
        f->onEndEdit.AddListener([name](std::string v) { EventLog::Add(name + " end " + v); });
        f->onSubmit.AddListener([name](std::string v) { EventLog::Add(name + " submit " + v); });
        return f;
    }
    // ASSERT_TRUE leaves just this helper when it fails; the calling test goes on.
    void Focus(InputField* f) {
        f->ActivateInputField();
        Step();
        ASSERT_TRUE(f->isFocused());
    }
    engine::EventSystem* es = nullptr;
    InputField* login = nullptr;
    InputField* password = nullptr;
};

TEST_F(InputFields, TypedTextGoesIntoTheFocusedFieldAndBackspaceDeletes) {
    InputDevice::TypeText("ig"); // before any focus: lost
    Step();
    login->ActivateInputField();
    EXPECT_FALSE(login->isFocused()); // a frame later
    Step();
    EXPECT_TRUE(login->isFocused());
    EXPECT_EQ(es->currentSelectedGameObject(), login->gameObject());

    // The second character takes two bytes in UTF-8, yet it is logged as one change and a single
    // backspace removes it whole.
    InputDevice::TypeText("añ");
    Step();
    // A backspace inside the typed text deletes like the key does: the x appears in one
    // notification and is gone in the next.
    InputDevice::TypeText("x\b");
    Step();
    InputDevice::TapKey(KeyCode::Backspace);
    Step();
    EXPECT_EQ(login->text(), "a");
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(EventLog::Joined(), "Login=a Login=añ Login=añx Login=añ Login=a");
}

TEST_F(InputFields, TextSetFromCodeNotifiesUnlessToldNot) {
    login->setText("from code");
    login->setText("from code");
    login->SetTextWithoutNotify("quiet");
    EXPECT_EQ(login->text(), "quiet");
    // One entry for three calls: the second setText brings no change and the last is silent.
    EXPECT_EQ(EventLog::Joined(), "Login=from code");
}

TEST_F(InputFields, FocusMovesAFrameLaterAndTheOldFieldEndsItsEdit) {
    Focus(login);
    InputDevice::TypeText("me");
    Step();
    password->ActivateInputField();
    // Until the next step the old field keeps the focus, so there is no moment without a focused
    // field here.
    EXPECT_TRUE(login->isFocused());
    EXPECT_FALSE(password->isFocused());
    Step();
    EXPECT_FALSE(login->isFocused());
    EXPECT_TRUE(password->isFocused());
    EXPECT_EQ(es->currentSelectedGameObject(), password->gameObject());
    InputDevice::TypeText("pw");
    // The second step shows that typed text is used up by one frame: the field holds pw once, not
    // twice.
    Step(2);
    EXPECT_EQ(login->text(), "me");
    EXPECT_EQ(password->text(), "pw");
    EXPECT_EQ(EventLog::Joined(), "Login=m Login=me Login end me Password=p Password=pw");
}

TEST_F(InputFields, ReturnSubmitsAndEndsTheEdit) {
    Focus(login);
    InputDevice::TypeText("ab");
    Step();
    InputDevice::TapKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(login->isFocused());
    // Submit is reported before the end of the edit, both with the final text.
    EXPECT_EQ(EventLog::Joined(), "Login=a Login=ab Login submit ab Login end ab");
}

TEST_F(InputFields, NothingIsTypedWithoutAnEnabledEventSystemOrWhenNotInteractable) {
    Focus(login);
    es->setEnabled(false);
    // Text typed while the event system is off is dropped, not kept for later: the field is still
    // empty at the end.
    InputDevice::TypeText("a");
    Step();
    es->setEnabled(true);
    login->setInteractable(false); // also drops the selection and so the focus
    EXPECT_FALSE(login->isFocused());
    InputDevice::TypeText("b");
    Step();
    // Asking for focus does not help a field that is not interactable, even after a full frame.
    login->ActivateInputField();
    Step();
    EXPECT_FALSE(login->isFocused());
    EXPECT_EQ(login->text(), "");
}

TEST_F(InputFields, LimitsContentTypesAndMasking) {
    auto* label = GameObject::CreateUI("Label")->AddComponent<engine::TextLabel>();
    password->textComponent = label;
    password->contentType = InputField::ContentType::Password;
    password->characterLimit = 4;
    Focus(password);
    // The literal is split because a hex escape takes in every hex digit after it, and b and c are
    // hex digits. Against the limit of 4 the units are 1 + 2 + 1 for a, the emoji and b, so c is
    // dropped.
    InputDevice::TypeText("a\xF0\x9F\x98\x80"
                          "bc"); // an emoji counts two units
    Step();
    EXPECT_EQ(password->text(), "a\xF0\x9F\x98\x80"
                                "b");
    // The mask has one star per character, not per unit, so the emoji counts once and three stars
    // show.
    EXPECT_EQ(password->displayText(), "***");
    EXPECT_EQ(label->text(), "***");
    // The limit also cuts text set from code.
    password->setText("123456");
    EXPECT_EQ(password->text(), "1234");

    InputField* pin = MakeField("Pin");
    pin->contentType = InputField::ContentType::IntegerNumber;
    Focus(pin);
    InputDevice::TypeText("-1a-2");
    Step();
    // A minus is taken only at the start, so the letter and the second minus fall out.
    EXPECT_EQ(pin->text(), "-12");
}

} // namespace
} // namespace lh::test
