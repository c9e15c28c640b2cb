#include "Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "DevserverTestKit.h"
#include "SessionModule.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;

std::string SampleFile(const std::string& relative) {
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(DefaultDataDir() + "/" + relative, text, error)) << error;
    return text;
}

class RunningServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        client_ = std::make_unique<httplib::Client>(kLoopbackHost, server_.HttpPort());
    }

    Server server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(RunningServerTest, ListensOnLoopbackPortsItPicked) {
    EXPECT_TRUE(server_.Running());
    EXPECT_GT(server_.HttpPort(), 0);
    EXPECT_GT(server_.SocketPort(), 0);
    EXPECT_NE(server_.HttpPort(), server_.SocketPort());
    EXPECT_EQ(server_.Host(), "127.0.0.1");
    EXPECT_EQ(server_.BaseUrl(), "http://127.0.0.1:" + std::to_string(server_.HttpPort()) + "/");
    std::string error;
    EXPECT_FALSE(server_.Start(&error)) << "a server starts once";
    EXPECT_FALSE(error.empty());
}

TEST_F(RunningServerTest, ServesTheConfigurationDocumentWithTheSocketServerInIt) {
    auto reply = client_->Get("/mobile_loading.php?time=1700000000");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/xml; charset=utf-8");
    testkit::ConfigTables tables;
    ASSERT_TRUE(testkit::ReadConfig(reply->body, tables));
    ASSERT_EQ(tables.servers.size(), 1u);
    EXPECT_EQ(tables.servers[0].first, "127.0.0.1");
    EXPECT_EQ(tables.servers[0].second, server_.SocketPort());
    EXPECT_EQ(tables.rank, "kongzi:1|rozodor:1|mofang:0");
    EXPECT_EQ(tables.firstVideos, (std::map<int, std::string>{{1, "成语故事"}, {2, "寓言故事"}}));
    EXPECT_EQ(tables.secondVideos, (std::map<int, std::string>{{3, "英语动画"}}));
    EXPECT_EQ(tables.activities.at("wushui"), 1);
    EXPECT_EQ(tables.activities.at("spring"), 0);
    EXPECT_EQ(tables.heJiaoYu, (std::vector<std::string>{"和教育"}));

    auto again = client_->Get("/mobile_loading.php?time=1700000099");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, reply->body) << "the time only defeats caches";
}

TEST_F(RunningServerTest, ServesStaticFilesAndRefusesPathsOutsideTheDataFolder) {
    struct Case {
        std::string path;
        int status;
        std::string file;  // below files/ when served
        std::string type;
    } cases[] = {
        {"/sample/hello.txt", 200, "sample/hello.txt", "text/plain; charset=utf-8"},
        {"/sample/dot.png", 200, "sample/dot.png", "image/png"},
        {"/sample/none.png", 404, "", ""},
        {"/sample", 404, "", ""},
        {"/../mobile_loading.xml", 403, "", ""},
        {"/sample/../../mobile_loading.xml", 403, "", ""},
        {"/%2e%2e/mobile_loading.xml", 403, "", ""},
        {"/sample/%2E%2E/%2E%2E/mobile_loading.xml", 403, "", ""},
        {"/sample/..%2f..%2fmobile_loading.xml", 403, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = client_->Get(c.path.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(reply->body, SampleFile("files/" + c.file));
            EXPECT_EQ(reply->get_header_value("Content-Type"), c.type);
        } else {
            EXPECT_EQ(reply->body.find("<loading>"), std::string::npos);
        }
    }
}

TEST_F(RunningServerTest, RoutesAndOpcodesAreListedForTheExecutable) {
    bool config = false;
    bool files = false;
    for (const RouteInfo& route : server_.Routes()) {
        config |= route.module == "server-config" && route.usage.rfind("mobile_loading.php?time=", 0) == 0;
        files |= route.module == "static-files" && route.fallback;
    }
    EXPECT_TRUE(config);
    EXPECT_TRUE(files);
    std::map<std::uint32_t, std::string> owners;
    for (const OpcodeInfo& info : server_.Opcodes()) {
        EXPECT_TRUE(owners.emplace(info.opcode, info.module).second) << "one owner per opcode";
    }
    EXPECT_EQ(owners[SessionModule::kOpcode], "session");
    for (std::uint32_t opcode : {0x125914u, 0x125918u, 0x125700u, 0x125F00u, 0x125E00u, 0x125300u, 0x125C00u}) {
        EXPECT_EQ(owners[opcode], "player-data") << std::hex << opcode;
    }
    EXPECT_EQ(owners[0x126600u], "ranks");
    for (std::uint32_t opcode : {0x125A01u, 0x125A02u, 0x125A03u, 0x125A04u, 0x125A08u, 0x125A0Du}) {
        EXPECT_EQ(owners[opcode], "stage") << std::hex << opcode;
    }
    for (std::uint32_t opcode : {0x121000u, 0x121010u, 0x121011u, 0x121001u, 0x121003u, 0x121002u}) {
        EXPECT_EQ(owners[opcode], "sign-in") << std::hex << opcode;
    }
    for (std::uint32_t opcode : {0x121005u, 0x121006u, 0x121007u}) {
        EXPECT_EQ(owners[opcode], "world") << std::hex << opcode;
    }
    for (std::uint32_t opcode : {0x126501u, 0x126502u}) {
        EXPECT_EQ(owners[opcode], "dungeon") << std::hex << opcode;
    }
    for (std::uint32_t opcode : {0x305001u, 0x305002u, 0x305003u}) {
        EXPECT_EQ(owners[opcode], "contest") << std::hex << opcode;
    }
    EXPECT_EQ(owners[0x50005u], "magic-cube");
    for (const OpcodeInfo& info : server_.Opcodes()) {
        const bool both = info.opcode == SessionModule::kOpcode || info.opcode == 0x126600u ||
                          info.opcode == 0x125300u || info.module == "sign-in";
        const SocketSet expected = both ? kBothSockets : info.module == "contest" ? kContestSocket : kGameSocket;
        EXPECT_EQ(info.sockets, expected) << std::hex << info.opcode;
    }
    EXPECT_EQ(owners.size(), 30u);
}

// A module that serves one path, to show that later modules come before the static files.
class HelloModule : public Module {
public:
    explicit HelloModule(std::string path, std::uint32_t opcode = 0) : path_(std::move(path)), opcode_(opcode) {}
    std::string Name() const override { return "hello"; }
    bool Install(Registry& registry, std::string&) override {
        registry.Get(
            path_, [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); },
            path_.substr(1));
        if (opcode_ != 0) {
            registry.OnPacket(opcode_, [](Connection&, Packet&) {});
        }
        return true;
    }

private:
    std::string path_;
    std::uint32_t opcode_;
};

TEST(ServerModulesTest, AddedModulesServeBeforeTheStaticFiles) {
    Server server;
    server.AddModule(std::make_unique<HelloModule>("/sample/hello.txt"));
    ASSERT_TRUE(server.Start());
    httplib::Client client(kLoopbackHost, server.HttpPort());
    auto reply = client.Get("/sample/hello.txt");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "hello");
    EXPECT_NE(server.Find<SessionModule>(), nullptr);
    EXPECT_NE(server.Find<HelloModule>(), nullptr);
}

TEST(ServerModulesTest, ConflictingRegistrationsStopTheStart) {
    struct Case {
        const char* name;
        std::string path;
        std::uint32_t opcode;
        std::string inError;
    } cases[] = {
        {"route", "/mobile_loading.php", 0, "/mobile_loading.php"},
        {"opcode", "/fine", SessionModule::kOpcode, "5000B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        server.AddModule(std::make_unique<HelloModule>(c.path, c.opcode));
        std::string error;
        EXPECT_FALSE(server.Start(&error));
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
        EXPECT_FALSE(server.Running());
    }
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        dir_ = temp_.Path() + "/data";
    }

    testkit::TempDir temp_;
    std::string dir_;
};

TEST_F(DataFolderTest, BadDataStopsTheStartAndFreesThePorts) {
    struct Case {
        const char* name;
        const char* document;  // null: no document
        bool files;
        std::string inError;
    } cases[] = {
        {"no document", nullptr, true, "mobile_loading.xml"},
        {"broken document", "<loading><ServerAddr></loading>", true, "no XML"},
        {"no files folder", "<loading/>", false, "files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.document) {
            std::ofstream(dir_ + "/mobile_loading.xml") << c.document;
        }
        if (c.files) {
            fs::create_directories(dir_ + "/files");
        }
        ServerOptions options;
        options.dataDir = dir_;
        Server server(options);
        std::string error;
        EXPECT_FALSE(server.Start(&error));
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    }
}

TEST_F(DataFolderTest, GivenPortsAreUsedAndATakenPortIsAnError) {
    fs::copy(DefaultDataDir(), dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ServerOptions options;
    options.dataDir = dir_;
    Server first(options);
    ASSERT_TRUE(first.Start());

    options.httpPort = first.HttpPort();
    Server second(options);
    std::string error;
    EXPECT_FALSE(second.Start(&error)) << "the HTTP port is taken";
    EXPECT_FALSE(error.empty());

    options.httpPort = 0;
    options.socketPort = first.SocketPort();
    Server third(options);
    EXPECT_FALSE(third.Start(&error)) << "the socket port is taken";

    first.Stop();
    first.Stop();
    options.httpPort = first.HttpPort();
    options.socketPort = first.SocketPort();
    Server again(options);
    ASSERT_TRUE(again.Start(&error)) << "a stopped server's ports are free: " << error;
    EXPECT_EQ(again.HttpPort(), options.httpPort);
    EXPECT_EQ(again.SocketPort(), options.socketPort);
    httplib::Client client(kLoopbackHost, again.HttpPort());
    auto reply = client.Get("/mobile_loading.php?time=1");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body.find("port=\"" + std::to_string(options.socketPort) + "\""), std::string::npos);
}

// Clients that opened a request and then went quiet each hold a worker; the others are still served,
// while the quiet ones are still connected.
TEST_F(RunningServerTest, QuietClientsDoNotHoldEveryWorker) {
    constexpr int kQuiet = 8;
    std::vector<std::unique_ptr<testkit::TestClient>> quiet;
    for (int i = 0; i < kQuiet; ++i) {
        quiet.push_back(std::make_unique<testkit::TestClient>(server_.HttpPort()));
        ASSERT_TRUE(quiet.back()->SendRaw("GET /mobile_loading.php?time=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    client_->set_read_timeout(20, 0);
    auto res = client_->Get("/mobile_loading.php?time=2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    for (int i = 0; i < kQuiet; ++i) {
        pollfd p{quiet[i]->Fd(), POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 0), 0) << "quiet client " << i << " was dropped before the request was served";
    }
}

TEST(ServerLifecycleTest, StartsAndStopsRepeatedlyWithoutHanging) {
    for (int i = 0; i < 20; ++i) {
        Server server;
        ASSERT_TRUE(server.Start());
        testkit::TestClient client(server.SocketPort());
        ASSERT_TRUE(client.Connected());
        ASSERT_FALSE(client.ReadToken().empty()) << "the server has taken the connection";
        server.Stop();
        EXPECT_TRUE(client.ReadsToEnd()) << "stopping ends the connections";
    }
}

// A service that records each request by the values it names, as a module would.
class RecordingModule : public Module {
public:
    std::string Name() const override { return "recording"; }
    bool Install(Registry& registry, std::string&) override {
        Server* server = &registry.GetServer();
        auto record = [server](const httplib::Request& request, httplib::Response& response) {
            server->Record(RequestRecord(request, {"userid", "wid"}));
            response.set_content("ok", "text/plain");
        };
        registry.Get("/IOS/List", record, "IOS/List?userid=&wid=");
        registry.Post("/IOS/Log", record, "IOS/Log (form userid, wid)");
        return true;
    }
};

TEST(ServerRecordTest, RecordsReachTheHookWithTheNamedValuesOnly) {
    Server server;
    server.AddModule(std::make_unique<RecordingModule>());
    std::mutex mutex;
    std::vector<std::string> records;
    server.SetRecordHook([&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        records.push_back(text);
    });
    ASSERT_TRUE(server.Start());
    httplib::Client client(kLoopbackHost, server.HttpPort());
    ASSERT_TRUE(client.Get("/IOS/List?token=SECRET&wid=120&userid=10001"));
    ASSERT_TRUE(client.Get("/IOS/List"));
    ASSERT_TRUE(client.Post("/IOS/Log", "userid=7&sign=SECRET&wid=%E5%91%A8", "application/x-www-form-urlencoded"));
    server.Stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(records, (std::vector<std::string>{"GET /IOS/List userid=10001 wid=120", "GET /IOS/List",
                                                 "POST /IOS/Log userid=7 wid=周"}));
}

}  // namespace
}  // namespace devserver
