// The in-process local service of a default run: a fresh database, one throwaway account.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/LocalService.h"
#include "tests/support/TempDir.h"

namespace {

// Two services live side by side on the same content folder, which shows that each makes up its
// own password.
TEST(LocalService, StartsWithAThrowawayAccountThatCanSignIn) {
    lh::test::TempDir content;
    lh::app::LocalService a(content.path());
    lh::app::LocalService b(content.path());
    EXPECT_EQ(a.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_GE(a.password().size(), 20u);
    EXPECT_NE(a.password(), b.password()); // random per run

    std::string host = a.baseUrl().substr(7, a.baseUrl().size() - 8);
    httplib::Client client("http://" + host);
    std::string body = R"({"Login":")" + a.login() + R"(","Password":")" + a.password() + R"("})";
    auto res = client.Post("/api/v1/login", body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("AccountKey"), std::string::npos);
    // Signing in alone must not create a record; only a save does.
    EXPECT_FALSE(a.StoredUserRecord()); // nothing stored yet
}

// The service itself says when it stored the account's record: once per save, nothing read back.
TEST(LocalService, TellsOfEachSaveOnce) {
    lh::test::TempDir content;
    lh::app::LocalService service(content.path());
    EXPECT_FALSE(service.TakeSavedRecord());
    std::string host = service.baseUrl().substr(7, service.baseUrl().size() - 8);
    httplib::Client client("http://" + host);
    auto login = client.Post("/api/v1/login",
                             R"({"Login":")" + service.login() + R"(","Password":")" + service.password() + R"("})",
                             "application/json");
    ASSERT_TRUE(login && login->status == 200);
    // The key from the sign-in answer names the account in the path of the PUTs below.
    std::string key = nlohmann::json::parse(login->body).at("AccountKey");
    auto put = client.Put("/api/v1/account/" + key, R"({"Profile":{"Points":7}})", "application/json");
    ASSERT_TRUE(put && put->status == 200);
    // Taking the record also clears it, so the second call comes back empty until another save
    // arrives. The body is compared as exact text, so it must come back just as it was sent.
    EXPECT_EQ(service.TakeSavedRecord(), std::optional<std::string>(R"({"Profile":{"Points":7}})"));
    EXPECT_FALSE(service.TakeSavedRecord()) << "once per save";
    // A body that is not JSON gets a 400 and must leave no record to take.
    auto broken = client.Put("/api/v1/account/" + key, "not json", "application/json");
    ASSERT_TRUE(broken && broken->status == 400);
    EXPECT_FALSE(service.TakeSavedRecord()) << "a refused record is no save";
}

} // namespace
