// The scripted loopback server: raw sockets, one thread per connection, every wait bounded, so that
// faults which a library server cannot produce (no answer, short bodies, resets) are exact.
#include "tests/support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace lh::test {

namespace {

// The longest single poll. Loops recheck the stop flag between slices, so it also bounds how late
// a blocked thread notices Stop.
constexpr auto kSlice = std::chrono::milliseconds(20);
constexpr auto kIdleLimit = std::chrono::seconds(10);
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 64 * 1024 * 1024;
constexpr size_t kMaxConnections = 512;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Passing a negative char to tolower is undefined, hence the casts for bytes above
               // 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Sends everything or gives up after the idle limit.
bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stop) {
    // Set once, so it bounds the whole send and is not extended when some bytes go through.
    auto deadline = std::chrono::steady_clock::now() + kIdleLimit;
    while (!data.empty()) {
        if (stop || std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = poll(&p, 1, static_cast<int>(kSlice.count()));
        if (ready < 0 && errno != EINTR) return false;
        // A timeout or an interrupted poll sent nothing; going round again rechecks the stop flag
        // and the deadline.
        if (ready <= 0) continue;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and could end the test process. Here it comes back as an error.
        ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        // send may take just part of the data; the rest goes out on the next round.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Appends what arrives within one slice; false once the peer closed or failed.
enum class ReadStatus { Data, Idle, Closed };
// Idle covers both a slice with no data and an interrupted call, so the caller can check its own
// limits and try again. Closed covers an orderly end as well as a socket error, and leaves earlier
// bytes in the buffer.
ReadStatus ReadSome(int fd, std::string& buffer) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(kSlice.count()));
    if (ready < 0) return errno == EINTR ? ReadStatus::Idle : ReadStatus::Closed;
    if (ready == 0) return ReadStatus::Idle;
    char chunk[16384];
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0) return (errno == EINTR || errno == EAGAIN) ? ReadStatus::Idle : ReadStatus::Closed;
    if (n == 0) return ReadStatus::Closed;
    buffer.append(chunk, static_cast<size_t>(n));
    return ReadStatus::Data;
}

// Splits the request line at its first and last space: "GET /a?b=1 HTTP/1.1" gives target "/a?b=1"
// and path "/a". Serve passes the head without its closing blank line, so the last line has no
// CRLF and both searches must cope with npos.
bool ParseHead(std::string_view head, ReceivedRequest& out) {
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) return false;
    out.method = std::string(requestLine.substr(0, sp1));
    out.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    out.version = std::string(requestLine.substr(sp2 + 1));
    // Routes match on the path without its query. With no '?', find gives npos and substr keeps
    // the whole target.
    out.path = out.target.substr(0, out.target.find('?'));
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        if (line.empty()) continue;
        size_t colon = line.find(':');
        // A header line without a colon fails the whole head, which Serve answers with 400.
        if (colon == std::string_view::npos) return false;
        out.headers.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    }
    return true;
}

// The length is a parameter because the faulty replies declare the full body but send less of it.
std::string ResponseHead(const Reply& reply, size_t contentLength, bool close) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    bool hasType = false;
    for (auto& [name, value] : reply.headers) {
        if (EqualsIgnoreCase(name, "Content-Type")) hasType = true;
        head += name + ": " + value + "\r\n";
    }
    // The default type is added just when the reply did not set its own, so the client does not
    // see two.
    if (!hasType) head += "Content-Type: text/plain; charset=utf-8\r\n";
    head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    if (close) head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

} // namespace

Reply Reply::CloseBeforeAnswer() {
    Reply r;
    r.kind = Kind::CloseBeforeAnswer;
    return r;
}

Reply Reply::CutBody(std::string fullBody, size_t sentBytes) {
    Reply r(200, std::move(fullBody));
    r.kind = Kind::CutBody;
    // The clamp keeps a test from asking for more than the body holds. A count equal to the body
    // size sends it complete.
    r.sentBytes = std::min(sentBytes, r.body.size());
    return r;
}

Reply Reply::ResetMidBody(std::string fullBody, size_t sentBytes) {
    Reply r(200, std::move(fullBody));
    r.kind = Kind::ResetMidBody;
    r.sentBytes = std::min(sentBytes, r.body.size());
    return r;
}

// The first match wins, and a missing header looks the same as an empty one; HasHeader tells them
// apart.
std::string ReceivedRequest::Header(std::string_view name) const {
    for (auto& [n, v] : headers)
        if (EqualsIgnoreCase(n, name)) return v;
    return {};
}

bool ReceivedRequest::HasHeader(std::string_view name) const { return HeaderCount(name) > 0; }

size_t ReceivedRequest::HeaderCount(std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return EqualsIgnoreCase(h.first, name); }));
}

// The socket is already listening when the accept thread starts, so a client may connect as soon
// as the constructor returns: the kernel queues it until accept.
TestHttpServer::TestHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: socket failed");
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below; servers in
    // parallel tests therefore do not compete for a fixed number.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The destructor does not run for an object whose constructor throws, so the socket must
        // be closed here.
        close(listenFd_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() { Stop(); }

// The accept thread is joined first because it is the one that appends to connections_; after that
// the list can be walked without a lock. A second call, such as the destructor's after an explicit
// Stop, finds nothing left to join or close.
void TestHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: otherwise a thread in SleepUnlessStopped
        // could test the flag, miss the notification and sleep out its full delay.
        stop_ = true;
    }
    changed_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& t : connections_)
        if (t.joinable()) t.join();
    connections_.clear();
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
}

void TestHttpServer::On(std::string method, std::string path, Reply reply) {
    std::lock_guard lock(mutex_);
    // Registering the same method and path again replaces the reply, so a test can change an
    // answer midway. A prefix route with the same text is kept.
    std::erase_if(routes_, [&](const Route& r) { return !r.prefix && r.method == method && r.path == path; });
    routes_.push_back(Route{std::move(method), std::move(path), false, std::move(reply)});
}

void TestHttpServer::OnPrefix(std::string method, std::string prefix, Reply reply) {
    std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const Route& r) { return r.prefix && r.method == method && r.path == prefix; });
    routes_.push_back(Route{std::move(method), std::move(prefix), true, std::move(reply)});
}

std::string TestHttpServer::Url(std::string_view path) const {
    std::string url = "http://127.0.0.1:" + std::to_string(port_);
    if (path.empty() || path.front() != '/') url += '/';
    url += path;
    return url;
}

std::vector<ReceivedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t TestHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// The result is the condition's value at the end, so false means the limit passed with too few
// requests. A request counts once its body is in, before its reply goes out.
bool TestHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

// An exact route wins at once; otherwise the longest matching prefix does, so "/a/b/c" takes
// "/a/b" over "/a". Between equal candidates, including a "*" method against a named one, the
// earlier registration wins. The reply is returned as a copy, so it stays valid after the lock is
// released and the routes change.
Reply TestHttpServer::FindReply(const std::string& method, const std::string& path) const {
    std::lock_guard lock(mutex_);
    const Route* best = nullptr;
    for (auto& r : routes_) {
        if (r.method != "*" && r.method != method) continue;
        if (!r.prefix) {
            if (r.path == path) return r.reply;
        } else if (path.starts_with(r.path) && (!best || r.path.size() > best->path.size())) {
            best = &r;
        }
    }
    return best ? best->reply : Reply(404, "no route");
}

// True when the whole delay passed, false when Stop cut it short.
bool TestHttpServer::SleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, d, [&] { return stop_.load(); });
}

void TestHttpServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The bounded wait lets the loop see stop_ even when no client connects.
        if (poll(&p, 1, static_cast<int>(kSlice.count())) <= 0) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Finished threads stay in the list until Stop, so the cap covers connections accepted
        // over the server's life, not just those open now.
        if (connections_.size() >= kMaxConnections) {
            close(fd);
            continue;
        }
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

// Runs one connection on its own thread and closes fd on each way out. The buffer outlives a
// single request: bytes read past the end of one are the start of the next, which keep-alive
// clients depend on.
void TestHttpServer::Serve(int fd) {
    std::string buffer;
    auto lastActivity = std::chrono::steady_clock::now();
    bool keepOpen = true;
    while (keepOpen && !stop_) {
        // Request head.
        size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            // Not HTTP at all (a TLS hello, say): drop it rather than wait for a head that never comes.
            bool notHttp = !buffer.empty() && !std::isupper(static_cast<unsigned char>(buffer[0]));
            if (notHttp || stop_ || buffer.size() > kMaxHead ||
                std::chrono::steady_clock::now() - lastActivity > kIdleLimit) {
                close(fd);
                return;
            }
            ReadStatus s = ReadSome(fd, buffer);
            if (s == ReadStatus::Closed) {
                close(fd);
                return;
            }
            // Each arrival restarts the idle clock, so a slow but steady client is not dropped.
            if (s == ReadStatus::Data) lastActivity = std::chrono::steady_clock::now();
        }
        ReceivedRequest request;
        if (!ParseHead(std::string_view(buffer).substr(0, headEnd), request)) {
            Reply bad(400, "bad request");
            std::string text = ResponseHead(bad, bad.body.size(), true) + bad.body;
            SendAll(fd, text, stop_);
            close(fd);
            return;
        }
        // Also removes the four bytes of the blank line, leaving any body bytes that arrived with
        // the head at the front.
        buffer.erase(0, headEnd + 4);

        // Body (only Content-Length framing; the client under test never chunks).
        size_t length = 0;
        std::string lengthText = request.Header("Content-Length");
        if (!lengthText.empty()) length = std::strtoull(lengthText.c_str(), nullptr, 10);
        if (length > kMaxBody || !request.Header("Transfer-Encoding").empty()) {
            close(fd);
            return;
        }
        // A client that sent this header may hold its body back until the interim answer arrives,
        // so it must go out before the body is read.
        if (EqualsIgnoreCase(request.Header("Expect"), "100-continue") &&
            !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", stop_)) {
            close(fd);
            return;
        }
        while (buffer.size() < length) {
            if (stop_ || std::chrono::steady_clock::now() - lastActivity > kIdleLimit) {
                close(fd);
                return;
            }
            ReadStatus s = ReadSome(fd, buffer);
            if (s == ReadStatus::Closed) {
                close(fd);
                return;
            }
            if (s == ReadStatus::Data) lastActivity = std::chrono::steady_clock::now();
        }
        request.body = buffer.substr(0, length);
        buffer.erase(0, length);

        // Chosen before the request is recorded: a test that waits for this request and then
        // changes the route affects later requests, not this one.
        Reply reply = FindReply(request.method, request.path);
        bool clientCloses = EqualsIgnoreCase(request.Header("Connection"), "close");
        bool head = request.method == "HEAD";
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        // Waiters wake before the delay below, so a test can act while its request is still
        // unanswered.
        changed_.notify_all();

        // This break leaves the connection loop, so a stop during the delay closes the socket
        // without an answer.
        if (reply.delay.count() > 0 && !SleepUnlessStopped(reply.delay)) break;

        switch (reply.kind) {
        case Reply::Kind::Answer: {
            std::string text = ResponseHead(reply, reply.body.size(), clientCloses);
            // A HEAD answer declares the body's length but must not carry the body, or a client
            // reusing the connection would read it as the next response.
            if (!head) text += reply.body;
            keepOpen = SendAll(fd, text, stop_) && !clientCloses;
            break;
        }
        case Reply::Kind::CloseBeforeAnswer:
            // Nothing has been sent, so the client sees the connection end without even a status
            // line.
            shutdown(fd, SHUT_RDWR);
            keepOpen = false;
            break;
        case Reply::Kind::CutBody:
        case Reply::Kind::ResetMidBody: {
            // The head declares the full length: a 10-byte body cut at 4 announces 10, delivers 4
            // and then ends, which the client can recognise as incomplete.
            std::string text = ResponseHead(reply, reply.body.size(), false) + reply.body.substr(0, reply.sentBytes);
            SendAll(fd, text, stop_);
            // Let the client take in the partial body before the connection ends.
            SleepUnlessStopped(std::chrono::milliseconds(30));
            if (reply.kind == Reply::Kind::ResetMidBody) {
                linger hard{1, 0}; // close() now sends RST instead of FIN
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            } else {
                // Ends the sending side in order, so the client reads the partial body and then
                // end of stream instead of a reset.
                shutdown(fd, SHUT_WR);
            }
            keepOpen = false;
            break;
        }
        }
        // Restarted after the reply so that a long scripted delay does not count as client
        // idleness; after a 12-second delay the next head would otherwise exceed the 10-second
        // limit at once.
        lastActivity = std::chrono::steady_clock::now();
    }
    close(fd);
}

// Binds to a port the kernel picks but does not listen, then gives the number back, so that a
// connection to it should be refused. It is not reserved: another process may take it after the
// close.
int UnusedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 9; // discard port; nothing listens there in a test sandbox
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 9;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // Released at once; the kernel does not hand the same ephemeral port out again right away.
    close(fd);
    return port;
}

} // namespace lh::test
