// The content server's files over HTTP: served whole and binary safe, and nothing outside the folder.
#include "tests/server/ServiceFixture.h"

#include <fstream>

namespace lh::test {
namespace {

// Puts a binary bundle, a JSON catalog and a file just outside the content folder on disk, then
// asks the running service for them over HTTP. What lies inside must come back byte for byte with
// its length and type; what lies outside must stay unreachable however the path is spelled. SetUp
// runs the base fixture first, because the folders it writes to come from there.
class ContentServerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::filesystem::create_directories(ContentDir() / "bundles" / "hub");
        // 10240 bytes that run through every byte value 40 times, so cutting at a zero byte or
        // converting line ends would show.
        for (int i = 0; i < 256 * 40; ++i) binary.push_back(static_cast<char>(i % 256));
        std::ofstream(ContentDir() / "bundles" / "hub" / "scene.bundle", std::ios::binary) << binary;
        std::ofstream(ContentDir() / "catalog.json") << R"({"Entries":[]})";
        std::ofstream(dir.path() / "outside.txt") << "private";
    }

    std::string binary;
};

TEST_F(ContentServerTest, FilesAreServedWholeWithTheirLength) {
    auto res = Call("GET", "/content/bundles/hub/scene.bundle");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->body, binary);
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(binary.size()));
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");

    auto catalog = Call("GET", "/content/catalog.json");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->body, R"({"Entries":[]})");
    EXPECT_EQ(catalog->get_header_value("Content-Type"), "application/json");
}

TEST_F(ContentServerTest, NothingOutsideTheFolderIsReachable) {
    // These links have harmless paths inside the folder, so checking the path text alone would let
    // them through; the target has to be resolved.
    std::filesystem::create_symlink(dir.path() / "outside.txt", ContentDir() / "link.txt");
    std::filesystem::create_directory_symlink(dir.path(), ContentDir() / "up");
    const std::vector<std::string> paths = {
        "/content/../outside.txt",
        "/content/bundles/../../outside.txt",
        "/content/%2e%2e/outside.txt",
        "/content/..%2foutside.txt",
        "/content//etc/passwd",
        "/content/link.txt",
        "/content/up/outside.txt",
        "/content/up/server.db",
        "/content/catalog.json%00.png",
        "/content/missing.json",
        "/content/bundles",
        "/content/",
    };
    for (const std::string& path : paths) {
        auto res = Call("GET", path);
        ASSERT_TRUE(res) << path;
        EXPECT_TRUE(res->status == 400 || res->status == 404) << path << " gave " << res->status;
        EXPECT_EQ(res->body.find("private"), std::string::npos) << path;
    }
}

TEST_F(ContentServerTest, WithoutAContentFolderNothingIsServed) {
    client.reset();
    // Stop ends the old service's hold on the database before the new one starts on it. The
    // catalog is still on disk, so the 404 comes from the cleared option.
    service->Stop();
    auto options = Options();
    options.contentDir.clear();
    service = std::make_unique<server::Service>(options);
    port = service->Start();
    client = MakeClient();
    auto res = Call("GET", "/content/catalog.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

} // namespace
} // namespace lh::test
