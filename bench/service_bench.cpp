// The web service under 20 keep-alive clients doing keyed GETs and PUTs on their own accounts,
// beside a bare Beast server answering a fixed 200 from memory and raw SQLite commits, all measured
// in the same run so the ratios hold on a noisy machine.
#include "server/Service.h"

// GCC 12 needs <utility> ahead of Asio.
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Also the number of accounts ServiceUnderLoad creates, so keys[c] exists for each client index,
// and the number of rows the raw commit loop cycles through.
constexpr int Clients = 20;
constexpr int LoopThreads = 2; // the service's default event-loop threads; the bare server gets as many
// The phase sets its own length by the clock, which is why each benchmark is registered with a
// single iteration.
constexpr std::chrono::seconds PhaseLength{3};

// About the size of an account answer, so both servers move the same bytes.
const std::string FixedBody =
    std::string(R"({"AccountKey":")") + std::string(64, '0') +
    R"(","FullAccess":false,"Account":{"Courses":["course-a"],"Info":"Learner","User":{"Profile":{"Id":"x"}}}})";

// One connection, handling one exchange at a time. The pending read or write handler holds the
// shared pointer, so the session lives as long as an operation is outstanding; on an error no new
// one is started, the last reference goes and the socket closes.
class BareSession : public std::enable_shared_from_this<BareSession> {
public:
    explicit BareSession(tcp::socket socket) : stream_(std::move(socket)) {}
    void Read() {
        // The message is reused, so headers of the last request must be dropped before the next is
        // parsed into it. buffer_ is kept on purpose: it may already hold bytes that follow the
        // previous request.
        request_ = {};
        http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return;
            self->response_ = {http::status::ok, self->request_.version()};
            self->response_.set(http::field::content_type, "application/json");
            self->response_.body() = FixedBody;
            self->response_.keep_alive(self->request_.keep_alive());
            // Sets Content-Length from the body, so it has to come after the body is assigned.
            // Client relies on that header to know where the answer ends.
            self->response_.prepare_payload();
            // The write refers to response_ until its handler runs, so the response is a member,
            // and the next Read, whose handler overwrites it, starts only from that handler.
            http::async_write(self->stream_, self->response_, [self](beast::error_code ec, size_t) {
                if (!ec) self->Read();
            });
        });
    }

private:
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
};

class BareServer {
public:
    // Port 0 lets the system pick a free port, which Port() reads back from the acceptor.
    BareServer() : ioc_(LoopThreads), acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        // Must come before the threads start: run() returns at once when the context has no work,
        // and the pending accept is that work.
        Accept();
        for (int i = 0; i < LoopThreads; ++i) threads_.emplace_back([this] { ioc_.run(); });
    }
    ~BareServer() {
        // stop() makes run() return without waiting for open connections. The threads must be
        // joined before the members they use are destroyed.
        ioc_.stop();
        for (auto& thread : threads_) thread.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }

private:
    void Accept() {
        // Each accepted socket gets a strand of its own, so the handlers of one session never run
        // at the same time although two threads serve the context.
        acceptor_.async_accept(asio::make_strand(ioc_), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            socket.set_option(tcp::no_delay(true));
            std::make_shared<BareSession>(std::move(socket))->Read();
            // Accepts the next connection; after an error the chain ends, since nothing else calls
            // this again.
            Accept();
        });
    }

    // Declared before the acceptor so that it is destroyed after it.
    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

// One blocking keep-alive connection speaking just enough HTTP/1.1.
class Client {
public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            throw std::runtime_error("cannot connect");
        // Sends small requests at once rather than holding them back for an acknowledgement, which
        // would distort the latencies.
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() { ::close(fd_); }

    // The status of the answer, or 0 when the connection failed.
    int RoundTrip(const std::string& request, std::string* body = nullptr) {
        // send may take only part of the request, so the rest is offered again. MSG_NOSIGNAL turns
        // a write to a closed connection into an error return instead of a SIGPIPE that would end
        // the process.
        for (size_t sent = 0; sent < request.size();) {
            ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return 0;
            sent += static_cast<size_t>(n);
        }
        size_t headEnd;
        while ((headEnd = in_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return 0;
        // The status follows "HTTP/1.1 ", which is 9 characters; atoi stops at the space after the
        // number.
        int status = std::atoi(in_.c_str() + 9);
        size_t length = 0;
        // The name with its colon and space is 16 characters. A match beyond headEnd lies in the
        // body and is ignored, which leaves the length at 0.
        size_t at = in_.find("Content-Length: ");
        if (at != std::string::npos && at < headEnd) length = std::strtoul(in_.c_str() + at + 16, nullptr, 10);
        // With headEnd at 120 and a length of 45, the answer is complete at 120 + 4 + 45 = 169
        // bytes.
        while (in_.size() < headEnd + 4 + length)
            if (!Fill()) return 0;
        if (body) *body = in_.substr(headEnd + 4, length);
        // Removes just this answer, so in_ begins with the next one when RoundTrip is called
        // again.
        in_.erase(0, headEnd + 4 + length);
        return status;
    }

private:
    // Blocks for one recv and appends what came. A closed connection (0) and an error (negative)
    // both give false.
    bool Fill() {
        char chunk[16384];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        in_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string in_;
};

// The rate and the percentile count failed rounds too, so read them together with failures.
struct Load {
    double perSecond = 0;
    double p99Microseconds = 0;
    uint64_t failures = 0;
};

// Clients threads, each on its own connection, for the phase length.
Load RunLoad(int port, const std::function<std::string(int client, uint64_t round)>& request) {
    // One slot per thread, sized before the threads start, so they write without a lock; the slots
    // are read only after the joins.
    std::vector<std::vector<double>> latencies(Clients);
    std::vector<uint64_t> failures(Clients, 0);
    // Holds the threads back until the deadline is set. end is a plain variable: writing it before
    // the atomic store to go is what makes it visible to threads that have seen go.
    std::atomic<bool> go{false};
    Clock::time_point end{};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        // c is captured by value because the loop changes it; the captured references stay valid
        // because the threads are joined before RunLoad returns.
        threads.emplace_back([&, c] {
            Client client(port);
            while (!go) std::this_thread::yield();
            for (uint64_t round = 0; Clock::now() < end; ++round) {
                // Built before the clock starts, so the latency covers the round trip alone, while
                // the request rate includes the building.
                std::string text = request(c, round);
                auto start = Clock::now();
                int status = client.RoundTrip(text);
                latencies[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                if (status != 200) {
                    ++failures[c];
                    // A lost connection is not reopened, and further rounds would only fail at
                    // once. Other statuses leave it usable.
                    if (status == 0) break;
                }
            }
        });
    }
    auto start = Clock::now();
    end = start + PhaseLength;
    go = true;
    for (auto& thread : threads) thread.join();
    // Measured up to the last join, not taken as PhaseLength, because a round begun just before
    // the deadline ends after it.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Load load;
    for (int c = 0; c < Clients; ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        load.failures += failures[c];
    }
    // Without samples the result stays zero; the index below needs at least one.
    if (all.empty()) return load;
    std::sort(all.begin(), all.end());
    load.perSecond = static_cast<double>(all.size()) / seconds;
    // With 1,000 sorted samples this is index 990; with 50 it is 49, the last one.
    load.p99Microseconds = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return load;
}

std::filesystem::path MakeTempDir() {
    // mkdtemp replaces the six X characters in place, so the string it was given ends up holding
    // the folder's real name. The caller removes the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "lh-service-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// The service with one account and key per client, shared by the phases of one run.
struct ServiceUnderLoad {
    // Accounts are added before the service starts; then each logs in over HTTP to obtain its key,
    // stored at the client's index.
    ServiceUnderLoad() : dir(MakeTempDir()) {
        lh::server::ServiceOptions options;
        options.dbPath = dir / "server.db";
        options.log = [](std::string_view) {};
        service = std::make_unique<lh::server::Service>(options);
        for (int c = 0; c < Clients; ++c)
            service->AddAccount("learner-" + std::to_string(c), "password-" + std::to_string(c));
        port = service->Start();
        Client client(port);
        for (int c = 0; c < Clients; ++c) {
            std::string body =
                nlohmann::json{{"Login", "learner-" + std::to_string(c)}, {"Password", "password-" + std::to_string(c)}}
                    .dump();
            std::string answer;
            client.RoundTrip("POST /api/v1/login HTTP/1.1\r\nHost: b\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body,
                             &answer);
            // A failed login throws here, from the parse or the missing field, so no phase runs
            // with an incomplete key list.
            keys.push_back(nlohmann::json::parse(answer).at("AccountKey").get<std::string>());
        }
    }
    ~ServiceUnderLoad() {
        // The service goes first, so that its database is no longer in use when the folder is
        // deleted.
        service.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<lh::server::Service> service;
    int port = 0;
    std::vector<std::string> keys;
};

ServiceUnderLoad& Shared() {
    // Built by the first benchmark that asks, outside its timed loop, and kept until the process
    // exits.
    static ServiceUnderLoad shared;
    return shared;
}

// These two stay 0 when their baseline has not run, for instance under a benchmark filter; the
// ratio counters are then left out.
double bareGetsPerSecond = 0;
double rawCommitsPerSecond = 0;

// Points changes with the round, so successive writes differ, and the modulo caps it at five
// digits to keep the size nearly constant.
std::string Record(int client, uint64_t round) {
    std::string record = R"({"Profile":{"Id":"learner-)" + std::to_string(client) + R"(","Points":)" +
                         std::to_string(round % 100000) + R"(,"Flags":["a","b"]},"Courses":[)";
    for (int i = 0; i < 8; ++i)
        record += std::string(i ? "," : "") + R"({"CourseKey":"course-)" + std::to_string(i) +
                  R"(","PlayerPosition":{"x":1.5,"y":0,"z":-2},"LastScene":"hub","Flags":["seen-intro"]})";
    return record + "]}";
}

void Report(benchmark::State& state, const Load& load) {
    state.counters["requests_per_s"] = load.perSecond;
    state.counters["p99_us"] = load.p99Microseconds;
    state.counters["failures"] = static_cast<double>(load.failures);
}

void BM_BareBeastFixed200(benchmark::State& state) {
    BareServer bare;
    Load load;
    for (auto _ : state)
        load = RunLoad(bare.Port(), [](int, uint64_t) { return std::string("GET /x HTTP/1.1\r\nHost: b\r\n\r\n"); });
    bareGetsPerSecond = load.perSecond;
    Report(state, load);
}

void BM_ServiceKeyedGet(benchmark::State& state) {
    ServiceUnderLoad& shared = Shared();
    Load load;
    for (auto _ : state)
        load = RunLoad(shared.port, [&](int c, uint64_t) {
            return "GET /api/v1/account/" + shared.keys[static_cast<size_t>(c)] + " HTTP/1.1\r\nHost: b\r\n\r\n";
        });
    Report(state, load);
    if (bareGetsPerSecond > 0) state.counters["ratio_to_bare"] = load.perSecond / bareGetsPerSecond;
}

void BM_RawSqliteCommit(benchmark::State& state) {
    auto dir = MakeTempDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.db").c_str(), &db);
    // In WAL mode, FULL syncs the log at each commit, so the loop measures durable commits.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE r(id INTEGER PRIMARY KEY, json TEXT, t INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, outside the timing. The first 20 commits insert rows and later ones update
    // them, so the table stops growing.
    sqlite3_prepare_v2(db,
                       "INSERT INTO r(id, json, t) VALUES(?1, ?2, ?3) ON CONFLICT(id) DO UPDATE SET json = "
                       "excluded.json, t = excluded.t",
                       -1, &upsert, nullptr);
    uint64_t commits = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto end = start + PhaseLength;
        while (Clock::now() < end) {
            std::string record = Record(static_cast<int>(commits % Clients), commits);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // Commit 45 writes row 5 with t = 45.
            sqlite3_bind_int64(upsert, 1, static_cast<sqlite3_int64>(commits % Clients));
            // SQLITE_TRANSIENT makes SQLite copy the text: the binding outlasts the local record,
            // which dies at the end of each pass.
            sqlite3_bind_text(upsert, 2, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert, 3, static_cast<sqlite3_int64>(commits));
            sqlite3_step(upsert);
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(upsert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ++commits;
        }
        // Reassigned per iteration while commits adds up, so the rate below depends on the single
        // registered iteration.
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
    rawCommitsPerSecond = static_cast<double>(commits) / seconds;
    state.counters["commits_per_s"] = rawCommitsPerSecond;
}

void BM_ServiceKeyedPut(benchmark::State& state) {
    ServiceUnderLoad& shared = Shared();
    Load load;
    for (auto _ : state)
        load = RunLoad(shared.port, [&](int c, uint64_t round) {
            std::string body = Record(c, round);
            // The length is counted in bytes of the finished body, so the body has to be built
            // first.
            return "PUT /api/v1/account/" + shared.keys[static_cast<size_t>(c)] +
                   " HTTP/1.1\r\nHost: b\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        });
    Report(state, load);
    if (rawCommitsPerSecond > 0) state.counters["ratio_to_raw_commits"] = load.perSecond / rawCommitsPerSecond;
}

// Registered in this order so each ratio's baseline has run first.
BENCHMARK(BM_BareBeastFixed200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceKeyedGet)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteCommit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceKeyedPut)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
