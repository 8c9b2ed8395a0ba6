// Web requests awaited from coroutines in the running frame loop.
#include "platform/net/WebRequest.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestHttpServer.h"

using namespace engine;
using namespace std::chrono_literals;
using lh::test::EventLog;
using lh::test::Reply;

namespace {

// A coroutine on a component sends a GET, suspends until the operation is done and logs label,
// status and body as one line. The coroutine's frame holds the request, so the request lives only
// as long as the routine, and destroying the host object ends both. The tests step the frame loop
// and read the shared event log to see which routines resumed and in what order. The last test
// works on requests directly, without a coroutine.
struct Fetcher : MonoBehaviour {
    // The strings are taken by value because the frame must own them across the suspension;
    // references to the callers' temporaries would dangle.
    Coroutine Fetch(std::string url, std::string label) {
        auto req = WebRequest::Get(url);
        auto op = req->SendWebRequest();
        co_await op;
        EventLog::Add(label + ":" + std::to_string(req->responseCode()) + ":" + req->downloadHandler()->text());
    }
};

class WebRequestCoroutines : public lh::test::EngineTest {};

TEST_F(WebRequestCoroutines, AwaitedRequestsFinishInTheOrderTheServerAnswers) {
    lh::test::TestHttpServer srv;
    srv.On("GET", "/slow", Reply{200, "slow"}.Delay(300ms));
    srv.On("GET", "/fast", Reply{200, "fast"});
    auto* f = GameObject::Create("f")->AddComponent<Fetcher>();
    // The slow request starts first, so the expected order can come only from the answers.
    f->StartCoroutine(f->Fetch(srv.Url("/slow"), "a"));
    f->StartCoroutine(f->Fetch(srv.Url("/fast"), "b"));
    ASSERT_TRUE(StepRealtimeUntil([] { return EventLog::Lines().size() == 2; }));
    EXPECT_EQ(EventLog::Joined(" "), "b:200:fast a:200:slow");
}

TEST_F(WebRequestCoroutines, DestroyingTheHostDropsTheRequestWithoutACallback) {
    lh::test::TestHttpServer srv;
    srv.On("GET", "/slow", Reply{200, "late"}.Delay(200ms));
    auto* f = GameObject::Create("f")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Fetch(srv.Url("/slow"), "a"));
    Step();
    Object::Destroy(f->gameObject());
    Step();
    EXPECT_EQ(WebRequest::InFlightCount(), 0); // the routine's frame owned the request: disposed
    // The condition never holds, so this steps to its limit of 400, past the server's 200 ms
    // delay, when a late answer would have shown.
    StepRealtimeUntil([] { return false; }, 400);
    EXPECT_TRUE(EventLog::Lines().empty());
}

} // namespace

namespace {

TEST_F(WebRequestCoroutines, IdleConnectionsCloseOnlyWhenNothingIsInFlight) {
    lh::test::TestHttpServer srv;
    srv.On("GET", "/slow", Reply{200, "late"}.Delay(150ms));
    srv.On("GET", "/fast", Reply{200, "now"});
    auto slow = WebRequest::Get(srv.Url("/slow"));
    auto op = slow->SendWebRequest();
    EXPECT_FALSE(WebRequest::CloseIdleConnections()); // a transfer is running: left alone
    ASSERT_TRUE(StepRealtimeUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(WebRequest::CloseIdleConnections());
    // The next request opens what it needs again.
    auto fast = WebRequest::Get(srv.Url("/fast"));
    auto op2 = fast->SendWebRequest();
    ASSERT_TRUE(StepRealtimeUntil([&] { return op2->isDone(); }));
    EXPECT_EQ(fast->downloadHandler()->text(), "now");
}

} // namespace
