// The web client against the scripted loopback server: each request kind on the wire, the order of
// callbacks and hooks, failure paths, and the account key in addresses and in the log.
#include "core/AppSettings.h"
#include "core/JsonBody.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "core/WebApiClient.h"
#include "server/ServiceRoutes.h"
#include "tests/core/CoreTest.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lh::WebApiClient;
using lh::test::Reply;
using lh::test::TestHttpServer;

// Runs the web client against a local HTTP server and checks both what goes over the wire and what
// comes back. The WebClient fixture writes the client's three hooks and the callbacks of Send into
// one list, seen, each with its own prefix, so a single comparison covers order and content. Send
// maps a Kind to the matching client method, which lets the table suites run one test body over
// different request kinds. Tests issue a request, step frames until seen is long enough, and then
// compare. The closing tests compare path constants and JSON records without sending anything.
enum class Kind { Delete, Download, PostJson, UpdateJson };

// Records every callback and hook of one client in order.
class WebClient : public lh::test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        client = WebApiClient::Create();
        // The hooks are set before any request is made, so the list records a request from its
        // very start.
        client->RequestStarted = [this] { seen.push_back("started"); };
        client->RequestFailed = [this](const std::string& t) { seen.push_back("failed:" + t); };
        client->ResponseReceived = [this](const std::string& t) { seen.push_back("received:" + t); };
    }

    // Only the two JSON kinds use the body; Delete and Download ignore it, which is why the
    // failure suite can pass the same body for each kind.
    void Send(Kind kind, const std::string& url, const std::string& body = {}) {
        WebApiClient::TextCallback onText = [this](const std::string& t) { seen.push_back("text:" + t); };
        WebApiClient::BytesCallback onBytes = [this](const std::vector<uint8_t>& b) {
            seen.push_back("bytes:" + std::string(b.begin(), b.end()));
        };
        // The request's own failure callback; never run on a success.
        WebApiClient::FailureCallback onFailed = [this](const std::string& t) { seen.push_back("onFailed:" + t); };
        switch (kind) {
        case Kind::Delete: client->Delete(url, onText, onBytes, onFailed); break;
        case Kind::Download: client->Download(url, onText, onBytes, onFailed); break;
        case Kind::PostJson: client->PostJson(url, lh::JsonBody::ToUtf8Bytes(body), onText, onBytes, onFailed); break;
        case Kind::UpdateJson:
            client->UpdateJson(url, lh::JsonBody::ToUtf8Bytes(body), onText, onBytes, onFailed);
            break;
        }
    }

    // Steps until the list has enough entries and the last one is not a start. The default of 2
    // stands for the start plus one outcome. The size is tested first, so back() is not reached on
    // an empty list as long as entries is at least 1.
    bool WaitForOutcome(size_t entries = 2) {
        return StepWhileWaiting([&] { return seen.size() >= entries && seen.back().rfind("started", 0) != 0; });
    }

    // Declared before the client, so it is destroyed after it: the server is still there while the
    // client goes away.
    TestHttpServer srv;
    std::shared_ptr<WebApiClient> client;
    std::vector<std::string> seen;
};

struct KindCase {
    const char* name;
    Kind kind;
    const char* method;
    std::string body;
};
// googletest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class EachKind : public WebClient, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EachKind, SendsItsMethodHeadersAndBodyAndCallsBackInOrder) {
    const KindCase& c = GetParam();
    // The reply is registered for the expected method only, so a request sent with another method
    // would not get this answer.
    srv.On(c.method, "/api/v1/thing", Reply(200, "answer"));
    Send(c.kind, srv.Url("/api/v1/thing"), c.body);
    // The start hook runs when the request is issued, before any frame.
    ASSERT_EQ(seen, std::vector<std::string>{"started"});

    // Four entries are the start hook, the text callback, the bytes callback and the received
    // hook.
    ASSERT_TRUE(StepWhileWaiting([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "text:answer", "bytes:answer", "received:answer"}));

    auto requests = srv.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    // Counted as well as read, because reading one value would not reveal that the header was sent
    // twice.
    EXPECT_EQ(r.HeaderCount("Content-Type"), 1u);
    EXPECT_EQ(r.body, c.body);
}

// The info lambda turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores. The UpdateJson body contains a two-byte UTF-8 character, which
// shows that the bytes reach the server unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EachKind,
    ::testing::Values(KindCase{"Delete", Kind::Delete, "DELETE", ""}, KindCase{"Download", Kind::Download, "GET", ""},
                      KindCase{"PostJson", Kind::PostJson, "POST", R"({"Login":"ann","Password":"p w"})"},
                      KindCase{"UpdateJson", Kind::UpdateJson, "PUT", "{\"Name\":\"Zo\xC3\xAB\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no callbacks passed, only the hooks add entries, so the start and the received text make up
// the whole list.
TEST_F(WebClient, WithoutCallbacksStillRunsAndReportsTheResponse) {
    srv.On("PUT", "/status", Reply(200, R"({"Saved":true})"));
    client->UpdateJson(srv.Url("/status"), lh::JsonBody::ToUtf8Bytes("{}"));
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(seen, (std::vector<std::string>{"started", R"(received:{"Saved":true})"}));
}

struct FailCase {
    const char* name;
    Kind kind;
    // A factory instead of a finished reply. The refused cases leave it null, which is fine
    // because the test calls it only when refused is false.
    std::function<Reply()> reply;
    bool refused; // nothing listens at all
    std::string failureText;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class Failures : public WebClient, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Failures, ReachRequestFailedThenTheRequestsFailureCallbackWithTheirText) {
    const FailCase& c = GetParam();
    std::string url;
    if (c.refused) {
        // The port comes from a helper that picks one nobody listens on, so the connection is
        // refused and the scripted server is not involved.
        url = "http://127.0.0.1:" + std::to_string(lh::test::UnusedLoopbackPort()) + "/x";
    } else {
        // The wildcard lets one registration answer whichever method the case's kind sends.
        srv.On("*", "/x", c.reply());
        url = srv.Url("/x");
    }
    Send(c.kind, url, "{}");
    ASSERT_TRUE(WaitForOutcome());
    // The wait above can end on the first failure entry. These extra frames let any late or
    // unwanted callback arrive, and the exact comparison below would then catch it.
    StepFor(30ms);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "failed:" + c.failureText, "onFailed:" + c.failureText}));
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
    // An empty text is skipped because every log line would contain it, so the check would prove
    // nothing.
    if (!c.failureText.empty()) { EXPECT_TRUE(log.Contains(engine::LogType::Error, c.failureText)); }
}

// The table shows where the failure text comes from. Download and the JSON kinds pass on the
// server's error body, even an empty one, while Delete reports the engine's status line although a
// body was sent. When the connection itself fails, the text is the engine's for each kind listed.
INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    ::testing::Values(
        FailCase{"PostJsonPassesTheErrorBody", Kind::PostJson,
                 [] { return Reply(401, R"({"Heading":"Sign-in failed","Detail":"No."})"); }, false,
                 R"({"Heading":"Sign-in failed","Detail":"No."})"},
        FailCase{"DownloadPassesTheErrorBody", Kind::Download, [] { return Reply(404, "gone"); }, false, "gone"},
        FailCase{"UpdateJsonWithAnEmptyErrorBody", Kind::UpdateJson, [] { return Reply(500, ""); }, false, ""},
        FailCase{"DeletePassesTheEngineErrorText", Kind::Delete, [] { return Reply(500, "body is not used"); }, false,
                 "HTTP/1.1 500 Internal Server Error"},
        FailCase{"DownloadRefusedConnection", Kind::Download, nullptr, true, "Cannot connect to destination host"},
        FailCase{"PostJsonRefusedConnection", Kind::PostJson, nullptr, true, "Cannot connect to destination host"},
        FailCase{"DeleteRefusedConnection", Kind::Delete, nullptr, true, "Cannot connect to destination host"},
        // Connection errors with no body: the engine's text.
        FailCase{"DownloadBodyCutShort", Kind::Download, [] { return Reply::CutBody("0123456789", 4); }, false,
                 "Failed to receive data"},
        FailCase{"PostJsonClosedBeforeAnswer", Kind::PostJson, [] { return Reply::CloseBeforeAnswer(); }, false,
                 "Received no data in response"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first request is answered 150 ms late, so the second finishes first. This would fail if the
// client ran its requests one after another.
TEST_F(WebClient, TwoDownloadsFinishInTheOrderTheServerAnswers) {
    srv.On("GET", "/slow", Reply(200, "slow").Delay(150ms));
    srv.On("GET", "/fast", Reply(200, "fast"));
    client->Download(srv.Url("/slow"), [this](const std::string& t) { seen.push_back(t); });
    client->Download(srv.Url("/fast"), [this](const std::string& t) { seen.push_back(t); });
    // Two starts, two texts and two received entries make six; no bytes callback is passed here.
    ASSERT_TRUE(StepWhileWaiting([&] { return seen.size() == 6; }));
    std::vector<std::string> texts;
    // The received hook stores its text with a prefix, so the exact match keeps only the entries
    // written by the two text callbacks.
    for (auto& s : seen)
        if (s == "slow" || s == "fast") texts.push_back(s);
    EXPECT_EQ(texts, (std::vector<std::string>{"fast", "slow"}));
}

// The parts are joined as they are, so the base address must bring its own trailing slash. An
// empty base leaves a relative path.
TEST_F(WebClient, BuildUrlJoinsBaseApiRootAndPath) {
    lh::AppSettings::WebBaseUrl = "";
    EXPECT_EQ(WebApiClient::BuildUrl("login"), "api/v1/login");
    lh::AppSettings::WebBaseUrl = "https://example.org/";
    EXPECT_EQ(WebApiClient::BuildUrl("login"), "https://example.org/api/v1/login");
}

TEST_F(WebClient, AnAccountKeyIsOneEscapedSegmentAndMaskedInTheDeleteLog) {
    // Holds characters that would otherwise split or end a path segment, such as the slash,
    // question mark and hash, plus a percent sign, dots inside a longer key and a non-ASCII
    // letter.
    const std::string key = "k/e y?#%&..\xC3\xA9";
    lh::AppSettings::SetAccountKey(key);
    lh::AppSettings::WebBaseUrl = srv.Url("/");
    // Matched by prefix because the rest of the path is the escaped key, which is then compared
    // exactly in the recorded request.
    srv.OnPrefix("DELETE", "/api/v1/action/", Reply(200, "Your progress has been reset."));

    auto url = client->BuildAccountUrl(lh::ServicePaths::ServerActionPath, lh::AppSettings::AccountKey());
    ASSERT_TRUE(url);
    client->Delete(*url, [this](const std::string& t) { seen.push_back(t); });
    ASSERT_TRUE(StepWhileWaiting([&] { return seen.size() == 3; }));

    ASSERT_EQ(srv.Requests().size(), 1u);
    // The slash becomes %2F, the space %20 and the accented letter its two UTF-8 bytes, %C3%A9.
    // The dots stay, since they need no escaping.
    EXPECT_EQ(srv.Requests()[0].path, "/api/v1/action/k%2Fe%20y%3F%23%25%26..%C3%A9");
    EXPECT_TRUE(log.Contains(std::string(WebApiClient::DeleteStartLogPrefix) + srv.Url("/api/v1/action/***")));
    EXPECT_TRUE(log.Contains(WebApiClient::DeleteDoneLog));
    const std::string all = log.All();
    // The log is searched for the start of the escaped key and for the raw key, so a leak in
    // either form fails the test.
    EXPECT_EQ(all.find("k%2Fe"), std::string::npos);
    EXPECT_EQ(all.find(key), std::string::npos);
}

struct KeyCase {
    const char* name;
    // Distinguishes having no key at all (nullopt) from having an empty one; both are refused.
    std::optional<std::string> key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class UnusableKeys : public WebClient, public ::testing::WithParamInterface<KeyCase> {};

// A lone dot or double dot is a path step in a URL, not a name, so as a whole segment it would
// change the address. The refusal happens while the address is built: the failure hook fires
// without a start entry and the server sees nothing.
TEST_P(UnusableKeys, SendNoRequestAndSayWhy) {
    EXPECT_FALSE(client->BuildAccountUrl(lh::ServicePaths::AccountDataPath, GetParam().key));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, WebApiClient::RefusedKeyLog));
    EXPECT_EQ(seen, std::vector<std::string>{"failed:" + std::string(WebApiClient::RefusedKeyLog)});
    EXPECT_EQ(srv.RequestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableKeys,
                         ::testing::Values(KeyCase{"None", std::nullopt}, KeyCase{"Empty", ""}, KeyCase{"Dot", "."},
                                           KeyCase{"DotDot", ".."}),
                         [](const auto& info) { return std::string(info.param.name); });

// Client and server each have their own constants. Comparing them here makes a path changed on one
// side fail a test instead of failing at run time.
TEST(ServicePaths, MatchTheWebServiceContract) {
    using R = lh::server::ServiceRoutes;
    using P = lh::ServicePaths;
    EXPECT_EQ(P::ApiPathPrefix, R::ApiPathPrefix);
    EXPECT_EQ(P::LoginPath, R::LoginPath);
    EXPECT_EQ(P::AccountDataPath, R::AccountDataPath);
    EXPECT_EQ(P::StatusReportPath, R::StatusReportPath);
    EXPECT_EQ(P::ServerActionPath, R::ServerActionPath);
    EXPECT_EQ(P::AccountPagePath, R::AccountPagePath);
    EXPECT_EQ(P::CoursePagePath, R::CoursePagePath);
    EXPECT_EQ(P::InvalidKeyMarker, R::InvalidKeyMarker);
}

TEST(ServiceRecords, UseTheContractsKeysInOrder) {
    lh::StatusReport report{"item-3", true, false, 2};
    // Compared as an exact string, so renaming a key or reordering the fields breaks the test.
    EXPECT_EQ(lh::JsonBody::ToJson(report), R"({"Id":"item-3","FirstFlag":true,"SecondFlag":false,"Value":2})");
    lh::LoginRequest login{"ann", "secret"};
    EXPECT_EQ(lh::JsonBody::ToJson(login), R"({"Login":"ann","Password":"secret"})");

    auto answer = lh::JsonBody::FromJsonBytes<lh::AccountResponse>(lh::JsonBody::ToUtf8Bytes(
        R"({"AccountKey":"abc","FullAccess":true,"Account":{"Courses":["c1"],"Info":"Ann","User":{"Profile":{"Id":"ann","Points":7}}}})"));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer->AccountKey, "abc");
    EXPECT_TRUE(answer->FullAccess);
    // Account and User are both optional in the answer, so the test stops here rather than
    // dereference a missing one below.
    ASSERT_TRUE(answer->Account && answer->Account->User);
    EXPECT_EQ(answer->Account->Courses, std::vector<std::string>{"c1"});
    EXPECT_EQ(answer->Account->User->Profile.Points, 7);
    // The JSON has no companions entry, so the single id must come from the record's default
    // value.
    EXPECT_EQ(answer->Account->User->Profile.Companions.UnlockedIds.size(), 1u);

    auto error =
        lh::JsonBody::FromJsonBytes<lh::ErrorResponse>(lh::JsonBody::ToUtf8Bytes(R"({"Heading":"H","Detail":"D"})"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Heading, "H");
    EXPECT_EQ(error->Detail, "D");
}

} // namespace
