// The service under careless and hostile clients over raw loopback sockets: size limits, deadlines,
// connection caps, sign-in throttling, ranges, key masking and record checks, each case bounded in time.
#include "tests/server/RawConnection.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServiceFixture.h"

#include "server/CommandLine.h"
#include "server/Credentials.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// Sends a running service requests that are too large, too slow, malformed or too many, and checks
// the answer as well as what happens to other clients. Request builds the text and Exchange sends
// it on a connection of its own; tests that need a slow or idle client hold RawConnections
// themselves. Restart swaps in a service with other limits and a new port, so it has to come
// before any connection is opened. The service runs inside the test process, which lets tests
// measure its memory, take its hash slots and read its stored records directly.
extern char** environ;

namespace lh::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A line such as "VmRSS:   51200 kB" gives 51200: six characters are dropped, and stol skips the
// blanks and stops before the unit. The figure covers the whole process, test and service
// together. Without such a line the result is 0.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

long MillisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class ServiceFaultTest : public ServiceFixture {
protected:
    // Serves again with changed options, on a fresh port.
    void Restart(const std::function<void(server::ServiceOptions&)>& change) {
        // The order matters: the client lets go of its connection, then the old service stops and
        // is destroyed, and only then is a new one made on the same database, which two running
        // services may not share.
        client.reset();
        service->Stop();
        service.reset();
        server::ServiceOptions options = Options();
        change(options);
        service = std::make_unique<server::Service>(options);
        port = service->Start();
        client = MakeClient();
    }

    // PUT and POST carry a Content-Length even for an empty body, so tests that want it missing
    // write the request by hand. Each entry in fields must end with its own line break, because
    // the blank line that ends the head follows directly.
    static std::string Request(const std::string& method, const std::string& target, const std::string& body = {},
                               const std::string& fields = {}) {
        std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields;
        if (!body.empty() || method == "PUT" || method == "POST")
            text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return text + "\r\n" + body;
    }

    // An empty result means either that the send failed or that no whole response came in time.
    // The connection closes on return.
    std::optional<RawResponse> Exchange(const std::string& text, std::chrono::milliseconds within = 5000ms) {
        RawConnection connection(port);
        if (!connection.Send(text)) return std::nullopt;
        return connection.ReadResponse(within);
    }

    // Sends the start, then the filler over and over until the service answers or stops reading.
    static std::optional<RawResponse> SendUntilAnswered(RawConnection& connection, const std::string& start,
                                                        const std::string& filler, size_t maxBytes, size_t& sent) {
        // Counts filler handed to the socket, including what still sits in kernel buffers, so it
        // can exceed what the service has really read.
        sent = 0;
        std::optional<RawResponse> answer;
        if (!connection.Send(start)) return answer;
        auto deadline = Clock::now() + 10s;
        while (sent < maxBytes && Clock::now() < deadline && !answer) {
            // A failed send is not yet a failed test: the service may have answered and then
            // stopped reading, so the loop ends and the answer is looked for below.
            if (!connection.SendWithin(filler, 2000ms)) break;
            sent += filler.size();
            // With no waiting time this only picks up an answer that has already arrived, and the
            // sending goes on otherwise.
            answer = connection.ReadResponse(0ms);
        }
        if (!answer) answer = connection.ReadResponse(3000ms);
        return answer;
    }
};

TEST_F(ServiceFaultTest, BodiesOverTheLimitAreRefusedWhateverTheFraming) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    const std::string kept = R"({"Profile":{"Id":"Ann"}})";
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, kept)->status, 200);

    long residentBefore = ResidentKiB();
    RawConnection chunked(port);
    std::string piece(64 * 1024, 'x');
    // Chunk sizes are hexadecimal: 10000 is 65536, the 64 KiB of the piece.
    std::string chunk = "10000\r\n" + piece + "\r\n";
    size_t sent = 0;
    auto answer = SendUntilAnswered(
        chunked, "PUT /api/v1/account/" + key + " HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", chunk,
        64u << 20, sent);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);
    EXPECT_EQ(json::parse(answer->body).at("Heading"), "Request too large");
    // Up to 64 MiB is on offer. The 16 MiB allowed here leaves room for socket buffers, yet a
    // service that read to the end would go far past it.
    EXPECT_LT(sent, 16u << 20) << "the service stops reading soon after the limit";
    EXPECT_LT(ResidentKiB() - residentBefore, 48 * 1024) << "the body is not held";

    // Without a length or chunking a request has no body: the bytes after it are a broken request.
    RawConnection lengthless(port);
    ASSERT_TRUE(
        lengthless.Send("PUT /api/v1/account/" + key + " HTTP/1.1\r\nHost: t\r\n\r\n" + std::string(64 * 1024, 'y')));
    auto first = lengthless.ReadResponse(3000ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 400);

    // 1048577 is one byte more than 1 MiB. No body follows, so a service that waited for it would
    // give no answer in time.
    auto declared = Exchange("PUT /api/v1/account/" + key + " HTTP/1.1\r\nHost: t\r\nContent-Length: 1048577\r\n\r\n");
    ASSERT_TRUE(declared) << "a declared length over the limit is answered before the body is sent";
    EXPECT_EQ(declared->status, 413);
    // None of the three refused requests may have touched the record stored at the start.
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), kept);
}

TEST_F(ServiceFaultTest, OversizedHeadersAndTargetsAreRefused) {
    std::string manyFields;
    // Makes X-F0 to X-F100. Cutting the text before X-F99 leaves 99 fields, and Host makes 100,
    // the largest number still accepted in the last row.
    for (int i = 0; i < 101; ++i) manyFields += "X-F" + std::to_string(i) + ": v\r\n";
    struct Row {
        const char* what;
        std::string request;
        int status;
    };
    // The two long targets get different answers: 9 KiB is too long for a target but still fits in
    // the head, while 20 KiB overruns the head as a whole, as the 17 KiB field does.
    const std::vector<Row> rows = {
        {"a 17 KiB field", Request("GET", "/account-page", {}, "X-Big: " + std::string(17 * 1024, 'a') + "\r\n"), 431},
        {"101 fields", Request("GET", "/account-page", {}, manyFields), 431},
        {"a 9 KiB target", Request("GET", "/content/" + std::string(9 * 1024, 'a')), 414},
        {"a 20 KiB target", Request("GET", "/content/" + std::string(20 * 1024, 'a')), 431},
        {"100 fields with Host", Request("GET", "/account-page", {}, manyFields.substr(0, manyFields.rfind("X-F99"))),
         200},
    };
    for (const Row& row : rows) {
        auto answer = Exchange(row.request);
        ASSERT_TRUE(answer) << row.what;
        EXPECT_EQ(answer->status, row.status) << row.what;
        if (row.status != 200) {
            EXPECT_FALSE(json::parse(answer->body).at("Detail").get<std::string>().empty()) << row.what;
        }
    }

    // This head never reaches its blank line, so the service has to refuse it by size while it is
    // still arriving. Each filler is 8192 lines of 8 bytes, 64 KiB in all.
    RawConnection endless(port);
    size_t sent = 0;
    std::string lines;
    for (int i = 0; i < 8192; ++i) lines += "X-A: b\r\n";
    auto answer = SendUntilAnswered(endless, "GET /account-page HTTP/1.1\r\n", lines, 256u << 20, sent);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 431);
    EXPECT_LT(sent, 16u << 20);
}

TEST_F(ServiceFaultTest, SlowHeadersFromManyClientsDoNotDelayOthers) {
    std::string key = SignIn("bob", BobPassword);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 50; ++i) {
        std::string source = "127.0." + std::to_string(i / 200) + "." + std::to_string(10 + i % 200);
        slow.push_back(std::make_unique<RawConnection>(port, source.c_str()));
        ASSERT_TRUE(slow.back()->Connected());
        ASSERT_TRUE(slow.back()->Send("GET /account-page HTTP/1.1\r\nHost: t\r\nX-Slow: "));
    }
    RawConnection normal(port);
    ASSERT_TRUE(normal.Send(Request("GET", "/api/v1/account/" + key)));
    // This first exchange is not timed; it leaves the connection open, so the rounds below measure
    // only the answer and not the connecting.
    ASSERT_TRUE(normal.ReadResponse(2000ms));
    for (int round = 0; round < 3; ++round) {
        // One more byte for each unfinished header keeps all 50 clients active while the normal
        // request is timed.
        for (auto& connection : slow) connection->Send("a");
        auto start = Clock::now();
        ASSERT_TRUE(normal.Send(Request("GET", "/api/v1/account/" + key)));
        auto answer = normal.ReadResponse(2000ms);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_LT(MillisecondsSince(start), 100) << "round " << round;
    }
    for (auto& connection : slow)
        EXPECT_FALSE(connection->ClosedWithin(0ms)) << "a slow client within its deadline stays connected";
}

TEST_F(ServiceFaultTest, APortInUseIsRefusedNotShared) {
    server::ServiceOptions options = Options();
    // With a database of its own the second service can clash only over the port.
    options.dbPath = dir.path() / "other.db";
    options.port = port;
    server::Service second(options);
    try {
        second.Start();
        ADD_FAILURE() << "a second server started on a port in use";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "port " + std::to_string(port) + " is in use");
    }

    // The same clash through the command line must come back as an exit code and a message on err,
    // not as an exception.
    std::istringstream in;
    std::ostringstream out, err;
    int code = server::CommandLine::Run({"serve", "--port", std::to_string(port), "--db", options.dbPath.string()}, in,
                                        out, err);
    EXPECT_EQ(code, server::CommandLine::ExitFailed);
    EXPECT_NE(err.str().find("port " + std::to_string(port) + " is in use"), std::string::npos) << err.str();
    EXPECT_EQ(Call("GET", "/account-page")->status, 200) << "the first server goes on serving";
}

TEST_F(ServiceFaultTest, ASecondServiceOnTheSameDatabaseIsRefused) {
    server::ServiceOptions options = Options();
    // Any free port will do here, which leaves the database as the only thing the two services
    // could clash over. Constructing the second one is allowed; the refusal comes from Start.
    options.port = 0;
    server::Service second(options);
    try {
        second.Start();
        ADD_FAILURE() << "two services serve one database";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the database " + options.dbPath.string() + " is served by another lessonhub-server");
    }
    EXPECT_FALSE(second.Running());
    EXPECT_EQ(Call("GET", "/account-page")->status, 200) << "the first server goes on serving";

    // Stop alone gives up the database, although the first service object still exists. The
    // refused service can be started again without being rebuilt.
    service->Stop();
    EXPECT_NO_THROW(second.Start()) << "the claim ends with the first service";
    second.Stop();
}

TEST_F(ServiceFaultTest, RepeatedWrongPasswordsAreThrottledWithoutHashing) {
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Call("POST", "/api/v1/login", LoginBody("ann@example.org", "wrong-" + std::to_string(i)))->status,
                  401);

    // The right password is not even checked now: only refusing before any hash gives 429 here.
    for (const char* password : {"wrong-5", AnnPassword}) {
        auto refused = Call("POST", "/api/v1/login", LoginBody("ann@example.org", password));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429);
        int retryAfter = std::stoi(refused->get_header_value("Retry-After"));
        // Retry-After must be a usable wait in whole seconds: never 0, and at most a minute.
        EXPECT_GE(retryAfter, 1);
        EXPECT_LE(retryAfter, 60);
        EXPECT_FALSE(json::parse(refused->body).at("Heading").get<std::string>().empty());
    }
    // bob signs in although his address already has five failures, so the limit per address must
    // be higher than the one per login.
    EXPECT_FALSE(SignIn("bob", BobPassword).empty()) << "another login from the same address is not held up";
}

TEST_F(ServiceFaultTest, AfterTheWindowTheRightPasswordSignsIn) {
    // The window is the test's own clock: long enough that five hashes on a busy machine fit in it.
    Restart([](server::ServiceOptions& options) { options.signInWindow = 4000ms; });
    auto first = Clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Call("POST", "/api/v1/login", LoginBody("ann@example.org", "wrong"))->status, 401);
    // If the five attempts took nearly the whole window, the earliest failure could expire before
    // the next request, and the 429 expected below would no longer be certain.
    if (Clock::now() - first > 3500ms) GTEST_SKIP() << "the machine is too busy for a 4 s window";
    auto refused = Call("POST", "/api/v1/login", LoginBody("ann@example.org", AnnPassword));
    ASSERT_EQ(refused->status, 429);
    // The wait comes from the service's own answer, so this also shows that Retry-After is long
    // enough. The extra 100 ms covers timer differences.
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi(refused->get_header_value("Retry-After"))) + 100ms);
    EXPECT_FALSE(SignIn("ann@example.org", AnnPassword).empty());
    EXPECT_EQ(Call("POST", "/api/v1/login", LoginBody("ann@example.org", "again"))->status, 401)
        << "a success forgets the failures before it";
}

TEST_F(ServiceFaultTest, FailuresAreAlsoCountedPerAddress) {
    Restart([](server::ServiceOptions& options) {
        options.signInFailuresPerAddress = 4;
        options.signInWindow = 10000ms;
    });
    // Each guess uses another login, so no login has more than one failure and only the count for
    // the address can reach its limit of 4. The fifth request has bob's right password and is
    // still refused.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Call("POST", "/api/v1/login", LoginBody("guess-" + std::to_string(i), "x"))->status, 401);
    EXPECT_EQ(Call("POST", "/api/v1/login", LoginBody("bob", BobPassword))->status, 429);
    EXPECT_EQ(Call("GET", "/account-page")->status, 200);
}

TEST_F(ServiceFaultTest, WaitingForAHashSlotIsBoundedAndKeyedRoutesDoNotWait) {
    // The key has to be fetched first, since signing in needs a hash slot and the next lines take
    // them all.
    std::string key = SignIn("bob", BobPassword);
    std::vector<std::unique_ptr<server::Credentials::HashSlot>> held;
    for (int i = 0; i < server::Credentials::MaxConcurrentHashes; ++i)
        held.push_back(std::make_unique<server::Credentials::HashSlot>());

    // Both are written by the thread and read only after join, so they need no lock.
    std::optional<RawResponse> busy;
    long waited = 0;
    std::thread signer([&] {
        // The thread uses a connection of its own because the fixture's client is busy in the main
        // thread at the same time.
        RawConnection own(port);
        auto start = Clock::now();
        if (own.Send(Request("POST", "/api/v1/login", LoginBody("ann@example.org", AnnPassword))))
            busy = own.ReadResponse(5000ms);
        waited = MillisecondsSince(start);
    });
    // Gives the sign-in time to reach its wait for a slot, so the keyed request really runs beside
    // it.
    std::this_thread::sleep_for(100ms);
    auto start = Clock::now();
    auto keyed = Call("GET", "/api/v1/account/" + key);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->status, 200);
    EXPECT_LT(MillisecondsSince(start), 300) << "keyed requests never queue behind hashing";
    signer.join();

    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->Header("Retry-After"), "1");
    // The lower bound shows that the sign-in did wait for a slot instead of being turned away at
    // once; the upper one shows that the wait ends by itself.
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 3000);
    // The slots must be free again before SignIn, which would otherwise get the same 503.
    held.clear();
    EXPECT_FALSE(SignIn("ann@example.org", AnnPassword).empty()) << "a busy answer is not a failed sign-in";
}

TEST_F(ServiceFaultTest, RangesFollowRfc9110) {
    std::ofstream(ContentDir() / "six.txt", std::ios::binary) << "abcdef";
    std::filesystem::create_directories(ContentDir() / "folder");
    // Builds one header with 1000 ranges, each covering the whole file. Answering them all would
    // send 6000 bytes for a file of 6. The last comma is removed so that the list is well formed.
    std::string overlapping = "bytes=";
    for (int i = 0; i < 1000; ++i) overlapping += "0-5,";
    overlapping.pop_back();
    struct Row {
        std::string range;
        int status;
        std::string body, contentRange;
    };
    // The file has offsets 0 to 5. An end past the file is cut, so 3-100 becomes 3-5, and -2 means
    // the last two bytes, 4-5. A range that selects nothing, such as 6- or -0, gets 416 with the
    // file's size. Several ranges, a backward range and an unknown unit are ignored, and the whole
    // file is sent.
    const std::vector<Row> rows = {
        {"bytes=3-100", 206, "def", "bytes 3-5/6"},
        {"bytes=0-0", 206, "a", "bytes 0-0/6"},
        {"bytes=2-", 206, "cdef", "bytes 2-5/6"},
        {"bytes=-2", 206, "ef", "bytes 4-5/6"},
        {"bytes=-100", 206, "abcdef", "bytes 0-5/6"},
        {"bytes=-0", 416, "", "bytes */6"},
        {"bytes=6-", 416, "", "bytes */6"},
        {"bytes=6-9", 416, "", "bytes */6"},
        {"bytes=0-1,3-4", 200, "abcdef", ""},
        {overlapping, 200, "abcdef", ""},
        {"bytes=4-2", 200, "abcdef", ""},
        {"lines=0-1", 200, "abcdef", ""},
    };
    for (const Row& row : rows) {
        auto answer = Exchange(Request("GET", "/content/six.txt", {}, "Range: " + row.range + "\r\n"));
        ASSERT_TRUE(answer) << row.range.substr(0, 40);
        EXPECT_EQ(answer->status, row.status) << row.range.substr(0, 40);
        // Header returns an empty string for a missing field, so the rows with an empty value
        // require that no Content-Range is sent.
        EXPECT_EQ(answer->Header("Content-Range"), row.contentRange) << row.range.substr(0, 40);
        if (row.status != 416) { EXPECT_EQ(answer->body, row.body) << row.range.substr(0, 40); }
    }

    RawConnection connection(port);
    ASSERT_TRUE(connection.Send(Request("HEAD", "/content/six.txt", {}, "Range: bytes=1-2\r\n")));
    // The flag tells the reader to expect no body. Without it the reader would wait for the 2
    // bytes that Content-Length announces but HEAD does not send.
    auto head = connection.ReadResponse(3000ms, true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 206);
    EXPECT_EQ(head->Header("Content-Length"), "2");
    ASSERT_TRUE(connection.Send(Request("GET", "/content/six.txt")));
    auto next = connection.ReadResponse(3000ms);
    ASSERT_TRUE(next) << "HEAD sends no body, so the next answer follows at once";
    EXPECT_EQ(next->body, "abcdef");
    EXPECT_EQ(next->Header("Accept-Ranges"), "bytes");

    for (const char* path : {"/content/", "/content/folder", "/content/folder/"})
        EXPECT_EQ(Exchange(Request("GET", path))->status, 404) << path;
}

TEST_F(ServiceFaultTest, KeysNeverReachTheLogWhateverThePathSpelling) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    std::string escapedKey;
    // Escapes every character, so 'a' becomes %61. The buffer holds those three characters and the
    // closing zero; the cast keeps bytes above 127 from turning negative.
    for (char c : key) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        escapedKey += hex;
    }
    const std::string host = "127.0.0.1:" + std::to_string(port);
    struct Row {
        std::string target;
        int status; // 0: any answer
    };
    // The first six spellings lead to the account once escapes, host and query are taken away, so
    // they must succeed. The others may be answered in any way, since what counts for them is that
    // the log does not show the key.
    const std::vector<Row> rows = {
        {"/api/v1/account/" + key, 200},
        {"/%61pi/v1/account/" + key, 200},
        {"/api/v1/account/" + escapedKey, 200},
        {"http://" + host + "/api/v1/account/" + key, 200},
        {"HTTP://" + host + "/api/v1/account/" + key + "?q=1", 200},
        {"/api/v1/account/" + key + "?" + key, 200},
        {"//api/v1/account/" + key, 0},
        {"/API/v1/account/" + key, 0},
        {"/api/V1/Account/" + key, 0},
        {"/api/v1/./account/" + key, 0},
        {"/api//v1/account/" + key, 0},
        {"/api/v1/account//" + key, 0},
        {"/content/../api/v1/account/" + key, 0},
        {"/x/../api/v1/account/" + key, 0},
        {"/api\\v1\\account\\" + key, 0},
        {"/api/v1/" + key, 0},
    };
    for (const Row& row : rows) {
        auto answer = Exchange(Request("GET", row.target));
        ASSERT_TRUE(answer) << row.target;
        if (row.status) { EXPECT_EQ(answer->status, row.status) << row.target; }
    }
    std::string log = LogText();
    EXPECT_EQ(log.find(key), std::string::npos) << log;
    // This also proves that requests were logged at all; an empty log would pass the check above.
    EXPECT_NE(log.find("GET /api/v1/account/*** 200"), std::string::npos) << log;
}

TEST_F(ServiceFaultTest, ARecordTheGameCouldNotReadIsRefusedAndTheStoredOneKept) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    const std::string kept = R"({"Profile":{"Id":"Ann","Points":3},"Extra":[1,{"x":null}]})";
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, kept)->status, 200) << "unknown fields are the game's to ignore";
    // The first six rows are valid JSON with a wrong type or range: 4294967296 is 2 to the 32nd,
    // one more than 32 unsigned bits can hold. The rest are not one clean JSON value. The lengths
    // 12 and 8 count the zero byte and what follows it; without them the string would end at the
    // zero and be valid. The byte FF cannot occur in UTF-8.
    const std::vector<std::string> refused = {
        R"({"Profile":{"Points":"many"}})",
        R"({"Profile":{"Points":1.5}})",
        R"({"Profile":{"Points":4294967296}})",
        R"({"Courses":{"a":1}})",
        R"({"Courses":[{"PlayerPosition":{"x":"left"}}]})",
        R"({"Profile":{"Companions":{"UnlockedIds":[1]}}})",
        std::string("{\"A\":1}\0junk", 12),
        std::string("{\"A\":1}\0", 8),
        "{\"A\":1} x",
        "\xEF\xBB\xBF{\"A\":\"\xFF\"}",
    };
    for (const std::string& body : refused) {
        auto answer = Call("PUT", "/api/v1/account/" + key, body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << body;
    }
    // Checked once after all the refusals: a single one that wrote anything would show here.
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), kept);
    auto read = Call("GET", "/api/v1/account/" + key);
    ASSERT_TRUE(read);
    EXPECT_TRUE(json::accept(read->body)) << read->body;

    // The explicit length of 2 keeps the zero byte, so the body is a correct sign-in followed by
    // two stray bytes.
    auto signIn = Call("POST", "/api/v1/login", LoginBody("ann@example.org", AnnPassword) + std::string("\0x", 2));
    EXPECT_EQ(signIn->status, 400) << "a sign-in body is one JSON value too";
}

TEST_F(ServiceFaultTest, MethodsAndPathsOutsideTheRoutes) {
    std::string key = SignIn("bob", BobPassword);
    struct Row {
        std::string request;
        int status;
        std::string allow;
    };
    // A known path with the wrong method gets 405 and the list of methods it does take. An unknown
    // path gets 404 even with an unknown method, so the path decides first. The targets without a
    // leading slash and the POST without a length are refused as malformed.
    const std::vector<Row> rows = {
        {Request("BREW", "/account-page"), 405, "GET, HEAD"},
        {Request("OPTIONS", "/api/v1/login"), 405, "POST"},
        {Request("PATCH", "/api/v1/account/" + key), 405, "GET, HEAD, PUT"},
        {Request("GET", "/api/v1/status/" + key), 405, "PUT"},
        {Request("DELETE", "/content/a.txt"), 405, "GET, HEAD"},
        {Request("BREW", "/nowhere"), 404, ""},
        {Request("GET", "?"), 400, ""},
        {Request("GET", "?x=1"), 400, ""},
        {"POST /api/v1/login HTTP/1.1\r\nHost: t\r\n\r\n", 400, ""},
    };
    for (const Row& row : rows) {
        auto start = Clock::now();
        auto answer = Exchange(row.request, 2000ms);
        ASSERT_TRUE(answer) << row.request;
        EXPECT_EQ(answer->status, row.status) << row.request;
        EXPECT_EQ(answer->Header("Allow"), row.allow) << row.request;
        EXPECT_TRUE(json::accept(answer->body)) << row.request;
        // The bound shows that these requests are answered straight away and not left to run into
        // a timeout.
        EXPECT_LT(MillisecondsSince(start), 1000) << row.request;
    }
}

TEST_F(ServiceFaultTest, DeadlinesCloseSlowAndIdleConnections) {
    Restart([](server::ServiceOptions& options) {
        options.http.headerTimeout = 500ms;
        options.http.idleTimeout = 300ms;
    });
    RawConnection silent(port);
    RawConnection trickling(port);
    ASSERT_TRUE(trickling.Send("GET /account-page HTTP/1.1\r\n"));
    auto start = Clock::now();
    bool closed = false;
    while (!closed && MillisecondsSince(start) < 3000) {
        // The result is ignored on purpose: once the service has closed the connection the send
        // may fail, and ClosedWithin reports that just after.
        trickling.Send("X");
        closed = trickling.ClosedWithin(100ms);
    }
    EXPECT_TRUE(closed) << "a header sent a byte at a time still has one deadline";
    // 350 ms lies between the two limits. Closing earlier would mean that the idle limit of 300 ms
    // had been applied to a header still arriving. It stays below 500 because the service starts
    // counting before this clock does.
    EXPECT_GE(MillisecondsSince(start), 350);
    EXPECT_TRUE(silent.ClosedWithin(1000ms));

    RawConnection idle(port);
    ASSERT_TRUE(idle.Send(Request("GET", "/account-page")));
    ASSERT_TRUE(idle.ReadResponse(2000ms));
    EXPECT_TRUE(idle.ClosedWithin(1500ms)) << "an idle kept-alive connection is closed";

    // Each request moves the idle deadline: a busy connection outlives many idle timeouts.
    RawConnection busy(port);
    // Each pause of 150 ms is half the idle limit, but the eight together make 1200 ms, four times
    // that limit. A deadline counted from the opening of the connection would close it midway.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(busy.Send(Request("GET", "/account-page"))) << "request " << i;
        ASSERT_TRUE(busy.ReadResponse(2000ms)) << "request " << i;
        EXPECT_FALSE(busy.ClosedWithin(150ms)) << "request " << i;
    }
    EXPECT_TRUE(busy.ClosedWithin(1500ms));

    RawConnection slowBody(port);
    // Announces 100000 bytes and sends five, then nothing more.
    ASSERT_TRUE(slowBody.Send("PUT /api/v1/account/x HTTP/1.1\r\nHost: t\r\nContent-Length: 100000\r\n\r\n{\"A\":"));
    EXPECT_TRUE(slowBody.ClosedWithin(3000ms)) << "a body slower than the minimum rate is dropped";

    EXPECT_EQ(Exchange(Request("GET", "/account-page"))->status, 200);
}

TEST_F(ServiceFaultTest, ConnectionCapsCloseNewConnectionsAtOnce) {
    Restart([](server::ServiceOptions& options) {
        options.http.maxConnectionsPerAddress = 3;
        options.http.maxConnections = 5;
    });
    std::vector<std::unique_ptr<RawConnection>> open;
    // The unfinished request keeps the connection occupied. The returned pointer belongs to the
    // vector's entry and stays valid until that entry is removed, even when the vector grows.
    auto openFrom = [&](const char* source) {
        open.push_back(std::make_unique<RawConnection>(port, source));
        open.back()->Send("GET /account-page HTTP/1.1\r\n");
        return open.back().get();
    };
    for (int i = 0; i < 3; ++i) openFrom("127.0.0.1");
    // Lets the service take in the first three before the fourth arrives, so that it is the fourth
    // that goes over the cap.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(openFrom("127.0.0.1")->ClosedWithin(1000ms)) << "a fourth from one address";
    open.pop_back();
    std::this_thread::sleep_for(50ms);
    RawConnection other(port, "127.0.0.2");
    ASSERT_TRUE(other.Send(Request("GET", "/account-page")));
    auto answer = other.ReadResponse(2000ms);
    ASSERT_TRUE(answer) << "another address is still served";
    EXPECT_EQ(answer->status, 200);
    openFrom("127.0.0.3");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(openFrom("127.0.0.4")->ClosedWithin(1000ms)) << "a sixth in all";
}

TEST_F(ServiceFaultTest, StopAnswersWhatWasReadAndClosesTheRestWithinASecond) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        slow.back()->Send("GET /account-page HTTP/1.1\r\nX-Slow: ");
    }
    RawConnection idle(port);
    ASSERT_TRUE(idle.Send(Request("GET", "/account-page")));
    ASSERT_TRUE(idle.ReadResponse(2000ms));
    std::string key = SignIn("bob", BobPassword);
    RawConnection writing(port);
    ASSERT_TRUE(writing.Send(Request("PUT", "/api/v1/account/" + key, R"({"Profile":{"Id":"Bob"}})")));
    // Gives the service time to read the whole PUT; the promise of an answer covers only requests
    // already read when Stop is called.
    std::this_thread::sleep_for(20ms);

    auto start = Clock::now();
    // The fixture's own client gives up its connection first, so Stop deals only with the
    // connections opened in this test.
    client.reset();
    service->Stop();
    EXPECT_LT(MillisecondsSince(start), 1000);
    auto answer = writing.ReadResponse(1000ms);
    ASSERT_TRUE(answer) << "a request already read is answered";
    EXPECT_EQ(answer->status, 200);
    // The record can still be read after Stop, and it shows that the 200 stood for a write that
    // was really made.
    EXPECT_EQ(service->StoredUserRecord("bob"), R"({"Profile":{"Id":"Bob"}})");
    for (auto& connection : slow) EXPECT_TRUE(connection->ClosedWithin(500ms));
    EXPECT_TRUE(idle.ClosedWithin(500ms));
}

TEST_F(ServiceFaultTest, SigtermEndsTheExecutableWithinASecondWhateverItsClientsDo) {
    auto exe = ServerExecutable();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "lessonhub-server is not built at " << exe;
    ServerProcess server;
    ASSERT_TRUE(StartServerProcess({exe.string(), "--port", "0", "--db", (dir.path() / "exe.db").string()}, "/dev/null",
                                   server));
    const pid_t pid = server.pid;
    // The port follows the last colon; the earlier one belongs to "http:".
    int served = std::stoi(server.firstLine.substr(server.firstLine.rfind(':') + 1));

    std::vector<std::unique_ptr<RawConnection>> clients;
    // Half of the clients are stuck inside a header and half inside a body with 1 of its 9000
    // bytes sent. With the idle connection below, that makes three states the shutdown must not
    // wait for.
    for (int i = 0; i < 30; ++i) {
        clients.push_back(std::make_unique<RawConnection>(served));
        clients.back()->Send(i % 2 ? "GET /account-page HTTP/1.1\r\nX-Slow: "
                                   : "PUT /x HTTP/1.1\r\nContent-Length: 9000\r\n\r\n{");
    }
    RawConnection idle(served);
    ASSERT_TRUE(idle.Send(Request("GET", "/account-page")));
    ASSERT_TRUE(idle.ReadResponse(3000ms));

    auto start = Clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_LT(MillisecondsSince(start), 1000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(idle.ClosedWithin(100ms));
}

TEST_F(ServiceFaultTest, ADatabaseOthersCouldReadIsTightened) {
    client.reset();
    // The old service is destroyed before the mode is changed, so the new one meets the looser
    // mode when it opens the file.
    service.reset();
    auto db = dir.path() / "server.db";
    ASSERT_EQ(chmod(db.c_str(), 0644), 0);
    // Start is not called: constructing the service is enough to tighten the file and log it.
    service = std::make_unique<server::Service>(Options());
    struct stat info {};
    ASSERT_EQ(stat(db.c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(LogText().find("tightened to 0600"), std::string::npos) << LogText();
}

TEST_F(ServiceFaultTest, DisplayNamesMustBeUtf8) {
    EXPECT_THROW(service->AddAccount("gil", "gil-Pw-1", false, {}, "G\xFFl"), std::invalid_argument);
    // The password is acceptable, so the name is the only reason to refuse. Its last byte, C3,
    // opens a two-byte character that never gets its second byte.
    std::istringstream in("hal-Secret-2\n");
    std::ostringstream out, err;
    int code = server::CommandLine::Run(
        {"add-account", "hal@example.org", "--info", "H\xC3", "--db", (dir.path() / "cli.db").string()}, in, out, err);
    EXPECT_EQ(code, server::CommandLine::ExitFailed);
    EXPECT_NE(err.str().find("UTF-8"), std::string::npos) << err.str();

    // C3 A9 is a complete two-byte character, and the name must come back from the sign-in
    // unchanged. The four-letter login is accepted here, although the command line asks for at
    // least 8 characters.
    ASSERT_TRUE(service->AddAccount("ines", "ines-Pw-3", false, {}, "In\xC3\xA9s"));
    auto answer = Call("POST", "/api/v1/login", LoginBody("ines", "ines-Pw-3"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(json::parse(answer->body).at("Account").at("Info"), "In\xC3\xA9s");
}

} // namespace
} // namespace lh::test
