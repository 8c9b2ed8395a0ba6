// A loopback TCP connection driven byte by byte, for what an HTTP client library will not send:
// slow, oversized or malformed requests. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lh::test {

struct RawResponse {
    int status = 0;
    std::string head; // the status line and header fields
    std::string body;

    // The value of a header field, matched without regard to case; empty when absent.
    std::string Header(std::string_view name) const {
        size_t at = 0;
        while ((at = head.find("\r\n", at)) != std::string::npos) {
            at += 2;
            size_t colon = head.find(':', at);
            size_t end = head.find("\r\n", at);
            if (colon == std::string::npos || colon > end) continue;
            std::string key = head.substr(at, colon - at);
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(),
                                                        [](char a, char b) { return tolower(a) == tolower(b); })) {
                size_t valueStart = head.find_first_not_of(' ', colon + 1);
                return head.substr(valueStart, end - valueStart);
            }
        }
        return {};
    }
};

class RawConnection {
public:
    using Clock = std::chrono::steady_clock;

    // source: a loopback address to send from (127.0.0.0/8 gives many client addresses).
    explicit RawConnection(int port, const char* source = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            inet_pton(AF_INET, source, &from.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }

    // False once the peer has closed or reset the connection.
    bool Send(std::string_view data) {
        while (!data.empty()) {
            ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    // Like Send, but gives up on a peer that stops reading.
    bool SendWithin(std::string_view data, std::chrono::milliseconds within) {
        auto deadline = Clock::now() + within;
        while (!data.empty()) {
            if (!Wait(POLLOUT, deadline)) return false;
            ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    // Reads what has arrived so far, waiting at most `within` for the first bytes; false on close.
    bool ReadSome(std::chrono::milliseconds within) {
        if (!Wait(POLLIN, Clock::now() + within)) return true;
        char chunk[16384];
        ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        if (got <= 0) return false;
        received_.append(chunk, static_cast<size_t>(got));
        return true;
    }

    // One whole response (framed by Content-Length), or none by the deadline.
    std::optional<RawResponse> ReadResponse(std::chrono::milliseconds within = std::chrono::milliseconds(5000),
                                            bool headOnly = false) {
        auto deadline = Clock::now() + within;
        while (true) {
            if (auto response = TakeResponse(headOnly)) return response;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (!ReadSome(std::max(left, std::chrono::milliseconds(0))) || left.count() <= 0)
                return TakeResponse(headOnly);
        }
    }

    // True when the peer closes (or resets) the connection within the time.
    bool ClosedWithin(std::chrono::milliseconds within) {
        auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (!ReadSome(left)) return true;
        }
        return false;
    }

private:
    bool Wait(short events, Clock::time_point deadline) {
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return false;
            pollfd p{fd_, events, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready > 0) return true;
            if (ready == 0) return false;
            if (errno != EINTR) return false;
        }
    }

    std::optional<RawResponse> TakeResponse(bool headOnly) {
        size_t end = received_.find("\r\n\r\n");
        if (end == std::string::npos) return std::nullopt;
        RawResponse response;
        response.head = received_.substr(0, end + 2);
        if (response.head.size() > 12) response.status = std::atoi(response.head.c_str() + 9);
        std::string length = response.Header("Content-Length");
        size_t bodyLength = headOnly || length.empty() ? 0 : std::stoul(length);
        if (received_.size() < end + 4 + bodyLength) return std::nullopt;
        response.body = received_.substr(end + 4, bodyLength);
        received_.erase(0, end + 4 + bodyLength);
        return response;
    }

    int fd_ = -1;
    bool connected_ = false;
    std::string received_;
};

} // namespace lh::test
