// A real HTTP/1.1 server on 127.0.0.1 that a test scripts per route, with faults on demand (delays,
// a connection closed before any answer, a body cut short, a reset in mid-body).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lh::test {

// How the server answers one route.
struct Reply {
    enum class Kind { Answer, CloseBeforeAnswer, CutBody, ResetMidBody };

    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
    size_t sentBytes = 0; // CutBody/ResetMidBody: how much of the body goes out before the fault

    Reply() = default;
    Reply(int status, std::string body = {}) : status(status), body(std::move(body)) {}

    static Reply Status(int status, std::string body = {}) { return Reply(status, std::move(body)); }
    // Reads the request, then closes the connection without a byte of answer.
    static Reply CloseBeforeAnswer();
    // Announces the full body's Content-Length, sends `sentBytes` of it, then closes cleanly.
    static Reply CutBody(std::string fullBody, size_t sentBytes);
    // Announces the full body, sends `sentBytes` of it, then resets the connection (RST).
    static Reply ResetMidBody(std::string fullBody, size_t sentBytes);

    Reply& Delay(std::chrono::milliseconds d) {
        delay = d;
        return *this;
    }
    Reply& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// One request as the server received it.
struct ReceivedRequest {
    std::string method;
    std::string target; // as on the request line, query included
    std::string path;   // target without the query
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order, names as sent
    std::string body;

    // First value of the header (name case-insensitive); empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    size_t HeaderCount(std::string_view name) const;
};

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Method "*" matches any method. The path is matched without the query. A later route for the
    // same method and path replaces the earlier one; an exact route beats any prefix route, and the
    // longest prefix wins. Unrouted requests get 404 "no route".
    void On(std::string method, std::string path, Reply reply);
    void OnPrefix(std::string method, std::string prefix, Reply reply);

    int port() const { return port_; }
    std::string Url(std::string_view path = "/") const;

    std::vector<ReceivedRequest> Requests() const;
    size_t RequestCount() const;
    // Waits (bounded) until at least `count` requests have been received.
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(3)) const;

    // Stops accepting and ends every connection; the destructor does it too.
    void Stop();

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix;
        Reply reply;
    };

    void AcceptLoop();
    void Serve(int fd);
    Reply FindReply(const std::string& method, const std::string& path) const;
    bool SleepUnlessStopped(std::chrono::milliseconds d);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    std::vector<std::thread> connections_; // touched only by the accept thread until it is joined

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Route> routes_;
    std::vector<ReceivedRequest> requests_;
};

// A loopback port with nothing listening on it (for refused connections).
int UnusedLoopbackPort();

} // namespace lh::test
