// The web service seen over HTTP: sign-in, account data, access by key, bad input and concurrency.
#include "tests/server/ServiceFixture.h"

#include "server/Credentials.h"

#include <fstream>
#include <set>
#include <thread>

namespace lh::test {
namespace {

using nlohmann::json;

// Drives the service through real HTTP requests and compares the answers with what the service
// object reports directly, such as stored records and status reports. Most tests sign in first and
// put the returned key into the path of later requests. Since the fixture builds a new service and
// database for each test, a test can revoke keys, restart the service or close it without
// affecting the others. The last test needs no service and checks password hashing alone.
class ServiceTest : public ServiceFixture {};

TEST_F(ServiceTest, SignInAnswersWithAccountAndAFreshKeyEachTime) {
    auto res = Call("POST", "/api/v1/login", LoginBody("ann@example.org", AnnPassword));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    json answer = json::parse(res->body);
    std::string first = answer.at("AccountKey");
    EXPECT_TRUE(server::Credentials::LooksLikeAccountKey(first));
    EXPECT_EQ(answer.at("FullAccess"), false);
    // A list of plain strings becomes a JSON array, so this checks the order of the courses as
    // well as their names.
    EXPECT_EQ(answer.at("Account").at("Courses"), json({"course-a", "course-b"}));
    EXPECT_EQ(answer.at("Account").at("Info"), "Ann");
    EXPECT_FALSE(answer.at("Account").contains("User")) << "a new account has no user record";

    std::string second = SignIn("ann@example.org", AnnPassword);
    EXPECT_NE(first, second);
    // The first key is read after the second sign-in, so the loop would fail if a new sign-in
    // replaced the earlier key.
    for (const std::string& key : {first, second}) {
        auto read = Call("GET", "/api/v1/account/" + key);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 200) << "every device keeps its own key";
        EXPECT_EQ(json::parse(read->body).at("AccountKey"), key);
    }
    EXPECT_EQ(json::parse(Call("POST", "/api/v1/login", LoginBody("bob", BobPassword))->body).at("FullAccess"), true);
}

TEST_F(ServiceTest, BodiesAreReadWhateverTheirDeclaredType) {
    // The client is used directly because Call sets the content type to JSON on its requests.
    auto res = client->Post("/api/v1/login", LoginBody("bob", BobPassword), "text/plain");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    std::string key = json::parse(res->body).at("AccountKey");
    auto put = client->Put(("/api/v1/account/" + key).c_str(), R"({"A":1})", "application/octet-stream");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(service->StoredUserRecord("bob"), R"({"A":1})");
}

TEST_F(ServiceTest, FailedSignInsGiveOneAnswerWhetherTheLoginExistsOrNot) {
    // The cases cover a wrong and an empty password, a login that differs only in case, an unknown
    // login, empty fields and absent fields. Absent fields count as a failed sign-in with 401,
    // whereas a field of the wrong type is a malformed body with 400.
    const std::vector<std::string> bodies = {
        LoginBody("ann@example.org", "wrong"),
        LoginBody("ann@example.org", ""),
        LoginBody("ANN@example.org", AnnPassword),
        LoginBody("nobody", AnnPassword),
        LoginBody("", ""),
        "{}",
    };
    std::set<std::string> answers;
    for (const std::string& body : bodies) {
        auto res = Call("POST", "/api/v1/login", body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << body;
        answers.insert(res->body);
    }
    // A set keeps one copy of equal bodies, so a size of 1 means that all six answers were
    // identical and none tells whether the login exists.
    ASSERT_EQ(answers.size(), 1u);
    json error = json::parse(*answers.begin());
    EXPECT_EQ(error, json({{"Heading", "Sign-in failed"}, {"Detail", "The login or password is not right."}}));
    // The marker belongs to rejected keys. A failed sign-in must not carry it, or a client could
    // not tell the two kinds of 401 apart.
    EXPECT_EQ(answers.begin()->find("INVALID_ACCOUNT_KEY"), std::string::npos);
}

TEST_F(ServiceTest, UserRecordComesBackByteForByte) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    // The text is chosen so that parsing and writing it again would change it: uneven spacing, a
    // line break, an escaped and a raw é, the numbers 1.50 and -2e3, and Zeta ahead of Alpha.
    const std::string record =
        "{ \"Profile\": {\"Id\":\"Ann \\u00e9\", \"Points\": 12, \"Flags\":[\"b\",\"a\"]},\n"
        "  \"Courses\":[{\"CourseKey\":\"course-a\",\"PlayerPosition\":{\"x\":1.50,\"y\":0,\"z\":-2e3}}],"
        "\"Zeta\":1,\"Alpha\":\"\xC3\xA9\" }";
    auto put = Call("PUT", "/api/v1/account/" + key, record);
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200);
    EXPECT_TRUE(json::accept(put->body));

    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), record);
    auto get = Call("GET", "/api/v1/account/" + key);
    ASSERT_TRUE(get);
    // The stored text must appear unchanged inside the answer. The closing brace right after it
    // also requires User to be the last member of its object.
    EXPECT_NE(get->body.find("\"User\":" + record + "}"), std::string::npos) << get->body;
    json answer = json::parse(get->body);
    EXPECT_EQ(answer.at("Account").at("User").at("Profile").at("Points"), 12);
    EXPECT_EQ(answer.at("Account").at("Courses"), json({"course-a", "course-b"}));

    const std::string replacement = R"({"Profile":{"Id":"Ann"}})";
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, replacement)->status, 200);
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), replacement) << "a write replaces the record whole";
}

TEST_F(ServiceTest, AKeyReachesOnlyItsOwnAccount) {
    std::string annKey = SignIn("ann@example.org", AnnPassword);
    std::string bobKey = SignIn("bob", BobPassword);
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + annKey, R"({"Owner":"ann"})")->status, 200);
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + bobKey, R"({"Owner":"bob"})")->status, 200);

    json bobView = json::parse(Call("GET", "/api/v1/account/" + bobKey)->body);
    EXPECT_EQ(bobView.at("Account").at("User"), json({{"Owner", "bob"}}));
    // The reset runs with Bob's key while both accounts hold a record, so a reset that reached too
    // far would show in Ann's record below.
    ASSERT_EQ(Call("DELETE", "/api/v1/action/" + bobKey)->status, 200);
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), R"({"Owner":"ann"})");
    EXPECT_EQ(service->StoredUserRecord("bob"), std::nullopt);
}

TEST_F(ServiceTest, UnknownOrRevokedKeysGetTheMarker) {
    std::string annKey = SignIn("ann@example.org", AnnPassword);
    std::string unknownKey = server::Credentials::NewAccountKey();
    std::string revokedKey = SignIn("bob", BobPassword);
    // RevokeKeys returns the number of keys it removed, which is 1 because Bob has signed in once.
    ASSERT_EQ(service->RevokeKeys("bob"), 1);

    struct Case {
        std::string method, route, key, body;
    };
    // These keys fail for different reasons: well formed but not issued, issued and then revoked,
    // not a key at all, and a live key with its last character replaced. The final case sends the
    // hash of a live key, which is the form found in the database, and it must not work as a key
    // itself.
    const std::vector<Case> cases = {
        {"GET", "account/", unknownKey, ""},
        {"PUT", "account/", unknownKey, "{}"},
        {"PUT", "status/", unknownKey, R"({"Id":"x"})"},
        {"DELETE", "action/", unknownKey, ""},
        {"GET", "account/", revokedKey, ""},
        {"GET", "account/", "not-a-key", ""},
        {"GET", "account/", annKey.substr(0, 63) + "A", ""},
        {"GET", "account/", server::Credentials::HashKey(annKey), ""},
    };
    for (const Case& c : cases) {
        auto res = Call(c.method, "/api/v1/" + c.route + c.key, c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << c.method << " " << c.route << c.key;
        EXPECT_NE(res->body.find("INVALID_ACCOUNT_KEY"), std::string::npos);
        EXPECT_EQ(json::parse(res->body).at("Heading"), "Session expired");
    }
    // Ann has written nothing in this test, so a record here could only come from one of the
    // refused requests.
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), std::nullopt);
}

// Keyed reads are remembered between writes: each kind of write must show in the next read.
TEST_F(ServiceTest, KeyedReadsFollowEveryWrite) {
    std::string key = SignIn("bob", BobPassword);
    // Reduces a read to one comparable value: the user record, null when the account has none, or
    // a string such as "status 401" when the read fails. A request without a response gives
    // "status 0".
    auto user = [&]() -> json {
        auto res = Call("GET", "/api/v1/account/" + key);
        if (!res || res->status != 200) return json("status " + std::to_string(res ? res->status : 0));
        json account = json::parse(res->body).at("Account");
        return account.contains("User") ? account.at("User") : json();
    };
    // This first read matters because it gives the service something to remember before the first
    // write. The reads after it do the same for the write that follows each of them.
    EXPECT_EQ(user(), json());
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, R"({"Step":1})")->status, 200);
    EXPECT_EQ(user(), json({{"Step", 1}}));
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, R"({"Step":2})")->status, 200);
    EXPECT_EQ(user(), json({{"Step", 2}}));
    ASSERT_EQ(Call("DELETE", "/api/v1/action/" + key)->status, 200);
    EXPECT_EQ(user(), json());
    ASSERT_EQ(service->RevokeKeys("bob"), 1);
    // The same key was answered with 200 just before, so a remembered read that ignored the
    // revocation would show up as null here.
    EXPECT_EQ(user(), json("status 401"));
}

TEST_F(ServiceTest, MissingDotAndNestedKeySegmentsAreRefused) {
    // An empty key segment or an extra one matches no route and gives 404, while a single dot or a
    // double dot in the key's place is refused with 400. Even paths outside the API must answer
    // with a JSON body that has a heading.
    const std::vector<std::pair<std::string, int>> cases = {
        {"/api/v1/account/", 404},   {"/api/v1/account", 404},     {"/api/v1/account/.", 400},
        {"/api/v1/account/..", 400}, {"/api/v1/account/a/b", 404}, {"/api/v1/nothing/abc", 404},
        {"/elsewhere", 404},
    };
    for (const auto& [path, status] : cases) {
        auto res = Call("GET", path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status) << path;
        EXPECT_TRUE(json::parse(res->body).contains("Heading")) << path;
    }
}

TEST_F(ServiceTest, WrongMethodsAre405) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    // Each path is known to the service but not with this method, so the answer is 405 instead of
    // 404. No file a.txt is created in the content directory, so the method is refused whether or
    // not the file exists.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GET", "/api/v1/login"},           {"PUT", "/api/v1/login"},
        {"POST", "/api/v1/account/" + key}, {"DELETE", "/api/v1/account/" + key},
        {"GET", "/api/v1/status/" + key},   {"GET", "/api/v1/action/" + key},
        {"PUT", "/account-page"},           {"DELETE", "/content/a.txt"},
    };
    for (const auto& [method, path] : cases) {
        auto res = Call(method, path, "{}");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 405) << method << " " << path;
    }
}

TEST_F(ServiceTest, MalformedBodiesAre400AndStoreNothing) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    // A good record is stored first, so that a refused body which still overwrote or cleared it
    // would be noticed at the end.
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, R"({"Good":true})")->status, 200);
    // This is valid JSON, 100 arrays inside each other and 101 levels once wrapped in the object
    // below, so it is refused for its depth and not for its syntax.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Account bodies must be exactly one JSON object: arrays, strings, empty bodies and text after
    // the first object are refused. Status fields are not converted, so the number 1 is no
    // substitute for true. The value 4294967296 is 2 to the power of 32, one more than an unsigned
    // 32-bit integer can hold.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/api/v1/account/" + key, "not json"},
        {"/api/v1/account/" + key, "[1,2]"},
        {"/api/v1/account/" + key, "\"text\""},
        {"/api/v1/account/" + key, R"({"a":)"},
        {"/api/v1/account/" + key, R"({"a":1} {"b":2})"},
        {"/api/v1/account/" + key, ""},
        {"/api/v1/account/" + key, "{\"a\":" + deep + "}"},
        {"/api/v1/status/" + key, "nope"},
        {"/api/v1/status/" + key, R"({"Id":"x","Value":"three"})"},
        {"/api/v1/status/" + key, R"({"Id":"x","FirstFlag":1})"},
        {"/api/v1/status/" + key, R"({"Id":"x","Value":4294967296})"},
        {"/api/v1/login", "nope"},
        {"/api/v1/login", R"({"Login":5,"Password":"x"})"},
    };
    for (const auto& [path, body] : cases) {
        // The method has to fit the path, or the answer would be 405 and the body would not be
        // what is tested.
        const char* method = path == "/api/v1/login" ? "POST" : "PUT";
        auto res = Call(method, path, body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << path << " " << body;
        EXPECT_FALSE(json::parse(res->body).at("Detail").get<std::string>().empty());
    }
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), R"({"Good":true})");
    EXPECT_TRUE(service->StatusReports("ann@example.org").empty());
}

TEST_F(ServiceTest, BodiesOverOneMebibyteAre413) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    const size_t limit = 1024 * 1024;
    // The text around the padding takes 10 characters, 8 before it and 2 after, so a size of
    // 1048576 gets 1048566 letters. A size below 10 would wrap around, as size_t is unsigned.
    auto recordOfSize = [](size_t size) { return "{\"Pad\":\"" + std::string(size - 10, 'x') + "\"}"; };
    std::string atLimit = recordOfSize(limit);
    ASSERT_EQ(atLimit.size(), limit);

    // The limit is inclusive: 1048577 bytes are refused and 1048576 are accepted below.
    auto over = Call("PUT", "/api/v1/account/" + key, recordOfSize(limit + 1));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    EXPECT_EQ(json::parse(over->body).at("Heading"), "Request too large");
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), std::nullopt);

    // A new client keeps this request off the connection that carried the refused body.
    auto client2 = MakeClient();
    auto at = Call(*client2, "PUT", "/api/v1/account/" + key, atLimit);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->status, 200);
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), atLimit);
}

TEST_F(ServiceTest, ConcurrentWritesEndWithOneCompleteRecord) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    constexpr int writers = 8;
    constexpr int writesEach = 15;
    // Both vectors get their full size before the threads start. Each thread then touches only its
    // own element, so no lock is needed, and the results are read after the join.
    std::vector<std::vector<std::string>> sent(writers);
    std::vector<int> failures(writers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            auto own = MakeClient();
            for (int i = 0; i < writesEach; ++i) {
                // The padding repeats one letter per writer, from a to h, so a record mixed from
                // two writes would match none of the texts sent.
                json record = {{"Writer", w}, {"Seq", i}, {"Pad", std::string(20000, static_cast<char>('a' + w))}};
                std::string text = record.dump();
                sent[w].push_back(text);
                auto res = Call(*own, "PUT", "/api/v1/account/" + key, text);
                // Failures are counted here and checked on the main thread, where the message can
                // name the writer.
                if (!res || res->status != 200) ++failures[w];
            }
        });
    }
    for (std::thread& t : threads) t.join();

    for (int w = 0; w < writers; ++w) EXPECT_EQ(failures[w], 0) << "writer " << w;
    std::optional<std::string> stored = service->StoredUserRecord("ann@example.org");
    ASSERT_TRUE(stored);
    std::set<std::string> all;
    for (const auto& list : sent) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.count(*stored), 1u) << "the stored record is one of the writes, whole";
    json final = json::parse(*stored);
    // A writer waits for each answer before its next write. Whichever writer comes last overall
    // must therefore have finished its own series, so the stored Seq is 14. A lower value would
    // mean that an older write had replaced a newer one.
    EXPECT_EQ(final.at("Seq"), writesEach - 1) << "each writer's own writes land in order";
}

TEST_F(ServiceTest, StatusReportsAreStoredPerAccount) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    ASSERT_EQ(Call("PUT", "/api/v1/status/" + key, R"({"Id":"lesson-3","FirstFlag":false,"SecondFlag":true,"Value":4})")
                  ->status,
              200);
    ASSERT_EQ(Call("PUT", "/api/v1/status/" + key, R"({"Id":"lesson-4","FirstFlag":true,"SecondFlag":false,"Value":0})")
                  ->status,
              200);

    // Reports accumulate instead of replacing each other, and they come back in the order in which
    // they were sent.
    auto reports = service->StatusReports("ann@example.org");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Id, "lesson-3");
    EXPECT_FALSE(reports[0].FirstFlag);
    EXPECT_TRUE(reports[0].SecondFlag);
    EXPECT_EQ(reports[0].Value, 4);
    EXPECT_TRUE(reports[1].FirstFlag);
    EXPECT_TRUE(service->StatusReports("bob").empty());
}

TEST_F(ServiceTest, ServerActionResetsProgressAndAnswersWithText) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, R"({"Profile":{"Id":"Ann"}})")->status, 200);

    auto res = Call("DELETE", "/api/v1/action/" + key);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "Your progress has been reset.");
    EXPECT_EQ(service->StoredUserRecord("ann@example.org"), std::nullopt);
    json answer = json::parse(Call("GET", "/api/v1/account/" + key)->body);
    EXPECT_FALSE(answer.at("Account").contains("User"));
    // There is no record left to remove by now, and the answer must still be 200.
    EXPECT_EQ(Call("DELETE", "/api/v1/action/" + key)->status, 200) << "resetting twice is harmless";
    EXPECT_EQ(Call("GET", "/api/v1/account/" + key)->status, 200) << "the key stays valid";
}

TEST_F(ServiceTest, WebPagesAreServed) {
    for (const char* path : {"/account-page", "/courses-page"}) {
        auto res = Call("GET", path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(res->body.find("<html>"), std::string::npos);
    }
}

TEST_F(ServiceTest, LogShowsRequestsButNeverPasswordsOrKeys) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    Call("POST", "/api/v1/login", LoginBody("ann@example.org", "wrong-Guess-9"));
    Call("PUT", "/api/v1/account/" + key, "{}");
    Call("PUT", "/api/v1/status/" + key, "{}");
    Call("DELETE", "/api/v1/action/" + key);
    // This misspelled route and the next path, with the key directly after the version, match no
    // route of the API. The key must still be kept out of the log line for such requests.
    Call("GET", "/api/v1/acount/" + key);
    Call("GET", "/api/v1/" + key);

    std::string log = LogText();
    EXPECT_NE(log.find("POST /api/v1/login 200"), std::string::npos) << log;
    // The masked path shows that the request was logged with its key hidden. Without this check
    // and the one above it, an empty log would pass the search for secrets.
    EXPECT_NE(log.find("PUT /api/v1/account/*** 200"), std::string::npos) << log;
    for (const std::string& secret : {key, std::string(AnnPassword), std::string("wrong-Guess-9")})
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST_F(ServiceTest, StoresNoPasswordOrKeyInClear) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    client.reset();
    // No new service is made afterwards, so TearDown finds a null pointer and skips the stop.
    service.reset(); // closing folds the write-ahead log into the file
    std::ifstream file(dir.path() / "server.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(AnnPassword), std::string::npos);
    EXPECT_EQ(bytes.find(key), std::string::npos);
    // Finding the hash proves that the sign-in reached this file, which gives the two searches
    // above their meaning: the key is absent because only its hash is stored.
    EXPECT_NE(bytes.find(server::Credentials::HashKey(key)), std::string::npos);
    auto mode = std::filesystem::status(dir.path() / "server.db").permissions();
    // The mask keeps the group and other bits, so the file must be closed to everyone but its
    // owner. The owner's own bits are not checked.
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(ServiceTest, AccountsKeysAndRecordsOutliveARestart) {
    std::string key = SignIn("ann@example.org", AnnPassword);
    ASSERT_EQ(Call("PUT", "/api/v1/account/" + key, R"({"Kept":1})")->status, 200);
    client.reset();
    service->Stop();
    EXPECT_FALSE(service->Running());
    service.reset();

    // Options names the same directory again, so the new service opens the existing database. Its
    // port may differ from the old one, which is why the port is stored and the client rebuilt.
    service = std::make_unique<server::Service>(Options());
    port = service->Start();
    client = MakeClient();
    auto res = Call("GET", "/api/v1/account/" + key);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body).at("Account").at("User"), json({{"Kept", 1}}));
    // A login already taken gives false, while an invalid login or password throws.
    EXPECT_FALSE(service->AddAccount("ann@example.org", "another-one")) << "a login is taken once";
}

TEST_F(ServiceTest, AddAccountRefusesEmptyPasswordAndUnprintableLogin) {
    EXPECT_THROW(service->AddAccount("carol", ""), std::invalid_argument);
    EXPECT_THROW(service->AddAccount("", "pw"), std::invalid_argument);
    EXPECT_THROW(service->AddAccount("car\nol", "pw"), std::invalid_argument);
    // The login was used above with an empty password. Success here shows that the refused attempt
    // did not claim it.
    EXPECT_TRUE(service->AddAccount("carol", "carol-pw", false, {"k"}));
    EXPECT_FALSE(SignIn("carol", "carol-pw").empty());
}

TEST_F(ServiceTest, SeedFileAddsNewLoginsAndKeepsExistingOnes) {
    auto seed = dir.path() / "seed.json";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ImportSeed reads it.
    std::ofstream(seed) << R"([{"Login":"dora@example.org","Password":"dora-Pw-5","FullAccess":true,"Courses":["k1"]},
                               {"Login":"ann@example.org","Password":"changed-Pw"}])";
    // The result counts only added accounts: of the two entries, Dora's is new and Ann's is
    // skipped.
    EXPECT_EQ(service->ImportSeed(seed), 1);
    EXPECT_FALSE(SignIn("dora@example.org", "dora-Pw-5").empty());
    EXPECT_FALSE(SignIn("ann@example.org", AnnPassword).empty()) << "an existing account is left as it is";
    EXPECT_EQ(LogText().find("dora-Pw-5"), std::string::npos);

    // Each text breaks one expectation: valid JSON, an array at the top, a password that is
    // present, a password that is not empty, a list for Courses and a boolean for FullAccess.
    const std::vector<std::string> badSeeds = {
        "not json",
        R"({"Login":"x"})",
        R"([{"Login":"x"}])",
        R"([{"Login":"x","Password":""}])",
        R"([{"Login":"x@example.org","Password":"p-long-pw","Courses":"k"}])",
        R"([{"Login":"x@example.org","Password":"p-long-pw","FullAccess":"yes"}])",
    };
    for (const std::string& text : badSeeds) {
        std::ofstream(seed, std::ios::trunc) << text;
        EXPECT_THROW(service->ImportSeed(seed), std::runtime_error) << text;
    }
    EXPECT_THROW(service->ImportSeed(dir.path() / "missing.json"), std::runtime_error);

    // An entry that breaks the sign-in form's rules refuses the file, naming the entry and the rule.
    std::ofstream(seed, std::ios::trunc) << R"([{"Login":"eve@example.org","Password":"eve-Pw-12"},
                                                {"Login":"eve","Password":"eve-Pw-12"}])";
    try {
        service->ImportSeed(seed);
        ADD_FAILURE() << "a login that can never sign in was imported";
    } catch (const std::runtime_error& e) {
        // Entries are numbered from 0, so the second one is entry 1. The length rule belongs to
        // the import, since AddAccount itself accepts shorter logins such as bob and carol.
        EXPECT_NE(std::string(e.what()).find("seed entry 1 (eve) cannot sign in: a login has at least 8 characters"),
                  std::string::npos)
            << e.what();
    }
    // This file varies the password instead: seven characters ending in a space.
    std::ofstream(seed, std::ios::trunc) << R"([{"Login":"eve@example.org","Password":"eve-Pw "}])";
    EXPECT_THROW(service->ImportSeed(seed), std::runtime_error);
    // The password is the one from entry 0 of the two-entry file. That entry came before the
    // refused one, so this sign-in would succeed if entries were added as they were read.
    EXPECT_TRUE(SignIn("eve@example.org", "eve-Pw-12").empty()) << "nothing of a refused file is imported";
}

// Throwaway accounts may hash at libsodium's minimum cost; the default stays at the interactive
// cost, and either hash checks only its own password.
TEST(CredentialsTest, HashCostsAreWrittenInTheHashAndChecked) {
    std::string cheap = server::Credentials::HashPassword("throwaway-Pw-1", server::HashCost::Minimum);
    std::string full = server::Credentials::HashPassword("throwaway-Pw-1");
    // The number after m is the memory cost in KiB, so 8 means 8 KiB and 65536 means 64 MiB. The
    // comma in the searched text keeps a longer number that starts with 8 from matching.
    EXPECT_NE(cheap.find("$m=8,"), std::string::npos) << cheap;
    EXPECT_NE(full.find("$m=65536,"), std::string::npos) << full;
    // VerifyPassword gets no cost argument, because the cost is read from the hash. Hashes of both
    // costs can therefore be checked by the same call.
    EXPECT_TRUE(server::Credentials::VerifyPassword("throwaway-Pw-1", cheap));
    EXPECT_FALSE(server::Credentials::VerifyPassword("throwaway-Pw-2", cheap));
    EXPECT_TRUE(server::Credentials::VerifyPassword("throwaway-Pw-1", full));
}

} // namespace
} // namespace lh::test
