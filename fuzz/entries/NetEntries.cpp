// The two ends of the wire: raw HTTP requests to the web service running in this process, and raw
// HTTP answers to the engine's web request and the records the app reads from them.
//
// The service is reached over a loopback socket through its public interface only (Service::Start),
// so the harness does not depend on which HTTP layer the service uses.
#include "fuzz/entries/FuzzEntries.h"

#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "platform/json/JsonUtility.h"
#include "platform/net/WebRequest.h"
#include "server/Service.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lh::fuzz {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto ExchangeLimit = std::chrono::seconds(10);

class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false; // the peer closed early: what it answered is still read
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Everything the peer sends until it closes; nullopt when it neither answers nor closes in time.
std::optional<std::string> ReadToClose(int fd, Clock::time_point deadline) {
    std::string out;
    char buffer[16 * 1024];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return out;
        out.append(buffer, static_cast<size_t>(n));
    }
}

// What the peer has sent once it has started answering (waiting up to `first`), without its end.
std::string ReadFirstAnswer(int fd, std::chrono::milliseconds first) {
    std::string out;
    char buffer[16 * 1024];
    pollfd p{fd, POLLIN, 0};
    int wait = static_cast<int>(first.count());
    while (true) {
        int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
        wait = 0;
    }
    return out;
}

// Ends a connection with a reset rather than the closing handshake: tens of thousands of
// exchanges a minute would otherwise leave as many sockets waiting out TIME_WAIT.
void Abort(int fd) {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

Socket Connect(int port) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr = Loopback(port);
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // The fuzzer's timer signal may interrupt the connect; it then goes on by itself.
        int error = errno;
        if (error == EINTR) {
            pollfd p{s.fd(), POLLOUT, 0};
            while (::poll(&p, 1, 10000) < 0 && errno == EINTR) {}
            socklen_t length = sizeof error;
            if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        }
        if (error != 0)
            Broken("service_request", std::string("the service does not take connections: ") + std::strerror(error));
    }
    return s;
}

// One raw exchange with the service: the request, then the start of its answer (empty when none
// comes within a moment: the service may be waiting for more of the request). Only the status
// line is judged, so the connection is then reset.
std::string Exchange(int port, std::string_view request) {
    Socket s = Connect(port);
    SendAll(s.fd(), request);
    std::string answer = ReadFirstAnswer(s.fd(), std::chrono::milliseconds(5));
    Abort(s.fd());
    return answer;
}

struct RunningService {
    std::unique_ptr<server::Service> service;
    int port = 0;
    std::string accountKey;

    RunningService() {
        const auto folder = std::filesystem::path(ScratchFolder()) / "service";
        std::filesystem::create_directories(folder);
        server::ServiceOptions options;
        options.dbPath = folder / "service.db";
        options.contentDir = LH_SOURCE_DIR "/app/content/server";
        options.threads = 2;
        options.log = [](std::string_view line) {
            if (std::getenv("LH_FUZZ_LOG"))
                std::fprintf(stderr, "service: %.*s\n", static_cast<int>(line.size()), line.data());
        };
        service = std::make_unique<server::Service>(options);
        service->AddAccount("fuzz", "fuzz-password", false, {"course-a"}, "Fuzz");
        port = service->Start();

        const std::string body = R"({"Login":"fuzz","Password":"fuzz-password"})";
        const std::string request = "POST /" + std::string(ServicePaths::ApiPathPrefix) +
                                    std::string(ServicePaths::LoginPath) +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                    "Content-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        Socket s = Connect(port);
        SendAll(s.fd(), request);
        auto answer = ReadToClose(s.fd(), Clock::now() + ExchangeLimit);
        size_t start = answer ? answer->find("\r\n\r\n") : std::string::npos;
        auto doc = start == std::string::npos ? nlohmann::json()
                                              : nlohmann::json::parse(answer->substr(start + 4), nullptr, false);
        if (!doc.is_object() || !doc.contains("AccountKey") || !doc["AccountKey"].is_string())
            Broken("service_request", "the harness cannot sign in: " + answer.value_or("(no answer)"));
        accountKey = doc["AccountKey"].get<std::string>();
    }
};

RunningService& TheService() {
    static RunningService running;
    return running;
}

// The status of the first answer, or -1 when the text does not start with a status line.
int FirstStatus(const std::string& answer) {
    if (answer.size() < 12 || answer.compare(0, 5, "HTTP/") != 0) return -1;
    size_t space = answer.find(' ');
    if (space == std::string::npos || space + 4 > answer.size()) return -1;
    int status = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (answer[i] < '0' || answer[i] > '9') return -1;
        status = status * 10 + (answer[i] - '0');
    }
    return status;
}

// A one-answer HTTP peer for the web request: every connection gets the current bytes, then a close.
class ScriptedPeer {
public:
    ScriptedPeer() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in addr = Loopback(0);
        int yes = 1;
        ::setsockopt(listener_.fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        socklen_t length = sizeof addr;
        if (::bind(listener_.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_.fd(), 16) != 0 ||
            ::getsockname(listener_.fd(), reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            Broken("web_response", "the harness cannot listen on loopback");
        port_ = ntohs(addr.sin_port);
        std::thread([this] { Serve(); }).detach(); // lives as long as the process
    }
    int port() const { return port_; }
    void SetAnswer(std::string bytes) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(bytes);
    }

private:
    void Serve() {
        while (true) {
            Socket client(::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
            if (client.fd() < 0) continue;
            // The request's head, so the answer does not race the upload; then the answer and a close.
            std::string head;
            char buffer[4096];
            auto deadline = Clock::now() + std::chrono::seconds(2);
            while (head.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
                pollfd p{client.fd(), POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0) continue;
                ssize_t n = ::recv(client.fd(), buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            SendAll(client.fd(), answer);
            ::shutdown(client.fd(), SHUT_WR);
        }
    }

    Socket listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

} // namespace

void ServiceRequest(Input input) {
    QuietLog();
    RunningService& running = TheService();
    // "{key}" stands for a live account key, so the keyed routes are reached.
    std::string request(AsText(input));
    for (size_t at = request.find("{key}"); at != std::string::npos;
         at = request.find("{key}", at + running.accountKey.size()))
        request.replace(at, 5, running.accountKey);

    const std::string answer = Exchange(running.port, request);
    if (answer.empty()) {
        // No answer yet is fine (an incomplete request); a service that stopped answering is not.
        Socket probe = Connect(running.port);
        SendAll(probe.fd(),
                "GET /" + std::string(ServicePaths::AccountPagePath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const std::string health = ReadFirstAnswer(probe.fd(), ExchangeLimit);
        Abort(probe.fd());
        Check(FirstStatus(health) == 200, "service_request", "the service stopped answering after a request");
        return;
    }
    const int status = FirstStatus(answer);
    Check(status >= 100 && status <= 599, "service_request", "the answer does not start with an HTTP status line");
    Check(status != 500, "service_request", "the service failed on a request (500)");
}

void WebResponse(Input input) {
    QuietLog();
    static ScriptedPeer peer;
    peer.SetAnswer(std::string(AsText(input)));

    const std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/" +
                            std::string(ServicePaths::ApiPathPrefix) + std::string(ServicePaths::AccountDataPath) + "k";
    auto request = engine::WebRequest::Get(url);
    request->timeout = 5;
    request->SendWebRequest();
    const auto deadline = Clock::now() + ExchangeLimit;
    while (!request->isDone()) {
        Check(Clock::now() < deadline, "web_response", "the web request never ended");
        engine::WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    const auto result = request->result();
    const int64_t code = request->responseCode();
    Check(result != engine::WebRequestResult::InProgress, "web_response", "a finished request is still in progress");
    if (result == engine::WebRequestResult::Success) {
        Check(code >= 200 && code <= 399, "web_response",
              "an answer with the status " + std::to_string(code) + " counts as a success");
        Check(request->downloadHandler() && request->downloadHandler()->isDone(), "web_response",
              "a successful download is not complete");
        // What the sign-in and the account data read from a good answer.
        (void)engine::JsonUtility::FromJson<AccountResponse>(request->downloadHandler()->text());
    } else {
        Check(!request->error().empty(), "web_response", "a failed request has no error text");
        if (request->downloadHandler())
            (void)engine::JsonUtility::FromJson<ErrorResponse>(request->downloadHandler()->text());
    }
    (void)request->GetResponseHeader("Content-Type");
}

} // namespace lh::fuzz
