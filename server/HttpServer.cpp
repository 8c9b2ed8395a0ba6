// The web service's HTTP/1.1 layer: one event loop on a few threads reading requests within limits
// and deadlines, handing each whole request to a handler and writing its answer.
#include "server/HttpServer.h"

#include "server/RequestTarget.h"

// GCC 12 needs <utility> ahead of Asio (std::exchange is used before Asio includes it).
#include <utility>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace lh::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Size of the buffer that file slices are read into and that drained bytes are dropped into.
constexpr size_t FileSliceBytes = 64 * 1024;
// After a refusal the rest of the request is read and dropped for a moment, so the client sees the
// answer instead of a reset; a client that keeps sending is cut off.
constexpr size_t MaxDrainBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds DrainTime{1000};
constexpr std::chrono::milliseconds AcceptRetry{50};
// Room beyond the header limit in each connection's read buffer: a slow client holds a few KiB,
// not the 64 KiB a read would otherwise reserve.
constexpr size_t BufferSlack = 8 * 1024;
constexpr std::string_view ContinueLine = "HTTP/1.1 100 Continue\r\n\r\n";

// True when the peer is gone or the operation was cancelled: nobody is left to read a refusal, so
// callers close without an answer.
bool IsDisconnect(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == http::error::partial_message || ec == asio::error::eof ||
           ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe || ec == asio::error::bad_descriptor;
}

// Header text comes from the service's own code; line breaks are dropped all the same.
void AppendField(std::string& out, std::string_view name, std::string_view value) {
    for (std::string_view part : {name, std::string_view(": "), value}) {
        for (char c : part)
            if (c != '\r' && c != '\n') out.push_back(c);
    }
    out += "\r\n";
}

} // namespace

// Names match without regard to case and the first match wins. The view points into this request's
// headers, so it must not outlive them.
std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (beast::iequals(key, beast::string_view(name.data(), name.size()))) return std::string_view(value);
    return std::nullopt;
}

class Connection;

class HttpServer::Impl {
public:
    // A thread count below one becomes one. The retry timer shares the acceptor's strand, so
    // accepting, retrying and the closing in Stop never overlap.
    Impl(HttpLimits limits, HttpHandlers handlers, int threads)
        : limits(limits), handlers(std::move(handlers)), threadCount_(std::max(1, threads)), ioc_(threadCount_),
          work_(asio::make_work_guard(ioc_)), acceptor_(asio::make_strand(ioc_)), retry_(acceptor_.get_executor()) {}

    int Start(const std::string& host, int port);
    void Stop();
    bool Running() const { return running_; }

    void Unregister(uint64_t id, const std::string& address);
    void Log(std::string_view line) const {
        if (handlers.log) handlers.log(line);
    }

    const HttpLimits limits;
    const HttpHandlers handlers;
    // Read on the connections' strands without the mutex, hence atomic.
    std::atomic<bool> stopping{false};

private:
    void Accept();
    void Admit(tcp::socket socket);
    std::vector<std::shared_ptr<Connection>> Snapshot();

    const int threadCount_;
    // Guards the connection map, the counts per address and the next id.
    std::mutex mutex_;
    std::condition_variable drained_;
    // Weak, so the map keeps no connection alive: pending callbacks own it, and its destructor
    // removes the entry.
    std::map<uint64_t, std::weak_ptr<Connection>> connections_;
    std::map<std::string, int> perAddress_;
    uint64_t nextId_ = 0;
    Clock::time_point lastRefusalLog_{};
    bool running_ = false;
    // Declared after the bookkeeping above: handlers still queued when the loop stops are destroyed
    // with it, and their connections unregister themselves on the way out.
    asio::io_context ioc_;
    // Keeps the threads inside run() even when nothing is pending; Stop lets go of it.
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    std::vector<std::thread> threads_;
};

// One client connection, serving its requests one after another. Its callbacks run on the socket's
// strand, so the members need no lock, and each pending callback holds a shared pointer that keeps
// the object alive. A request goes from ReadRequest through OnHeader and OnBody to OnRequest, and
// the answer through Write and OnWritten, which starts over, drains or closes.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpServer::Impl& server, tcp::socket socket, std::string address, uint64_t id)
        : server_(server), limits_(server.limits), socket_(std::move(socket)), timer_(socket_.get_executor()),
          address_(std::move(address)), id_(id), buffer_(server.limits.maxHeaderBytes + BufferSlack) {}

    // Runs when the last callback or reply lets go. Unregister takes the server's mutex, so the
    // last reference must not be dropped while that mutex is held.
    ~Connection() {
        CloseFile();
        server_.Unregister(id_, address_);
    }

    // Separate from the constructor because shared_from_this works only once a shared pointer owns
    // the object.
    void Begin() {
        asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
            self->acceptedAt_ = Clock::now();
            self->ReadRequest();
        });
    }

    // Stop: a connection still reading or idle goes at once; one being answered finishes.
    void StopReading() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            if (self->state_ == State::Idle || self->state_ == State::Reading || self->state_ == State::Draining)
                self->Close();
        });
    }

    void ForceClose() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

private:
    // Closed is final. Cancelled operations still call back, so callbacks test for it before they
    // touch anything else.
    enum class State { Idle, Reading, Handling, Writing, Draining, Closed };

    // Resets what belongs to one request. The read buffer is kept, as it may already hold the
    // start of the next one.
    void ReadRequest() {
        if (server_.stopping) return Close();
        parser_.emplace();
        parser_->header_limit(static_cast<uint32_t>(limits_.maxHeaderBytes));
        parser_->body_limit(limits_.maxBodyBytes);
        request_ = HttpRequest{};
        requestKnown_ = false;
        refusing_ = false;
        head_ = false;
        // Bytes left over from the last read mean the client has already sent more, so the idle
        // wait is skipped.
        if (!first_ && buffer_.size() == 0) {
            // Between keep-alive requests: the idle limit runs until the next request's first byte.
            state_ = State::Idle;
            SetDeadline(Clock::now() + limits_.idleTimeout);
            // A plain read rather than a parser read, so that the first bytes end the idle limit
            // and start the header limit.
            socket_.async_read_some(buffer_.prepare(4096),
                                    [self = shared_from_this()](beast::error_code ec, size_t got) {
                                        if (self->state_ == State::Closed) return;
                                        if (ec) return self->Close();
                                        self->buffer_.commit(got);
                                        self->ReadHeader(Clock::now());
                                    });
            return;
        }
        // The first request is timed from the accept, so a client that connects and stays silent
        // falls under the header limit.
        ReadHeader(first_ ? acceptedAt_ : Clock::now());
    }

    // One deadline for the whole header, however it is sliced.
    void ReadHeader(Clock::time_point started) {
        state_ = State::Reading;
        SetDeadline(started + limits_.headerTimeout);
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (state_ == State::Closed) return;
        if (ec) {
            // Too large a header is answered 431, a declared body over the limit 413, and anything
            // else the parser rejects 400.
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return Refuse(431);
            if (ec == http::error::body_limit) return Refuse(413);
            if (IsDisconnect(ec)) return Close();
            return Refuse(400);
        }
        // Must come before the checks below, so that their refusals are reported with the request
        // line.
        RememberRequestLine();
        const auto& message = parser_->get();
        if (message.target().size() > limits_.maxTargetBytes) return Refuse(414);
        if (static_cast<size_t>(std::distance(message.begin(), message.end())) > limits_.maxHeaderFields)
            return Refuse(431);
        // A request without a body is complete once its header is read.
        if (parser_->is_done()) return OnRequest();
        // Such a client holds its body back until told to go on. The limits above are checked
        // first, so a refusal reaches it before the body is sent.
        if (beast::iequals(message[http::field::expect], "100-continue")) {
            SetDeadline(Clock::now() + limits_.writeTimeout);
            asio::async_write(socket_, asio::buffer(ContinueLine.data(), ContinueLine.size()),
                              [self = shared_from_this()](beast::error_code ec, size_t) {
                                  if (self->state_ == State::Closed) return;
                                  if (ec) return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    // The clock starts here, after any interim answer is written, so that write does not count
    // against the body's rate.
    void ReadBody() {
        bodyStarted_ = Clock::now();
        ContinueBody();
    }

    // The deadline moves with what has arrived: a second of grace plus the time the minimum rate
    // gives the bytes so far.
    void ContinueBody() {
        size_t got = parser_->get().body().size();
        // With a minimum of 1000 bytes a second and 5000 bytes received, the deadline is 1 + 5 = 6
        // seconds after the body started. The max keeps a rate of zero from dividing by zero.
        auto allowed = std::chrono::milliseconds(1000) +
                       std::chrono::milliseconds(got * 1000 / std::max<size_t>(1, limits_.minBodyBytesPerSecond));
        SetDeadline(bodyStarted_ + allowed);
        // Reads only what is at hand, not the whole body, so the deadline is worked out anew after
        // each piece.
        http::async_read_some(socket_, buffer_, *parser_,
                              [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        if (state_ == State::Closed) return;
        if (ec) {
            // A chunked body declares no total size, so it can pass the limit only here, while it
            // is being read.
            if (ec == http::error::body_limit) return Refuse(413);
            if (IsDisconnect(ec)) return Close();
            return Refuse(400);
        }
        if (parser_->is_done()) return OnRequest();
        ContinueBody();
    }

    // Copies the strings, since the parser is gone by the time the answer is reported.
    void RememberRequestLine() {
        const auto& message = parser_->get();
        request_.method = std::string(message.method_string());
        request_.target = std::string(message.target());
        request_.path = RequestTarget::Path(request_.target);
        head_ = message.method() == http::verb::head;
        requestKnown_ = true;
    }

    // The handler gets its own copy with headers and body; request_ keeps just the request line.
    // The parser is dropped here, as one parser reads one message.
    void OnRequest() {
        auto message = parser_->release();
        parser_.reset();
        keepAlive_ = message.keep_alive();
        http11_ = message.version() >= 11;
        HttpRequest handed = request_;
        for (const auto& field : message)
            handed.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        handed.body = std::move(message.body());
        handed.clientAddress = address_;
        handed.receivedAt = Clock::now();
        state_ = State::Handling;
        deadline_ = Clock::time_point::max(); // a handler may take its time; the answer's write has a deadline

        // The first answer wins. A handler may reply from any thread, or reply and then throw; the
        // flag turns the second answer into nothing.
        auto replied = std::make_shared<std::atomic<bool>>(false);
        // The reply holds the connection, which therefore lives for as long as the handler keeps
        // the reply.
        HttpReply reply = [self = shared_from_this(), replied](HttpResponse response) {
            if (replied->exchange(true)) return;
            // Inline when the handler answered on the connection's own strand, queued otherwise.
            asio::dispatch(self->socket_.get_executor(),
                           [self, response = std::move(response)]() mutable { self->Write(std::move(response)); });
        };
        try {
            // The request is moved but the reply is passed as it is, because the catch below still
            // needs it.
            server_.handlers.handle(std::move(handed), reply);
        } catch (const std::exception& e) {
            server_.Log(std::string("request failed: ") + e.what());
            reply(server_.handlers.errorResponse(500));
        }
    }

    // Answers with an error and gives up the connection: the rest of the request is unread and
    // would otherwise be taken for the next one.
    void Refuse(int status) {
        // The header failed before its request line was remembered, so whatever the parser did get
        // is reported, with "-" for a missing method.
        if (!requestKnown_ && parser_) {
            const auto& message = parser_->get();
            request_.method = message.method_string().empty() ? "-" : std::string(message.method_string());
            request_.target = std::string(message.target());
            request_.path = RequestTarget::Path(request_.target);
        }
        head_ = false;
        keepAlive_ = false;
        refusing_ = true;
        Write(server_.handlers.errorResponse(status));
    }

    void Write(HttpResponse response) {
        // The connection may have been closed while the handler was working; the answer is then
        // dropped.
        if (state_ == State::Closed) return;
        if (server_.stopping) keepAlive_ = false;
        CloseFile();
        // The file is opened before the header is built, so a failure can still become a 404. A
        // HEAD request needs only the length and opens nothing.
        if (!response.file.empty() && !head_) {
            fd_ = ::open(response.file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) {
                server_.Log("cannot open " + response.file.string() + " to send it");
                response = server_.handlers.errorResponse(404);
            } else {
                fileOffset_ = response.fileOffset;
                fileLeft_ = response.fileLength;
            }
        }
        // Taken before the body is moved or dropped, so a HEAD answer states the length it leaves
        // out. For a file it is the part to send: offset 100 and length 50 give 50.
        uint64_t length = response.file.empty() ? response.body.size() : response.fileLength;

        header_ = "HTTP/1.1 " + std::to_string(response.status) + " " +
                  std::string(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(response.status)))) +
                  "\r\n";
        if (!response.contentType.empty()) AppendField(header_, "Content-Type", response.contentType);
        AppendField(header_, "Content-Length", std::to_string(length));
        for (const auto& [name, value] : response.headers) AppendField(header_, name, value);
        // HTTP/1.1 keeps connections open by default, so only an older client has to be told.
        if (!keepAlive_) AppendField(header_, "Connection", "close");
        else if (!http11_) AppendField(header_, "Connection", "keep-alive");
        header_ += "\r\n";
        body_ = head_ ? std::string() : std::move(response.body);

        // Called before the write starts, so it reports the answer chosen, not that the client
        // received it.
        if (server_.handlers.answered) server_.handlers.answered(request_, response.status);
        state_ = State::Writing;
        SetDeadline(Clock::now() + limits_.writeTimeout);
        // The buffers only point at header_ and body_, which must stay unchanged until OnWritten.
        std::array<asio::const_buffer, 2> buffers{asio::buffer(header_), asio::buffer(body_)};
        asio::async_write(socket_, buffers,
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->OnWritten(ec); });
    }

    // Runs after the header and again after each file slice, until no file bytes are left. Only
    // then is the connection drained, reused or closed.
    void OnWritten(beast::error_code ec) {
        if (state_ == State::Closed) return;
        if (ec) return Close();
        if (fd_ >= 0 && fileLeft_ > 0) return WriteFileSlice();
        CloseFile();
        header_.clear();
        body_.clear();
        if (refusing_) return Drain();
        if (keepAlive_ && !server_.stopping) {
            // From now on an empty buffer means waiting under the idle limit.
            first_ = false;
            return ReadRequest();
        }
        Close();
    }

    // Files go out a slice at a time, so a video is never held whole in memory.
    void WriteFileSlice() {
        slice_.resize(FileSliceBytes);
        // A 150 KiB file goes out as 64, 64 and 22 KiB.
        size_t want = static_cast<size_t>(std::min<uint64_t>(fileLeft_, FileSliceBytes));
        ssize_t got = ::pread(fd_, slice_.data(), want, static_cast<off_t>(fileOffset_));
        if (got <= 0) {
            // The file shrank under us: the promised length cannot be kept, so the answer is cut.
            server_.Log("a served file ended early; the connection is closed");
            return Close();
        }
        // Advances by what was really read, so a short read just makes a smaller slice.
        fileOffset_ += static_cast<uint64_t>(got);
        fileLeft_ -= static_cast<uint64_t>(got);
        // Each slice gets a fresh limit: a long download may go on for as long as the client keeps
        // taking data.
        SetDeadline(Clock::now() + limits_.writeTimeout);
        asio::async_write(socket_, asio::buffer(slice_.data(), static_cast<size_t>(got)),
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->OnWritten(ec); });
    }

    void Drain() {
        state_ = State::Draining;
        beast::error_code ignored;
        // Ends only the sending side, which tells the client the answer is complete while its
        // remaining bytes can still be read.
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        // Set once and not moved by DrainMore, so the time limit covers the whole drain.
        SetDeadline(Clock::now() + DrainTime);
        slice_.resize(FileSliceBytes);
        DrainMore();
    }

    void DrainMore() {
        socket_.async_read_some(asio::buffer(slice_), [self = shared_from_this()](beast::error_code ec, size_t got) {
            if (self->state_ == State::Closed) return;
            // Counts across reads; the bytes themselves are overwritten by the next read.
            self->drained_ += got;
            if (ec || self->drained_ > MaxDrainBytes) return self->Close();
            self->DrainMore();
        });
    }

    // Deadlines move with every request, but the timer is only re-armed when it fires early or a
    // deadline comes sooner than it is armed for: a keep-alive request costs no timer operation.
    void SetDeadline(Clock::time_point at) {
        // Say the timer is armed for second 10 and the deadline moves to 30: nothing is re-armed
        // now, and at 10 OnTimer sees time left and arms it for 30.
        deadline_ = at;
        if (!timerArmed_ || at < armedAt_) Arm(at);
    }

    void Arm(Clock::time_point at) {
        armedAt_ = at;
        timerArmed_ = true;
        timer_.expires_at(at);
        // Setting a new expiry cancels the earlier wait, but its callback still runs. The
        // generation, not the error code, tells OnTimer which callback is current.
        timer_.async_wait([self = shared_from_this(), generation = ++timerGeneration_](beast::error_code) {
            self->OnTimer(generation);
        });
    }

    void OnTimer(uint64_t generation) {
        if (generation != timerGeneration_ || state_ == State::Closed) return;
        timerArmed_ = false;
        // No deadline while a handler works. The timer stays unarmed, and the next SetDeadline
        // arms it again.
        if (deadline_ == Clock::time_point::max()) return;
        if (Clock::now() >= deadline_) return Close();
        Arm(deadline_);
    }

    // May be called repeatedly. The state is set first, so callbacks ended by closing the socket
    // return at once and release their references; the destructor then unregisters the connection.
    void Close() {
        if (state_ == State::Closed) return;
        state_ = State::Closed;
        // Makes a timer callback that is already queued out of date.
        ++timerGeneration_;
        timer_.cancel();
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        CloseFile();
    }

    // Resetting the descriptor makes a second call harmless, and clearing the count stops
    // OnWritten from asking for another slice.
    void CloseFile() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        fileLeft_ = 0;
    }

    HttpServer::Impl& server_;
    const HttpLimits& limits_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    Clock::time_point deadline_ = Clock::time_point::max();
    // When the timer will fire, which may be earlier than deadline_, the limit that counts.
    Clock::time_point armedAt_{};
    bool timerArmed_ = false;
    uint64_t timerGeneration_ = 0;
    std::string address_;
    const uint64_t id_;
    State state_ = State::Reading;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpRequest request_; // the request line of the request being answered, for the log
    bool requestKnown_ = false;
    bool refusing_ = false;
    bool head_ = false;
    bool keepAlive_ = false;
    bool http11_ = true;
    bool first_ = true;
    Clock::time_point acceptedAt_{};
    Clock::time_point bodyStarted_{};
    std::string header_;
    std::string body_;
    std::vector<char> slice_;
    int fd_ = -1;
    uint64_t fileOffset_ = 0;
    uint64_t fileLeft_ = 0;
    size_t drained_ = 0;
};

// Binds before any thread starts, so failures reach the caller as exceptions. Port 0 lets the
// system choose one, and the port really bound is returned.
int HttpServer::Impl::Start(const std::string& host, int port) {
    if (port < 0 || port > 65535) throw std::runtime_error("cannot listen on port " + std::to_string(port));
    beast::error_code ec;
    // A numeric address is used as it is; only other names go to the resolver, and the first
    // result is taken.
    asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec) {
        tcp::resolver resolver(ioc_);
        auto found = resolver.resolve(host, "", ec);
        if (ec || found.empty()) throw std::runtime_error("cannot listen on " + host + ": the address is unknown");
        address = found.begin()->endpoint().address();
    }
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec)
        // SO_REUSEADDR only: a restart binds over connections still in TIME_WAIT, but never beside
        // another listener (SO_REUSEPORT would split connections between two databases).
        acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (ec == asio::error::address_in_use) throw std::runtime_error("port " + std::to_string(port) + " is in use");
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
    int bound = acceptor_.local_endpoint().port();

    asio::post(acceptor_.get_executor(), [this] { Accept(); });
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { ioc_.run(); });
    running_ = true;
    return bound;
}

void HttpServer::Impl::Accept() {
    // Every accepted socket gets a strand of its own, so connections run in parallel while each
    // one's callbacks stay in order.
    acceptor_.async_accept(asio::make_strand(ioc_), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor_.is_open() || ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors and the like: wait a moment and go on; the loop never stops.
            auto now = Clock::now();
            if (now - lastRefusalLog_ > std::chrono::seconds(10)) {
                lastRefusalLog_ = now;
                Log("accepting a connection failed: " + ec.message());
            }
            retry_.expires_after(AcceptRetry);
            retry_.async_wait([this](beast::error_code waitError) {
                if (!waitError && acceptor_.is_open()) Accept();
            });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

// Turns a socket into a registered connection, or closes it when the server is full, the address
// has too many or the server is stopping.
void HttpServer::Impl::Admit(tcp::socket socket) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    // The client has already gone.
    if (ec) return;
    std::string address = peer.address().to_string();
    // Sends small answers at once instead of holding them back to fill a packet.
    socket.set_option(tcp::no_delay(true), ec);
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        bool full = static_cast<int>(connections_.size()) >= limits.maxConnections;
        auto count = perAddress_.find(address);
        bool crowded = count != perAddress_.end() && count->second >= limits.maxConnectionsPerAddress;
        // Stop sets the flag before it takes its snapshot under this mutex, so a new connection is
        // either in that snapshot or refused here.
        if (stopping || full || crowded) {
            socket.close(ec);
            auto now = Clock::now();
            if (!stopping && now - lastRefusalLog_ > std::chrono::seconds(10)) {
                lastRefusalLog_ = now;
                Log(full ? "too many open connections; new ones are closed"
                         : "too many connections from " + address + "; new ones are closed");
            }
            return;
        }
        uint64_t id = ++nextId_;
        ++perAddress_[address];
        connection = std::make_shared<Connection>(*this, std::move(socket), address, id);
        connections_[id] = connection;
    }
    // Outside the lock, because the dispatch may run at once and end in code that takes the same
    // mutex.
    connection->Begin();
}

void HttpServer::Impl::Unregister(uint64_t id, const std::string& address) {
    {
        std::lock_guard lock(mutex_);
        connections_.erase(id);
        auto count = perAddress_.find(address);
        // Entries that reach zero are erased, so the map holds only addresses with open
        // connections.
        if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
    }
    drained_.notify_all();
}

// The strong pointers leave with the result and are released after the mutex: dropping a last one
// under it would deadlock in Unregister.
std::vector<std::shared_ptr<Connection>> HttpServer::Impl::Snapshot() {
    std::vector<std::shared_ptr<Connection>> live;
    std::lock_guard lock(mutex_);
    for (auto& [id, weak] : connections_)
        if (auto connection = weak.lock()) live.push_back(std::move(connection));
    return live;
}

// Stops in stages: no new connections, idle ones closed, busy ones given the grace time, the rest
// cut off. It joins the loop's threads, so it must not be called from one of them. A second call
// returns at once.
void HttpServer::Impl::Stop() {
    if (!running_) return;
    stopping = true;
    // Posted to the acceptor's strand, as the acceptor must not be closed while Accept is using
    // it.
    asio::post(acceptor_.get_executor(), [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
        retry_.cancel();
    });
    {
        // The block releases these references before the wait below; held any longer, they would
        // keep the connections registered.
        auto live = Snapshot();
        for (auto& connection : live) connection->StopReading();
    }
    {
        std::unique_lock lock(mutex_);
        drained_.wait_for(lock, limits.stopGrace, [this] { return connections_.empty(); });
    }
    {
        auto live = Snapshot();
        for (auto& connection : live) connection->ForceClose();
    }
    {
        std::unique_lock lock(mutex_);
        // A short wait for the closes just posted to run and the connections to unregister.
        drained_.wait_for(lock, std::chrono::milliseconds(100), [this] { return connections_.empty(); });
    }
    work_.reset();
    // Makes run() return even with callbacks still queued; those are destroyed together with the
    // loop.
    ioc_.stop();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    running_ = false;
}

HttpServer::HttpServer(HttpLimits limits, HttpHandlers handlers, int threads)
    : impl_(std::make_unique<Impl>(limits, std::move(handlers), threads)) {}

// Joins the threads before the state they use is destroyed.
HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(const std::string& host, int port) { return impl_->Start(host, port); }

void HttpServer::Stop() { impl_->Stop(); }

bool HttpServer::Running() const { return impl_->Running(); }

} // namespace lh::server
