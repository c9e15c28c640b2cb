#pragma once

// A stage state or a stage under a recording parent, with the fixture scenes of tests/fixtures/stage/, a
// signed-in actor whose packets are recorded, and the native dialog recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "network/PacketHandler.h"
#include "network/PacketHandlerManager.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"
#include "stage/Cursor.h"
#include "stage/StageState.h"
#include "util/GameConfigUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"

namespace stagetest {

constexpr int kLocalUser = 10001;
// Scene rows of the fixture configuration: the 400 x 300 yard (type 0, top-right quarter blocked), a bare
// type-0 scene, two type-1 and two type-2 scenes.
constexpr int kYard = 900001;
constexpr int kBare = 900004;
constexpr int kManorA = 900005;
constexpr int kManorB = 900006;
constexpr int kOtherA = 900007;
constexpr int kOtherB = 900008;
constexpr int kBigYard = 900009;

struct Sent {
    uint32_t opcode;
    uint32_t sub;
    std::string body;

    bool operator==(const Sent& o) const { return opcode == o.opcode && sub == o.sub && body == o.body; }
};

inline Sent SentOf(PacketBase& packet) {
    const CUtlBuffer& body = packet.GetBody();
    return {packet.GetOpcode(), packet.GetSubCmd(),
            std::string(reinterpret_cast<const char*>(body.Base()), static_cast<std::size_t>(body.TellPut()))};
}

inline std::string Ints(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<unsigned>(v) >> (8 * i)));
    }
    return out;
}

inline std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        out.append(bytes, 4);
    }
    return out;
}

// The fixture configuration and scenes before the app's resources, the app's folder root, a 1136 x 640
// window.
inline void UseStageFixtures() {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
    engine::FileUtils::getInstance()->setSearchPaths(
        {"tests/fixtures", "tests/fixtures/stage", "res", "res/stage/cursor"});
    ResourceUtil::setFileNamePath("res/");
    GameConfigUtil::Clear();
    engine::testing::installView({1136, 640}, {1136, 640});
}

// A socket module's part: what reaches it by name, what it sends, and its dispatcher.
class RecordingParent : public GameState::IDelegate {
public:
    void ChangeState(const std::string& name, int a, int b) override {
        log.push_back("change " + name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string&) override {
        log.push_back("change text " + name + " " + text);
    }
    void RunCmd(const std::string& name, int value) override {
        log.push_back("cmd " + name + " " + std::to_string(value));
    }
    void SendPacket(PacketBase& packet) override { sent.push_back(SentOf(packet)); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override { dispatcher.AddHandler(handler); }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override { dispatcher.RemoveHandler(handler); }
    void ChangeScene(void* scene, int transition) override {
        scenes.push_back(scene);
        log.push_back("scene " + std::to_string(transition));
    }

    // A packet from the server, through the dispatcher as the network manager delivers it.
    void Deliver(uint32_t opcode, uint32_t sub, const std::string& body = std::string()) {
        PacketBase packet(opcode, sub);
        if (!body.empty()) packet.GetBody().Put(body.data(), static_cast<int>(body.size()));
        dispatcher.OnPacketArrived(packet);
    }

    std::vector<std::string> log;
    std::vector<Sent> sent;
    std::vector<void*> scenes;
    PacketHandlerManager dispatcher;
};

// The socket module as the actor's owner: the actor's own movement packets.
class ActorOwner : public Actor::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(SentOf(packet)); }
    std::vector<Sent> sent;
};

// A stage of the tests: with or without a view (its scene from tests/fixtures/stage/), recording its own commands, scene commands and end.
class TestStage : public BasicStage {
public:
    TestStage(GameState::IDelegate* parent, int sceneId, bool withView, std::vector<std::string>* log)
        : BasicStage(parent, sceneId), m_withView(withView), m_log(log) {}
    ~TestStage() override {
        if (m_log) m_log->push_back("stage " + std::to_string(m_sceneId) + " destroyed");
    }
    engine::Scene* CreateScene() override {
        return m_withView ? CreateSceneWithView(StageScene::create()) : nullptr;
    }
    // The scene's folder is a fixture; the figures are the app's.
    void InitScene() override {
        ResourceUtil::setFileNamePath("tests/fixtures/");
        BasicStage::InitScene();
        ResourceUtil::setFileNamePath("res/");
    }
    void RunCmd(const std::string& name, int value) override {
        if (m_log) m_log->push_back("stage cmd " + name + " " + std::to_string(value));
    }
    void OnSceneCmd(PacketBase& packet) override {
        if (m_log) m_log->push_back("scene cmd " + std::to_string(packet.GetSubCmd()));
    }
    // Swaps in a recording handler before OnInit.
    void SetPacketHandler(NiPointer<PacketHandler> handler) { m_packetHandler = handler; }

private:
    bool m_withView;
    std::vector<std::string>* m_log;
};

// A stage of any scene id that shows the big yard, the size of the hub (2272 x 1280): a pond from
// (800, 400) to (1400, 800) with a walkable island from (1050, 550) to (1150, 650) in it.
class BigYardStage : public TestStage {
public:
    class View : public StageScene {
    public:
        ENGINE_CREATE_FUNC(View)
        engine::Node* LoadScene(int) override { return StageScene::LoadScene(kBigYard); }
    };
    BigYardStage(GameState::IDelegate* parent, int sceneId, std::vector<std::string>* log)
        : TestStage(parent, sceneId, true, log) {}
    engine::Scene* CreateScene() override { return CreateSceneWithView(View::create()); }
};

// Records what a stage registers with its handler.
class RecordingHandler : public PacketHandler {
public:
    void AddHandler(int opcode, IPacketListener* listener) override {
        added.push_back(static_cast<uint32_t>(opcode));
        PacketHandler::AddHandler(opcode, listener);
    }
    void RemoveHandler(int opcode) override {
        removed.push_back(static_cast<uint32_t>(opcode));
        PacketHandler::RemoveHandler(opcode);
    }
    std::vector<uint32_t> added;
    std::vector<uint32_t> removed;
};

class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseStageFixtures();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        actor = new Actor(&owner);
        actor->SetUserId(kLocalUser);
        Game::Instance()->SetPlayer(actor);
    }
    void TearDown() override {
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        StageState::ResetStageTable();
        Cursor::Instance()->OnExitScene();
        actor = nullptr;
        Game::Instance()->Reset();
        engine::testing::runPasses(1);
        GameConfigUtil::Clear();
        ResourceUtil::setFileNamePath("");
    }

    static std::vector<host::EngineJavaHelper::Dialog> Dialogs() { return host::EngineJavaHelper::Shown(); }
    // Presses a button of the native dialog; the answer comes on the next pass.
    static void Press(int index) {
        ASSERT_TRUE(host::EngineJavaHelper::Click(index));
        engine::testing::runPasses(1);
    }

    engine::testing::EngineScope engine_;
    RecordingParent parent;
    ActorOwner owner;
    NiPointer<Actor> actor;
};

}  // namespace stagetest
