// The small hub interface pieces: link ids resolved and opened, a link click reaching only its own
// handler, the press relay of a locked button, the message and exit buttons, fixed scroll handles.
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/GameSignals.h"
#include "core/SceneTransitionHub.h"
#include "lessons/DebugLogButton.h"
#include "lessons/ExitContentButton.h"
#include "lessons/FixedHandleScrollRect.h"
#include "lessons/LinkOpener.h"
#include "lessons/MessageButton.h"
#include "lessons/ObjectInfoPanel.h"
#include "lessons/PressRelay.h"
#include "platform/runtime/Application.h"
#include "platform/text/StringUtil.h"
#include "platform/ui/Scrollbar.h"
#include "tests/platform/ui/PointerFixture.h"

#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;

// Every test starts with fresh application state and signals, and addresses that would leave the
// program are collected in `opened` instead. The URL handler goes in after the application reset,
// so that reset cannot drop it.
class HubPieces : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        engine::Application::ResetForTests();
        engine::Application::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
        GameSignals::ResetSignals();
    }
    std::vector<std::string> opened;
};

TEST_F(HubPieces, AbsoluteLinkIdsOpenAsTheyAreOthersUnderTheWebBaseAddress) {
    AppSettings::WebBaseUrl = "https://learn.example";
    struct Case {
        const char* id;
        const char* url;
    } cases[] = {{"https://other.example/a?b=1", "https://other.example/a?b=1"},
                 {"http://plain.example/", "http://plain.example/"},
                 {"help/faq.html", "https://learn.example/help/faq.html"},
                 {"httpish", "https://learn.example/httpish"}};
    // The two numbers are the link's first character and length. They play no part in the result,
    // which comes from the id and the base address alone.
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::ResolveUrl({c.id, 0, 1}), c.url) << c.id;
}

TEST_F(HubPieces, AClickOpensOnlyTheLinkOfItsOwnHandler) {
    AppSettings::WebBaseUrl = "https://learn.example";
    engine::Canvas* canvas = MakeCanvas("Canvas");
    // A 300 by 100 box centred on (960, 540) has its left edge at 960 - 150 = 810 and its top at
    // 540 + 50 = 590, with y growing upwards.
    GameObject* go = MakeImage("Text", canvas, {300, 100}); // top left at (810, 590), 10 px a character
    auto* label = go->AddComponent<engine::TextLabel>();
    label->fontSize = 20.f;
    label->setText("See the guide or the news.");
    // First character and length of each link in the text: "See the " takes characters 0 to 7, so
    // "guide" starts at 8 with 5 letters, and "news" starts at 21 with 4.
    label->linkInfo = {{"guide.html", 8, 5}, {"https://news.example", 21, 4}};
    auto* opener = go->AddComponent<LinkOpener>();
    opener->LinkIndex = 1;

    engine::PointerEventData click(eventSystem);
    // At 10 px a character, x = 815 falls on character 0, 895 on (895 - 810) / 10 = 8.5, so
    // character 8, and 1035 on character 22. y = 580 is 10 px below the top edge, inside the first
    // line of 20 px text.
    for (float x : {815.f, 895.f, 1035.f}) { // "S", "guide", "news"
        click.position = {x, 580.f};
        opener->OnPointerClick(click);
    }
    // A single entry after three clicks shows that plain text and the other link, index 0, were
    // both ignored. That second click did hit a link, so hitting a link is not enough: its index
    // has to equal LinkIndex.
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.example"});
    EXPECT_TRUE(log.Contains(engine::StringUtil::Format(LinkOpener::LinkLogFormat, "https://news.example")));

    opener->LinkIndex = 5; // no such link: said, nothing opened
    // Called directly, without a pointer position, so the index check is tested apart from the hit
    // test. The label has links 0 and 1, and index 5 must end in the warning rather than a read
    // past the list.
    opener->OnLinkClicked();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, engine::StringUtil::Format(LinkOpener::MissingLinkLog, 5)));
}

// The lock is looked at separately for each event, so the two reports come from different presses:
// down while unlocked reports "pressed", up and down while locked report nothing, and the last up,
// after unlocking, reports "released". A user of the relay therefore can't count on each "pressed"
// being followed by the release of the same press.
TEST_F(HubPieces, APressRelayReportsNothingWhileItsButtonIsLocked) {
    auto* go = GameObject::Create("Hold");
    auto* button = go->AddComponent<engine::Button>();
    auto* relay = go->AddComponent<PressRelay>();
    std::vector<std::string> seen;
    relay->Pressed = [&seen] { seen.push_back("pressed"); };
    relay->Released = [&seen] { seen.push_back("released"); };
    engine::PointerEventData data;
    relay->OnPointerDown(data);
    button->setInteractable(false); // locked while held: the release is not reported
    relay->OnPointerUp(data);
    relay->OnPointerDown(data);
    button->setInteractable(true);
    relay->OnPointerUp(data);
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(HubPieces, TheMessageButtonRaisesItsOpenedItemMessageAndTheDebugButtonLogs) {
    std::vector<std::string> messages;
    GameSignals::Message->AddListener([&messages](std::string m) { messages.push_back(m); });
    auto* go = GameObject::Create("Message");
    auto* message = go->AddComponent<MessageButton>();
    message->Button = go->AddComponent<engine::Button>();
    message->Key = "lamp";
    // Button and Key are set before this frame, so both are in place when the component starts and
    // ties itself to the button.
    Step();
    message->Button->Press();
    EXPECT_EQ(messages, std::vector<std::string>{std::string(ObjectInfoPanel::OpenedItemPrefix) + "lamp"});

    GameObject::Create("Debug")->AddComponent<DebugLogButton>()->LogMessage();
    EXPECT_TRUE(log.Contains(DebugLogButton::DebugLogText));
}

TEST_F(HubPieces, TheExitButtonLeavesTheContentScene) {
    auto* exit = GameObject::Create("Exit")->AddComponent<ExitContentButton>();
    // The button is pressed without a frame in between, and the error text belongs to the service,
    // which shows that the press got through to it.
    exit->Press();
    // No content scene is open here: the leave says so.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, AddressablesService::NoContentSceneLog));
}

TEST_F(HubPieces, AFixedHandleScrollViewKeepsBothHandlesAtAFifth) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    GameObject* viewport = MakeImage("Viewport", canvas, {100, 100});
    // Content ten times as high as the viewport and just as wide would give proportional handles
    // of 0.1 and 1. Neither is a fifth, so the checks below can't pass by chance.
    GameObject* content = MakeImage("Content", viewport, {100, 1000});
    auto* view = viewport->AddComponent<FixedHandleScrollRect>();
    view->content = static_cast<engine::RectTransform*>(content->transform());
    auto* vertical = GameObject::CreateUI("V", canvas->transform())->AddComponent<engine::Scrollbar>();
    auto* horizontal = GameObject::CreateUI("H", canvas->transform())->AddComponent<engine::Scrollbar>();
    view->setVerticalScrollbar(vertical);
    view->setHorizontalScrollbar(horizontal);
    view->Rebuild();
    EXPECT_EQ(vertical->size(), FixedHandleScrollRect::HandleSize);
    EXPECT_EQ(horizontal->size(), FixedHandleScrollRect::HandleSize);
    // Scrolling and running a frame make the view refresh its scrollbars, which is when a
    // proportional size could overwrite the fixed one. Checking after Rebuild alone would miss
    // that.
    view->setVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_EQ(vertical->size(), FixedHandleScrollRect::HandleSize);
    EXPECT_EQ(horizontal->size(), FixedHandleScrollRect::HandleSize);
}

} // namespace
} // namespace lh::test
