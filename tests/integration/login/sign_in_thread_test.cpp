// The sign-in against the in-process devserver over loopback, through the real network manager and the
// desktop socket helper, under a small module: the form with a wrong password and then the right one, the
// phone's two accounts, a role created and selected; the login token's road; the QR code's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../Classes/login/LoginTestKit.h"
#include "NetworkDrain.h"
#include "Server.h"
#include "SpewCapture.h"
#include "engine/platform/ProtectedKeys.h"
#include "game/Game.h"
#include "host/NetworkHelper.h"
#include "login/AccountSave.h"
#include "login/Authen.h"
#include "login/Login.h"
#include "network/ISocketConnection.h"
#include "network/NetworkManager.h"
#include "player/Actor.h"
#include "util/ModalAlertDialog.h"
#include "util/QRCodeUtil.h"

namespace {

using Strings = std::vector<std::string>;

struct FixedKey : engine::ProtectedKeyProvider {
    bool GetKey(const std::string&, std::string& out) override {
        out = std::string(32, 'k');
        return true;
    }
};

// What a socket module does for its sign-in: connects when asked, tells the sign-in when the connection
// is up (on a later pass when it already was), drops the connection on failure, and ends with the role.
class Module : public GameState::IDelegate, public network::NetworkManager::IDelegate, public Actor::IService {
public:
    void ChangeState(const std::string& name, int a, int) override { calls.push_back("ChangeState " + name + " " + std::to_string(a)); }
    void ChangeState(const std::string& name, const std::string&, const std::string&) override {
        calls.push_back("ChangeState " + name);
    }
    void RunCmd(const std::string& name, int) override {
        calls.push_back(name);
        if (name == "StartConnect") {
            if (manager->IsConnected()) {
                engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
                    if (login) login->OnConnected();
                });
            } else {
                manager->StartConnecting(host, port);
            }
        } else if (name == "RemoveNetwork") {
            manager->ForceClose();
            manager->Reset();
        } else if (name == "OnSelectRoleDone") {
            done = true;
        }
    }
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override { manager->AddPacketHandler(handler); }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override { manager->RemovePacketHandler(handler); }
    void ChangeScene(void* scene, int) override {
        auto* next = static_cast<engine::Scene*>(scene);
        scenes.push_back(next->getName());
        engine::Director::getInstance()->replaceScene(next);
    }
    void OnConnected() override {
        ++connects;
        if (login) login->OnConnected();
    }
    void OnDisconnected(int code) override { calls.push_back("disconnected " + std::to_string(code)); }

    NiPointer<testsupport::WakingNetworkManager> manager;
    NiPointer<Login> login;
    std::string host;
    int port = 0;
    int connects = 0;
    bool done = false;
    Strings calls;
    Strings scenes;
};

class SignInLoopbackTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        logintest::LoginSceneTest::SetUp();
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        engine::ProtectedKeyProvider::Set(std::make_shared<FixedKey>());
        host::NetworkHelper::Register();
        module_.manager = new testsupport::WakingNetworkManager(&module_);
        module_.host = server_.Host();
        module_.port = server_.SocketPort();
        actor_ = new Actor(&module_);
        Game::Instance()->SetPlayer(actor_);
        actor_->AddToPacketHandlerManager(module_.manager->GetPacketHandlerManager());
        NameAuthen::ResetFirstFailure();
        Show(engine::Scene::create());
    }
    void TearDown() override {
        if (module_.login) module_.login->OnShutdown();
        module_.login = nullptr;
        actor_->RemoveFromPacketHandlerManager(module_.manager->GetPacketHandlerManager());
        module_.manager->ForceClose();
        module_.manager = nullptr;
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        actor_ = nullptr;
        Game::Instance()->Reset();
        engine::ProtectedKeyProvider::Set(nullptr);
        NameAuthen::ResetFirstFailure();
        server_.Stop();
        logintest::LoginSceneTest::TearDown();
    }

    void StartLogin(const std::string& param = "") {
        module_.login = new Login(&module_, 0, param);
        module_.login->OnInit();
        engine::testing::runPasses(1);
    }
    template <class Done>
    bool PumpUntil(Done done) {
        return testsupport::DrainUntil(*module_.manager, done);
    }
    template <class T>
    bool StepIs() const {
        return dynamic_cast<T*>(module_.login->GetCurrentState()) != nullptr;
    }
    Strings Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }
    bool Recorded(const std::string& line) {
        const Strings records = Records();
        return std::find(records.begin(), records.end(), line) != records.end();
    }
    void SignInOnForm(const std::string& name, const std::string& password) {
        for (const char* box : {"Node_Name", "Node_Password"}) {
            ASSERT_NE(logintest::BoxIn(box), nullptr);
            logintest::BoxIn(box)->setText("");
        }
        ASSERT_TRUE(logintest::typeInto("Node_Name", name));
        ASSERT_TRUE(logintest::typeInto("Node_Password", password));
        ASSERT_TRUE(engine::testing::tap("btnLogin"));
    }

    devserver::Server server_;
    Module module_;
    NiPointer<Actor> actor_;
    std::mutex mutex_;
    Strings records_;
};

TEST_F(SignInLoopbackTest, AWrongPasswordThenTheRightOneTwoAccountsAndANewRole) {
    testsupport::SpewCapture log;
    StartLogin();
    ASSERT_EQ(module_.scenes, Strings{"StartScene"});
    ASSERT_TRUE(engine::testing::tap("btnLogin"));
    engine::testing::runPasses(1);
    ASSERT_TRUE(StepIs<NameAuthen>());

    SignInOnForm("13800138000", "wrong-pw");
    ASSERT_TRUE(PumpUntil([&] { return Recorded("sign-in: name 138****8000 -> refused"); }));
    ASSERT_TRUE(PumpUntil([&] { return !module_.manager->IsConnected(); }));
    EXPECT_TRUE(StepIs<NameAuthen>());
    EXPECT_EQ(module_.connects, 1);

    engine::testing::advance(2.1);  // the notice closes
    SignInOnForm("13800138000", "pupil456");
    ASSERT_TRUE(PumpUntil([&] { return StepIs<SelectAccount>(); })) << testing::PrintToString(Records()) << testing::PrintToString(module_.calls);
    EXPECT_EQ(module_.connects, 2);
    engine::testing::runPasses(1);
    EXPECT_EQ(module_.scenes.back(), "UserListScene");
    const auto& accounts = dynamic_cast<SelectAccount*>(module_.login->GetCurrentState())->GetAccounts();
    ASSERT_EQ(accounts.Count(), 2);
    EXPECT_EQ(accounts[0].trueName, "王小明");
    EXPECT_EQ(accounts[1].trueName, "李小红");

    // The second pupil has no role yet.
    ASSERT_TRUE(engine::testing::tap("container/#10001/role/bg/btn"));
    ASSERT_TRUE(engine::testing::tap("btnNext"));
    ASSERT_TRUE(PumpUntil([&] { return module_.done; }));
    EXPECT_EQ(actor_->GetUserIdText(), "10002");
    for (const char* line : {"sign-in: account 10002 chosen", "sign-in: account 10002 has 0 roles",
                             "sign-in: role of account 10002 gender 1 created", "sign-in: account 10002 has 1 role",
                             "sign-in: role 0 of account 10002 selected"}) {
        EXPECT_TRUE(Recorded(line)) << line;
    }
    EXPECT_EQ(module_.connects, 2);
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("pupil456"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("wrong-pw"), std::string::npos) << entry.text;
    }
}

TEST_F(SignInLoopbackTest, TheLoginTokenSignsInWithoutAScreen) {
    Game::Instance()->SetLoginToken("TSLY-DEV-LOGIN-TOKEN-0001");
    StartLogin();
    ASSERT_TRUE(engine::testing::tap("btnLogin"));
    ASSERT_TRUE(PumpUntil([&] { return module_.done; }));
    EXPECT_EQ(actor_->GetUserId(), 10004);
    EXPECT_TRUE(Recorded("sign-in: login token -> account 10004"));
    EXPECT_TRUE(Recorded("sign-in: role 0 of account 10004 selected"));
    EXPECT_EQ(module_.connects, 1);
}

TEST_F(SignInLoopbackTest, TheQRCodeRemembersTheAccountForTheNextLaunches) {
    StartLogin();
    module_.login->ChangeState("QRCodeAuthen", 0, 0);
    engine::testing::runPasses(1);
    ASSERT_TRUE(engine::testing::tap("list/#10000/userinside/btn"));
    engine::testing::runPasses(1);
    ASSERT_TRUE(engine::testing::tap("btnScan"));
    ASSERT_TRUE(QRCodeUtil::OnScanResult("https://portal.test/login?key=HJY-DEV-QRKEY-0001"));
    ASSERT_TRUE(PumpUntil([&] { return module_.done; }));
    std::string name, password, type;
    ASSERT_TRUE(GetSavedAccount(name, password, type));
    EXPECT_EQ(name, "10005");
    EXPECT_EQ(type, "2");

    // The next launch shows the start screen, the one after signs in by itself with the user id.
    module_.login->OnShutdown();
    module_.RunCmd("RemoveNetwork", 0);
    module_.done = false;
    StartLogin();
    EXPECT_TRUE(StepIs<Start>());
    module_.login->OnShutdown();
    StartLogin();
    EXPECT_TRUE(StepIs<AutoAuthen>());
    ASSERT_TRUE(PumpUntil([&] { return module_.done; }));
    EXPECT_TRUE(Recorded("sign-in: user id 10005 -> account 10005"));
    for (const std::string& line : Records()) EXPECT_EQ(line.find("HJY-DEV"), std::string::npos) << line;
}

}  // namespace
