// Web requests against the scripted loopback server: results per server behaviour, ordering, what
// arrives on the wire, disposal and timeouts.
#include "platform/net/WebRequest.h"

#include "platform/log/Debug.h"
#include "tests/support/Frames.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using engine::WebRequest;
using engine::WebRequestResult;
using lh::test::Reply;
using lh::test::StepFramesFor;
using lh::test::StepFramesUntil;
using lh::test::TestHttpServer;

namespace {

// Sends and steps frames until the request is done (bounded).
bool SendAndWait(WebRequest& request, std::chrono::milliseconds limit = 5s) {
    // The operation is a shared handle, so the lambda can poll it while frames advance. The result
    // is false when the limit passes first, which is why callers assert on it.
    auto op = request.SendWebRequest();
    return StepFramesUntil([&] { return op->isDone(); }, limit);
}

// The placeholder tells a request without a handler, such as a DELETE or a disposed one, from one
// whose body is empty.
std::string Body(const WebRequest& request) {
    return request.downloadHandler() ? request.downloadHandler()->text() : std::string("<no handler>");
}

// One row of the table: what the server does, and the result, status, body and error text the
// request must then show.
struct ServerCase {
    // This becomes part of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    Reply reply;
    WebRequestResult result;
    // This is 0 when no status line arrived, but stays 200 when the body broke off after a good
    // status line.
    int64_t responseCode;
    std::string body;
    std::string error;
};

// gtest finds this by argument-dependent lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerBehaviour : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerBehaviour, GivesItsResult) {
    const ServerCase& c = GetParam();
    TestHttpServer srv;
    srv.On("GET", "/r", c.reply);
    auto request = WebRequest::Get(srv.Url("/r"));
    // Before sending, the code is -1, which differs from the 0 of a request that ended without an
    // answer. The result already reads InProgress, so it cannot tell an unsent request from a
    // running one.
    EXPECT_EQ(request->responseCode(), -1);
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);

    ASSERT_TRUE(SendAndWait(*request));
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.responseCode);
    EXPECT_EQ(Body(*request), c.body);
    EXPECT_EQ(request->error(), c.error);
    // The handler counts as done after failures too, so done does not mean that a body arrived.
    EXPECT_TRUE(request->downloadHandler()->isDone());
    // The count covers all requests in the process, so one left behind by an earlier test would
    // show here as well.
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
}

// The rows separate two kinds of failure. An HTTP error such as 404 or 500 is a complete answer,
// so its body is kept and the error is the status line. A broken transfer is a ConnectionError
// with an empty body, even when some bytes came through.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerBehaviour,
    ::testing::Values(ServerCase{"Ok", Reply(200, "hello"), WebRequestResult::Success, 200, "hello", ""},
                      ServerCase{"NoContent", Reply(204), WebRequestResult::Success, 204, "", ""},
                      ServerCase{"NotFoundKeepsErrorBody", Reply::Status(404, R"({"error":"missing"})"),
                                 WebRequestResult::ProtocolError, 404, R"({"error":"missing"})",
                                 "HTTP/1.1 404 Not Found"},
                      ServerCase{"ServerErrorKeepsErrorBody", Reply::Status(500, "oops"),
                                 WebRequestResult::ProtocolError, 500, "oops", "HTTP/1.1 500 Internal Server Error"},
                      ServerCase{"ClosedBeforeAnswer", Reply::CloseBeforeAnswer(), WebRequestResult::ConnectionError, 0,
                                 "", "Received no data in response"},
                      // The status line arrived, so the code is kept; the partial body is never passed on.
                      ServerCase{"CutBody", Reply::CutBody("the full text of the answer", 8),
                                 WebRequestResult::ConnectionError, 200, "", "Failed to receive data"},
                      ServerCase{"ResetMidBody", Reply::ResetMidBody(std::string(4000, 'x'), 100),
                                 WebRequestResult::ConnectionError, 200, "", "Failed to receive data"},
                      ServerCase{"StatusBeyondHttp", Reply::Status(600, "odd"), WebRequestResult::ProtocolError, 600,
                                 "odd", "HTTP/1.1 600 Status"}),
    [](const auto& info) { return std::string(info.param.name); });

// Over HTTP/1.1 libcurl itself refuses a two-digit status, but an HTTP/2 peer may send any number
// ("HTTP/2 40") and libcurl reports the transfer as good: the status alone decides.
TEST(WebRequest, OnlyAFinalAnswerOf200To399IsASuccess) {
    // The pairs 199/200 and 399/400 pin both edges of the success range. 304 lies inside it and so
    // counts as success despite having no new content.
    const std::pair<int64_t, WebRequestResult> cases[] = {
        {0, WebRequestResult::ProtocolError},   {40, WebRequestResult::ProtocolError},
        {99, WebRequestResult::ProtocolError},  {100, WebRequestResult::ProtocolError},
        {101, WebRequestResult::ProtocolError}, {199, WebRequestResult::ProtocolError},
        {200, WebRequestResult::Success},       {204, WebRequestResult::Success},
        {304, WebRequestResult::Success},       {399, WebRequestResult::Success},
        {400, WebRequestResult::ProtocolError}, {599, WebRequestResult::ProtocolError},
        {600, WebRequestResult::ProtocolError}, {-1, WebRequestResult::ProtocolError},
    };
    for (auto [status, result] : cases) EXPECT_EQ(engine::detail::ResultOfHttpStatus(status), result) << status;
}

TEST(WebRequest, RefusedConnectionIsConnectionError) {
    // Plain http is allowed here because the host is loopback, so the failure comes from the
    // connection attempt and not from the URL check.
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(lh::test::UnusedLoopbackPort()) + "/x");
    ASSERT_TRUE(SendAndWait(*request));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->error(), "Cannot connect to destination host");
    EXPECT_TRUE(request->downloadHandler()->data().empty());
}

TEST(WebRequest, RefusesInsecureAndForeignUrlsWithoutATransfer) {
    struct Case {
        const char* url;
        const char* error;
    };
    // 10.255.255.1 is unroutable: a real attempt could not end within one poll.
    const Case cases[] = {
        {"http://10.255.255.1/data", "Insecure connection not allowed"},
        {"http://127.0.0.1.example.com/data", "Insecure connection not allowed"},
        {"ftp://127.0.0.1/file", "Unsupported protocol"},
        {"file:///etc/passwd", "Unsupported protocol"},
        {"not a url", "Malformed URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        // Even a refused URL yields an operation, so callers can await it or attach callbacks as
        // usual and learn of the refusal at the next poll.
        auto op = request->SendWebRequest();
        EXPECT_FALSE(op->isDone()); // callbacks never run inside SendWebRequest
        // A single poll must finish the request, which shows that no connection was tried.
        WebRequest::PollAll();
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->responseCode(), 0);
    }
}

TEST(WebRequest, LoopbackHostsAreRecognised) {
    for (const char* url : {"http://127.0.0.1:8080/a", "http://127.8.9.10/", "http://[::1]:99/", "http://localhost/x",
                            "http://LOCALHOST./x", "https://127.1/"})
        EXPECT_TRUE(WebRequest::IsLoopbackUrl(url)) << url;
    for (const char* url : {"http://128.0.0.1/", "http://example.com/", "http://localhost.example.com/",
                            "http://127.0.0.1.example.com/", "http://[::2]/", "garbage"})
        EXPECT_FALSE(WebRequest::IsLoopbackUrl(url)) << url;
}

TEST(WebRequest, CompletesInTheOrderTheServerAnswers) {
    TestHttpServer srv;
    srv.On("GET", "/slow", Reply(200, "slow").Delay(400ms));
    srv.On("GET", "/fast", Reply(200, "fast").Delay(50ms));
    auto slow = WebRequest::Get(srv.Url("/slow"));
    auto fast = WebRequest::Get(srv.Url("/fast"));
    std::vector<std::string> order;
    auto slowOp = slow->SendWebRequest();
    auto fastOp = fast->SendWebRequest();
    // Attaching after the send loses nothing, because completion is delivered only while frames
    // are stepped.
    slowOp->OnCompleted([&](engine::AsyncOperation&) { order.push_back(Body(*slow)); });
    fastOp->OnCompleted([&](engine::AsyncOperation&) { order.push_back(Body(*fast)); });
    ASSERT_TRUE(StepFramesUntil([&] { return order.size() == 2; }));
    // The slow request was sent first, so completion in sending order would give the reverse.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST(WebRequest, ManyAtOnceAllComplete) {
    TestHttpServer srv;
    std::vector<std::unique_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<engine::WebRequestAsyncOperation>> ops;
    // The delays cycle through 0, 10 and 20 ms (i = 4 waits 10, i = 5 waits 20), so answers
    // overlap and need not come back in index order.
    for (int i = 0; i < 12; ++i) {
        srv.On("GET", "/n/" + std::to_string(i),
               Reply(200, "body " + std::to_string(i)).Delay(std::chrono::milliseconds(10 * (i % 3))));
        requests.push_back(WebRequest::Get(srv.Url("/n/" + std::to_string(i))));
        ops.push_back(requests.back()->SendWebRequest());
    }
    ASSERT_TRUE(
        StepFramesUntil([&] { return std::all_of(ops.begin(), ops.end(), [](auto& op) { return op->isDone(); }); }));
    // Each body is compared with its own index, so answers swapped between transfers would be
    // caught.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(requests[i]->result(), WebRequestResult::Success);
        EXPECT_EQ(Body(*requests[i]), "body " + std::to_string(i));
    }
}

TEST(WebRequest, UploadsAndHeadersArriveAsSent) {
    TestHttpServer srv;
    srv.On("PUT", "/records/7", Reply(200, "stored"));
    srv.On("POST", "/login", Reply(201, "welcome"));
    srv.On("DELETE", "/action", Reply(200, "done"));

    // The zero bytes would cut the body short if it were ever handled as a C string.
    const std::vector<uint8_t> binary = {0x00, 'a', 0x00, 0xFF, 0x0D, 0x0A, 0x7F, 0x80};
    auto put = WebRequest::Put(srv.Url("/records/7"), binary);
    put->SetRequestHeader("X-Client-Key", "first");
    put->SetRequestHeader("X-Client-Key", "second"); // replaces
    put->SetRequestHeader("X-Other", "v");

    const std::string utf8Json = "{\"name\":\"Zo\xC3\xAB \xE2\x9C\x93\",\"n\":1}";
    auto post = std::make_unique<WebRequest>(srv.Url("/login"), "POST");
    post->SetUploadRaw(std::vector<uint8_t>(utf8Json.begin(), utf8Json.end()));
    post->SetDownloadBuffer();
    post->SetRequestHeader("Content-Type", "application/json");

    auto del = WebRequest::Delete(srv.Url("/action"));
    // A DELETE gets no download handler, so its answer can be judged only by result and status.
    EXPECT_EQ(del->downloadHandler(), nullptr);

    // Each request finishes before the next is sent; the indices into the server's record below
    // rely on that order.
    for (auto* r : {put.get(), post.get(), del.get()}) ASSERT_TRUE(SendAndWait(*r));
    EXPECT_EQ(Body(*put), "stored");
    EXPECT_EQ(post->responseCode(), 201);
    EXPECT_EQ(Body(*post), "welcome");
    EXPECT_EQ(del->result(), WebRequestResult::Success);

    auto received = srv.Requests();
    ASSERT_EQ(received.size(), 3u);
    const auto& p = received[0];
    EXPECT_EQ(p.method, "PUT");
    EXPECT_EQ(p.body, std::string(binary.begin(), binary.end()));
    // Setting a header again must leave one line on the wire, not two with different values.
    EXPECT_EQ(p.HeaderCount("X-Client-Key"), 1u);
    EXPECT_EQ(p.Header("X-Client-Key"), "second");
    EXPECT_EQ(p.Header("X-Other"), "v");
    // No type was set on this request, so this is the default that goes with an uploaded body.
    EXPECT_EQ(p.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(p.Header("Content-Length"), std::to_string(binary.size()));
    // An Expect header would have the client wait for the server's consent before sending the
    // body.
    EXPECT_FALSE(p.HasHeader("Expect"));

    const auto& q = received[1];
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.body, utf8Json);
    // The type set by the caller takes the place of the default instead of being sent beside it.
    EXPECT_EQ(q.HeaderCount("Content-Type"), 1u);
    EXPECT_EQ(q.Header("Content-Type"), "application/json");

    const auto& d = received[2];
    EXPECT_EQ(d.method, "DELETE");
    EXPECT_TRUE(d.body.empty());
    // With no body there is nothing to describe, so no default type is added either.
    EXPECT_FALSE(d.HasHeader("Content-Type"));
}

TEST(WebRequest, RefusesForbiddenOrMalformedHeaders) {
    TestHttpServer srv;
    srv.On("GET", "/h", Reply(200, "ok"));
    engine::LogCapture cap;
    auto request = WebRequest::Get(srv.Url("/h"));
    request->SetRequestHeader("Host", "evil.example");
    // The lower-case spelling shows that forbidden names are matched without regard to case.
    request->SetRequestHeader("transfer-encoding", "chunked");
    request->SetRequestHeader("Content-Length", "1");
    request->SetRequestHeader("Bad Name", "x");
    request->SetRequestHeader("", "x");
    // A line break inside a value would end this header and start another, so the whole header is
    // refused, not just cut.
    request->SetRequestHeader("X-Split", "a\r\nX-Injected: 1");
    request->SetRequestHeader("X-Empty", "");
    request->SetRequestHeader("X-Fine", "tab\tok");
    // The seven are three reserved names, a name with a space, an empty name, a value with a line
    // break and an empty value. The tab in X-Fine is allowed.
    EXPECT_EQ(cap.Count(engine::LogType::Error), 7);

    ASSERT_TRUE(SendAndWait(*request));
    // Once the request has been sent its headers are fixed, so this logs the eighth error.
    request->SetRequestHeader("X-Late", "1");
    EXPECT_EQ(cap.Count(engine::LogType::Error), 8);

    auto r = srv.Requests().at(0);
    EXPECT_EQ(r.Header("Host"), "127.0.0.1:" + std::to_string(srv.port()));
    EXPECT_FALSE(r.HasHeader("X-Injected"));
    EXPECT_FALSE(r.HasHeader("X-Split"));
    EXPECT_FALSE(r.HasHeader("X-Empty"));
    EXPECT_FALSE(r.HasHeader("Transfer-Encoding"));
    EXPECT_EQ(r.Header("X-Fine"), "tab\tok");
}

TEST(WebRequest, EscapedPathSegmentsArriveEscaped) {
    // The slash and the query characters are escaped too, so the result fits into one path
    // segment. Escape single segments, not whole paths, or the separators are lost.
    EXPECT_EQ(WebRequest::EscapeURL("a b/c?d&e=f"), "a%20b%2Fc%3Fd%26e%3Df");
    EXPECT_EQ(WebRequest::EscapeURL("-._~AZaz09"), "-._~AZaz09");
    EXPECT_EQ(WebRequest::EscapeURL("\xC3\xA9+"), "%C3%A9%2B");
    // A plus sign stays a plus sign; it is not read as a space as in form data.
    EXPECT_EQ(WebRequest::UnEscapeURL("a%20b%2Fc%C3%A9+"), "a b/c\xC3\xA9+");
    // Broken escapes pass through unchanged: G is not a hex digit, and %4 lacks its second one.
    EXPECT_EQ(WebRequest::UnEscapeURL("%G1%4"), "%G1%4");
    // The explicit length of 7 keeps the embedded zero byte, at which the constructor would
    // otherwise stop.
    const std::string odd = std::string("x\0y \xFF/%", 7);
    EXPECT_EQ(WebRequest::UnEscapeURL(WebRequest::EscapeURL(odd)), odd);

    TestHttpServer srv;
    srv.OnPrefix("GET", "/items/", Reply(200, "item"));
    auto request = WebRequest::Get(srv.Url("/items/" + WebRequest::EscapeURL("a b/\xC3\xA9")));
    ASSERT_TRUE(SendAndWait(*request));
    EXPECT_EQ(Body(*request), "item");
    // The %2F is still escaped on arrival, so a slash inside an item's name does not split the
    // path.
    EXPECT_EQ(srv.Requests().at(0).path, "/items/a%20b%2F%C3%A9");
}

TEST(WebRequest, DisposingMidFlightAbortsWithoutCallback) {
    TestHttpServer srv;
    srv.On("GET", "/slow", Reply(200, "late").Delay(300ms));
    srv.On("GET", "/other", Reply(200, "other").Delay(100ms));
    auto disposed = WebRequest::Get(srv.Url("/slow"));
    auto destroyed = WebRequest::Get(srv.Url("/slow"));
    auto kept = WebRequest::Get(srv.Url("/other"));
    int callbacks = 0;
    auto disposedOp = disposed->SendWebRequest();
    auto destroyedOp = destroyed->SendWebRequest();
    auto keptOp = kept->SendWebRequest();
    disposedOp->OnCompleted([&](engine::AsyncOperation&) { ++callbacks; });
    destroyedOp->OnCompleted([&](engine::AsyncOperation&) { ++callbacks; });
    // Waiting until the server has seen all three makes sure that running transfers are cut off,
    // not requests that never left.
    ASSERT_TRUE(StepFramesUntil([&] { return srv.RequestCount() == 3; }));

    // Two ways to end a request early: Dispose leaves an empty object behind, while reset destroys
    // it. Both must detach the operation, which outlives the request because the test shares it.
    disposed->Dispose();
    destroyed.reset();
    EXPECT_EQ(disposedOp->webRequest(), nullptr);
    EXPECT_EQ(destroyedOp->webRequest(), nullptr);
    EXPECT_EQ(disposed->downloadHandler(), nullptr);
    EXPECT_EQ(WebRequest::InFlightCount(), 1);

    ASSERT_TRUE(StepFramesUntil([&] { return keptOp->isDone(); }));
    EXPECT_EQ(Body(*kept), "other");
    // 350 ms outlasts the 300 ms delay of the slow replies, so a late callback would have fired by
    // now.
    StepFramesFor(350ms);
    EXPECT_EQ(callbacks, 0);
    // An operation whose request was disposed never becomes done, so a loop that waits for isDone
    // alone would not end.
    EXPECT_FALSE(disposedOp->isDone());
    EXPECT_FALSE(destroyedOp->isDone());
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
}

TEST(WebRequest, CallbackMayDestroyItsOwnAndOtherRequests) {
    TestHttpServer srv;
    srv.On("GET", "/fast", Reply(200, "fast"));
    srv.On("GET", "/slow", Reply(200, "slow").Delay(300ms));
    auto fast = WebRequest::Get(srv.Url("/fast"));
    auto slow = WebRequest::Get(srv.Url("/slow"));
    auto fastOp = fast->SendWebRequest();
    auto slowOp = slow->SendWebRequest();
    std::string seen;
    // The body is copied out first, since fast is gone after the reset. The callback destroys the
    // very request being completed and another still in flight, so the polling code must not touch
    // either afterwards.
    fastOp->OnCompleted([&](engine::AsyncOperation&) {
        seen = Body(*fast);
        fast.reset();
        slow.reset();
    });
    slowOp->OnCompleted([&](engine::AsyncOperation&) { seen += "+slow"; });
    // The operation still reports done although its request was destroyed inside the callback.
    ASSERT_TRUE(StepFramesUntil([&] { return fastOp->isDone(); }));
    StepFramesFor(400ms);
    EXPECT_EQ(seen, "fast");
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
}

TEST(WebRequest, AbortCompletesAsAbortedConnectionError) {
    TestHttpServer srv;
    srv.On("GET", "/slow", Reply(200, "late").Delay(300ms));
    auto request = WebRequest::Get(srv.Url("/slow"));
    auto op = request->SendWebRequest();
    ASSERT_TRUE(StepFramesUntil([&] { return srv.RequestCount() == 1; }));
    request->Abort();
    // The limit of 100 ms is shorter than the server's 300 ms delay, so completion here comes from
    // the abort and not from the answer.
    ASSERT_TRUE(StepFramesUntil([&] { return op->isDone(); }, 100ms));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    // Unlike Dispose, Abort completes the operation and keeps the download handler, which is then
    // empty.
    EXPECT_EQ(Body(*request), "");
}

TEST(WebRequest, TimeoutEndsTheRequest) {
    TestHttpServer srv;
    srv.On("GET", "/hang", Reply(200, "never in time").Delay(3s));
    auto request = WebRequest::Get(srv.Url("/hang"));
    // The default of 0 sets no limit of its own; the value is in whole seconds.
    EXPECT_EQ(request->timeout, 0);
    request->timeout = 1;
    auto start = std::chrono::steady_clock::now();
    // The wait of 2.5 s ends before the reply at 3 s, so only the timeout can finish the request
    // in time.
    ASSERT_TRUE(SendAndWait(*request, 2500ms));
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The bound sits a little below the full second to allow for timer rounding, yet still catches
    // a request that fails at once.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
}

TEST(WebRequest, SendingTwiceIsAnErrorAndKeepsTheFirstOperation) {
    TestHttpServer srv;
    srv.On("GET", "/a", Reply(200, "a"));
    engine::LogCapture cap;
    auto request = WebRequest::Get(srv.Url("/a"));
    auto first = request->SendWebRequest();
    auto second = request->SendWebRequest();
    // The second call hands back the operation already running, so a caller that ignores the
    // logged error still waits on the right one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cap.Count(engine::LogType::Error), 1);
    ASSERT_TRUE(StepFramesUntil([&] { return first->isDone(); }));
    // The server's count confirms that the second call put nothing on the wire.
    EXPECT_EQ(srv.RequestCount(), 1u);
}

} // namespace

namespace {

TEST(WebRequest, HttpsVerifiesAndRedirectsNeverDropToPlainHttp) {
    TestHttpServer srv;
    srv.On("GET", "/plain", Reply(200, "plain"));
    // The target is a loopback URL that a direct request may fetch over plain http, so a refusal
    // below must come from the redirect rule.
    srv.On("GET", "/moved", Reply(302, "").Header("Location", srv.Url("/plain")));

    // A TLS handshake against a plain server cannot complete.
    auto tls = WebRequest::Get("https://127.0.0.1:" + std::to_string(srv.port()) + "/plain");
    ASSERT_TRUE(SendAndWait(*tls));
    EXPECT_EQ(tls->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(tls->error(), "Unable to complete SSL connection");

    auto moved = WebRequest::Get(srv.Url("/moved"));
    ASSERT_TRUE(SendAndWait(*moved));
    // The blocked redirect ends as a connection error instead of being reported as a 302 answer.
    EXPECT_EQ(moved->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(moved->error(), "Unsupported protocol");
    // The server's own record shows that neither the failed handshake nor the redirect led to a
    // fetch of the plain page.
    for (const auto& r : srv.Requests()) EXPECT_NE(r.path, "/plain");
}

} // namespace
