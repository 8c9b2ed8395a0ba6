// A running service on an ephemeral loopback port with two accounts, and a client that speaks to
// it the way the app does.
#pragma once

#include "server/Service.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lh::test {

// Gives each test its own running service over a fresh temporary directory, with an empty content
// directory, two accounts and one client. SetUp has to start the service before it builds the
// client, because MakeClient reads the port that Start returns. Requests go through Call, which
// SignIn uses too, while log lines arrive through a callback and are read back with LogText under
// the same mutex.
class ServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* AnnPassword = "ann-Secret-41";
    static constexpr const char* BobPassword = "bob-Secret-77";

    void SetUp() override {
        std::filesystem::create_directories(ContentDir());
        service = std::make_unique<server::Service>(Options());
        ASSERT_TRUE(service->AddAccount("ann@example.org", AnnPassword, false, {"course-a", "course-b"}, "Ann"));
        ASSERT_TRUE(service->AddAccount("bob", BobPassword, true));
        port = service->Start();
        client = MakeClient();
    }

    void TearDown() override {
        // The client goes before the service stops. A test may already have reset the service
        // itself, hence the null check.
        client.reset();
        if (service) service->Stop();
    }

    virtual server::ServiceOptions Options() {
        server::ServiceOptions options;
        options.dbPath = dir.path() / "server.db";
        options.contentDir = ContentDir();
        // The callback may run on a server thread while a test reads the log, so it takes the
        // lock, and it copies the view into a string of its own.
        options.log = [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        };
        return options;
    }

    std::filesystem::path ContentDir() const { return dir.path() / "content"; }

    std::unique_ptr<httplib::Client> MakeClient() const {
        auto made = std::make_unique<httplib::Client>("127.0.0.1", port);
        made->set_connection_timeout(5, 0);
        made->set_read_timeout(10, 0);
        return made;
    }

    static httplib::Result Call(httplib::Client& with, const std::string& method, const std::string& path,
                                const std::string& body = {}) {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.body = body;
        req.set_header("Content-Type", "application/json");
        req.set_header("Accept", "application/json");
        return with.send(req);
    }

    httplib::Result Call(const std::string& method, const std::string& path, const std::string& body = {}) {
        return Call(*client, method, path, body);
    }

    static std::string LoginBody(const std::string& login, const std::string& password) {
        return nlohmann::json{{"Login", login}, {"Password", password}}.dump();
    }

    // Signs in and returns the account key; fails the test when the sign-in fails.
    std::string SignIn(const std::string& login, const std::string& password) {
        // Only a missing response records a failure here. A status other than 200 yields an empty
        // string, which tests use to check that a login is refused.
        auto res = Call("POST", "/api/v1/login", LoginBody(login, password));
        EXPECT_TRUE(res);
        if (!res || res->status != 200) return {};
        return nlohmann::json::parse(res->body).at("AccountKey").get<std::string>();
    }

    std::string LogText() {
        std::lock_guard lock(logMutex);
        std::string all;
        for (const std::string& line : logLines) all += line + "\n";
        return all;
    }

    // Members are destroyed in reverse order, so the directory outlives the service, and so do the
    // mutex and lines its log callback uses.
    TempDir dir;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<httplib::Client> client;
    int port = 0;
};

} // namespace lh::test
