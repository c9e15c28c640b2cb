/*
 * Checks over real loopback HTTP which paths a LocalWebServer answers and which it refuses. The
 * fixture writes a small web root, one file outside it and a symlink to each side, then starts the
 * server on a free port. The tests send their requests to that port and judge status, body and
 * content type, and the last one covers starting and stopping on a port that is taken.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "../assets/ZipFixtures.h"
#include "engine/testing/TestKit.h"
#include "host/LocalWebServer.h"

using host::LocalWebServer;
using testsupport::WriteFile;

namespace {

class LocalWebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scope.writablePath() + "httpd/www/";
        WriteFile(root + "velta3/index.html", "<html>game</html>");
        WriteFile(root + "velta3/res/raw-assets/resources/a.mp3", "ID3audio");
        WriteFile(scope.writablePath() + "secret.txt", "do not serve");
        std::filesystem::create_symlink(scope.writablePath() + "secret.txt", root + "velta3/leak.txt");
        std::filesystem::create_symlink(root + "velta3/index.html", root + "velta3/alias.html");
        port = server.Start(0);
        ASSERT_GT(port, 0);
    }

    httplib::Result Get(const std::string& path) {
        httplib::Client c("127.0.0.1", port);
        c.set_url_encode(false);  // the paths go out exactly as written
        c.set_read_timeout(5, 0);
        return c.Get(path.c_str());
    }

    // Declared before server, so it is built first and destroyed last: the engine scope outlasts
    // the server that works inside its writable folder.
    engine::testing::EngineScope scope;
    std::string root;
    LocalWebServer server;  // default root: the writable folder's "httpd/www/"
    int port = -1;
};

}  // namespace

TEST_F(LocalWebServerTest, ServesTheWebRoot) {
    EXPECT_EQ(root, server.WebRoot());
    // The text after the question mark plays no part in finding the file.
    auto r = Get("/velta3/index.html?1700000000&uid=42");
    ASSERT_TRUE(r);
    EXPECT_EQ(200, r->status);
    EXPECT_EQ("<html>game</html>", r->body);
    EXPECT_EQ("text/html; charset=utf-8", r->get_header_value("Content-Type"));

    r = Get("/velta3//res/raw-assets/resources/a.mp3");
    ASSERT_TRUE(r);
    EXPECT_EQ(200, r->status);
    EXPECT_EQ("audio/mpeg", r->get_header_value("Content-Type"));

    r = Get("/velta3/alias.html");  // a link that stays inside the root is fine
    ASSERT_TRUE(r);
    EXPECT_EQ(200, r->status);
}

// Refused paths must get the same 404 as a file that does not exist. leak.txt lies inside the root
// by name but links to secret.txt, so checking the path text alone would let it through.
TEST_F(LocalWebServerTest, NothingOutsideTheRootAndNoListings) {
    for (const char* path : {"/../secret.txt", "/velta3/../../secret.txt", "/%2e%2e/secret.txt",
                             "/velta3/%2E%2E/%2e%2e/secret.txt", "/velta3/leak.txt", "/velta3/", "/velta3", "/",
                             "/./velta3/index.html", "/velta3\\..\\..\\secret.txt", "/missing.html",
                             "/velta3/index.html%00.png",
                             // refused even where it would stay inside the root
                             "/velta3/res/../index.html", "/velta3/res/%2e%2e/index.html"}) {
        auto r = Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(404, r->status) << path;
        EXPECT_EQ(std::string::npos, r->body.find("do not serve")) << path;
    }
    httplib::Client c("127.0.0.1", port);
    auto post = c.Post("/velta3/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_NE(200, post->status);
}

// A failed Start returns -1 and leaves the object usable: the same second server takes the port
// once the first has stopped.
TEST_F(LocalWebServerTest, APortInUseIsReportedAndStopFreesIt) {
    LocalWebServer second(root);
    EXPECT_EQ(-1, second.Start(port));
    EXPECT_FALSE(second.IsRunning());
    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(port, second.Start(port));
    EXPECT_EQ(port, second.Port());
}
