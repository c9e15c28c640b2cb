#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoginTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/platform/ProtectedKeys.h"
#include "engine/ui/widgets/Widget.h"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "login/Authen.h"
#include "login/Login.h"
#include "login/Register.h"
#include "network/PacketHandlerManager.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/MessageBoxUtil.h"
#include "util/QRCodeUtil.h"

namespace signintest {

// The socket module as the sign-in sees it: it records what reaches it and runs the scenes it is given.
class FakeModule : public GameState::IDelegate {
public:
    struct Sent {
        std::uint32_t opcode;
        std::uint32_t sub;
        std::string body;
    };

    void ChangeState(const std::string& name, int a, int b) override {
        calls.push_back("ChangeState " + name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override {
        calls.push_back("ChangeState " + name + " '" + text + "' '" + extra + "'");
    }
    void RunCmd(const std::string& name, int value) override {
        calls.push_back("RunCmd " + name + (value ? " " + std::to_string(value) : std::string()));
    }
    void SendPacket(PacketBase& packet) override {
        const CUtlBuffer& body = packet.GetBody();
        sent.push_back({packet.GetOpcode(), packet.GetSubCmd(),
                        std::string(reinterpret_cast<const char*>(body.Base()), body.TellPut())});
    }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override { handlers.AddHandler(handler); }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override { handlers.RemoveHandler(handler); }
    void ChangeScene(void* scene, int /*transition*/) override {
        auto* next = static_cast<engine::Scene*>(scene);
        scenes.push_back(next->getName());
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(next);
        } else {
            director->runWithScene(next);
        }
    }

    // A reply from the server, through the handlers the states registered.
    void Reply(std::uint32_t opcode, std::uint32_t sub, const std::function<void(CUtlBuffer&)>& body = nullptr) {
        NiPointer<PacketBase> packet(new PacketBase(opcode, sub));
        if (body) {
            body(packet->GetBody());
        }
        handlers.OnPacketArrived(*packet);
    }

    // What reached the module since the last look.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<Sent> TakeSent() {
        std::vector<Sent> out;
        out.swap(sent);
        return out;
    }

    std::vector<std::string> calls;
    std::vector<Sent> sent;
    std::vector<std::string> scenes;
    PacketHandlerManager handlers;
};

// Wire bytes of the app's encoding.
inline std::string Int(int v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<unsigned>(v) >> (8 * i));
    return out;
}
inline std::string Utf(const std::string& text) {
    return std::string{static_cast<char>(text.size() & 0xFF), static_cast<char>(text.size() >> 8)} + text;
}

// A key the test chooses for the remembered account.
struct FixedKey : engine::ProtectedKeyProvider {
    bool GetKey(const std::string& /*name*/, std::string& out) override {
        out = std::string(32, 'k');
        return true;
    }
};

// The name of a sign-in step, with what tells its variants apart.
inline std::string StepName(const GameState* state) {
    if (!state) return "none";
    if (auto* s = dynamic_cast<const NameAuthen*>(state)) return "NameAuthen " + std::to_string(s->GetMode());
    if (auto* s = dynamic_cast<const AutoAuthen*>(state)) {
        return "AutoAuthen " + std::to_string(s->GetKind()) + " " + s->GetName();
    }
    if (dynamic_cast<const TokenAuthen*>(state)) return "TokenAuthen";
    if (dynamic_cast<const QRCodeAuthen*>(state)) return "QRCodeAuthen";
    if (dynamic_cast<const Start*>(state)) return "Start";
    if (dynamic_cast<const ReAuthen*>(state)) return "ReAuthen";
    if (dynamic_cast<const SelectAccount*>(state)) return "SelectAccount";
    if (dynamic_cast<const RoleList*>(state)) return "RoleList";
    if (dynamic_cast<const CreateRole*>(state)) return "CreateRole";
    if (dynamic_cast<const SelectRole*>(state)) return "SelectRole";
    return "other";
}

// An account list as the server sends it (before its escapes are decoded).
inline std::string ListOf(const std::vector<std::pair<int, const char*>>& accounts) {
    std::string json = "{\"ResultCode\":1,\"ResultMessage\":\"ok\",\"Value\":[";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const std::string id = std::to_string(accounts[i].first);
        json += std::string(i ? "," : "") + "{\"Avatar\":\"\",\"UserId\":\"" + id + "\",\"gid\":" + id +
                ",\"TrueName\":\"" + accounts[i].second + "\",\"SchoolName\":\"s\",\"UserType\":0,\"MailNum\":\"0\"}";
    }
    return json + "]}";
}

// A fresh engine with the app's resources, the remembered account's key, the host's dialog and scanner
// stand-ins, a player, and a Login under a fake module (made by MakeLogin).
class SignInTest : public logintest::LoginSceneTest {
public:  // the cases' own lambdas drive the fixture
    void SetUp() override {
        logintest::LoginSceneTest::SetUp();
        engine::ProtectedKeyProvider::Set(std::make_shared<FixedKey>());
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        NameAuthen::ResetFirstFailure();
        actor_ = new Actor();
        Game::Instance()->SetPlayer(actor_);
        Show(engine::Scene::create());
    }
    void TearDown() override {
        if (login_) {
            login_->OnShutdown();
            login_ = nullptr;
        }
        engine::testing::runPasses(1);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        QRCodeUtil::RemoveDelegate(QRCodeUtil::GetDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        engine::ProtectedKeyProvider::Set(nullptr);
        NameAuthen::ResetFirstFailure();
        actor_ = nullptr;
        Game::Instance()->Reset();
        logintest::LoginSceneTest::TearDown();
    }

    // A Login made and started; the screen it asked for is running.
    Login& MakeLogin(int mode = 0, const std::string& param = "") {
        login_ = new Login(&module_, mode, param);
        login_->OnInit();
        engine::testing::runPasses(1);
        return *login_;
    }
    std::string Step() const { return StepName(login_ ? login_->GetCurrentState() : nullptr); }
    template <class T>
    T* Current() const {
        return dynamic_cast<T*>(login_->GetCurrentState());
    }
    // Goes to a step as the steps themselves do, and lets its screen run.
    void Go(const std::string& name, int a = 0) {
        login_->ChangeState(name, a, 0);
        engine::testing::runPasses(1);
    }
    void GoText(const std::string& name, const std::string& text, const std::string& extra) {
        login_->ChangeState(name, text, extra);
        engine::testing::runPasses(1);
    }
    static std::string Scene() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running ? running->getName() : "none";
    }
    static bool SceneShows(const std::string& text) {
        return engine::testing::dumpScene().find("text=\"" + text + "\"") != std::string::npos;
    }

    FakeModule module_;
    NiPointer<Login> login_;
    NiPointer<Actor> actor_;
};

}  // namespace signintest
