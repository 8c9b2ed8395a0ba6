// The in-process local service of a default run: a fresh database, one throwaway account.
#include <gtest/gtest.h>
#include <httplib.h>

#include "app/LocalService.h"
#include "tests/support/TempDir.h"

namespace {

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
    EXPECT_FALSE(a.StoredUserRecord()); // nothing stored yet
}

} // namespace
