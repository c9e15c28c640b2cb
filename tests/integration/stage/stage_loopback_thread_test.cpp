// A stage over loopback: a test stage on the hub's scene under a small module, the real network manager
// and desktop socket helper, the in-process devserver. The scene query and the enter, the residents and
// NPCs listed, a touch walking the local player round the pond (the server keeps the target and a second,
// raw client sees the walk), a resident walking its own path when the server moves it, the raw client
// joining and leaving, and the server's change of scene to the classroom, whose stage enters it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "../../Classes/stage/StageSpineKit.h"
#include "../../tools/devserver/DevserverTestKit.h"
#include "AccountStore.h"
#include "NetworkDrain.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "StageModule.h"
#include "classroom/ClassroomStage.h"
#include "classroom/HomePage.h"
#include "host/NetworkHelper.h"
#include "network/ISocketConnection.h"
#include "network/NetworkManager.h"
#include "stage/EnterStage.h"
#include "util/TimeUtil.h"

namespace {

constexpr int kHub = 100006;

// The socket module's part: the stage state as its one child, its packets on the connection, its scenes
// shown by Game.
class TestModule : public GameState::IDelegate,
                   public network::NetworkManager::IDelegate,
                   public Actor::IService {
public:
    void ChangeState(const std::string& name, int a, int b) override {
        log.push_back("change " + name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string& name, int) override { log.push_back("cmd " + name); }
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override {
        manager->GetPacketHandlerManager().AddHandler(handler);
    }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override {
        manager->GetPacketHandlerManager().RemoveHandler(handler);
    }
    void ChangeScene(void* scene, int transition) override { Game::Instance()->ChangeScene(scene, transition); }
    void OnConnected() override { ++connects; }
    void OnDisconnected(int) override {}

    network::NetworkManager* manager = nullptr;
    int connects = 0;
    std::vector<std::string> log;
    GameStateManager children;
};

class StageLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        stagetest::UseStageFixtures();
        std::string error;
        server.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(recordsMutex);
            records.push_back(text);
        });
        ASSERT_TRUE(server.Start(&error)) << error;
        data = server.Find<devserver::PlayerDataModule>();
        stageService = server.Find<devserver::StageModule>();
        ASSERT_NE(stageService, nullptr);
        data->SetDefaultAccount(10001);
        host::NetworkHelper::Register();
        manager = new testsupport::WakingNetworkManager(&module);
        module.manager = manager;
        actor = new Actor(&module);
        Game::Instance()->SetPlayer(actor);
        actor->AddToPacketHandlerManager(manager->GetPacketHandlerManager());
        StageState::SetStageFactory(kHub, [](GameState::IDelegate* parent, int id) {
            return NiPointer<BasicStage>(new stagetest::BigYardStage(parent, id, nullptr));
        });
    }
    void TearDown() override {
        module.children.Shutdown();
        if (actor) actor->RemoveFromPacketHandlerManager(manager->GetPacketHandlerManager());
        if (manager) manager->ForceClose();
        manager = nullptr;
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        StageState::ResetStageTable();
        Cursor::Instance()->OnExitScene();
        actor = nullptr;
        Game::Instance()->Reset();
        TimeUtil::ClearBenchmark();
        server.Stop();
        GameConfigUtil::Clear();
        ResourceUtil::setFileNamePath("");
    }
    template <class Done>
    bool PumpUntil(Done done) {
        return testsupport::DrainUntil(*manager, done);
    }
    bool Recorded(const std::string& text) {
        std::lock_guard<std::mutex> lock(recordsMutex);
        for (const std::string& r : records) {
            if (r == text) return true;
        }
        return false;
    }
    StageState* State() const { return static_cast<StageState*>(module.children.GetGameState()); }
    BasicStage* Stage() const { return State() ? dynamic_cast<BasicStage*>(State()->GetCurrentState()) : nullptr; }
    NiPointer<Player> Listed(int userId) const {
        return Stage() ? Stage()->GetPlayerManager().GetPlayer(userId) : NiPointer<Player>();
    }
    // A touch of the running stage view at a stage point, as the child's finger gives it.
    void TouchStage(int x, int y) {
        StageScene* view = Stage()->GetSceneView();
        const engine::Vec2 at(x + view->GetRoot()->getPosition().x,
                              view->GetSceneSize().height - y + view->GetRoot()->getPosition().y);
        engine::testing::touch(engine::EventTouch::Phase::Began, at);
        engine::testing::touch(engine::EventTouch::Phase::Ended, at);
        engine::testing::runPasses(1);
    }

    engine::testing::EngineScope engine;
    devserver::Server server;
    devserver::PlayerDataModule* data = nullptr;
    devserver::StageModule* stageService = nullptr;
    std::mutex recordsMutex;
    std::vector<std::string> records;
    TestModule module;
    NiPointer<testsupport::WakingNetworkManager> manager;
    NiPointer<Actor> actor;
};

TEST_F(StageLoopbackTest, AChildWalksTheHubWithTheOthersInIt) {
    manager->StartConnecting(server.Host().c_str(), server.SocketPort());
    ASSERT_TRUE(PumpUntil([&] { return module.connects == 1 && !manager->GetSessionToken().empty(); }));
    // World entry hands over the player record the devserver encodes for the account.
    CUtlBuffer record;
    devserver::EncodePlayerRecord(*data->Store().Find(10001), static_cast<int>(TimeUtil::getTime()), record);
    actor->InitData(record);
    ASSERT_EQ(actor->GetUserId(), 10001);

    module.children.SetGameState(NiPointer<GameState>(new StageState(&module)));
    ASSERT_TRUE(PumpUntil([&] {
        return Stage() && Stage()->GetPlayerManager().GetPlayerCount() == 4 &&
               Stage()->GetNpcManager().GetNpcs().Count() == 3;
    }));
    EXPECT_EQ(Stage()->GetSceneId(), kHub);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), Stage()->GetSceneView()->getParent());
    NiPointer<Player> me = Listed(10001);
    ASSERT_EQ(me, actor->GetPlayer());
    EXPECT_EQ(me->GetX(), 1136);
    EXPECT_EQ(me->GetY(), 1000);
    for (int resident : {10003, 10004, 10005}) EXPECT_NE(Listed(resident), nullptr) << resident;
    EXPECT_EQ(Listed(10004)->GetBuddyInfo().text, "小花猫");
    EXPECT_EQ(Stage()->GetNpcManager().GetNpc(2001)->GetName(), "校长爷爷");
    ASSERT_TRUE(PumpUntil([&] { return Stage()->GetNpcManager().GetNpc(2003)->GetTaskState() == 2; }));
    // The camera keeps the child in the middle of the window.
    EXPECT_FLOAT_EQ(Stage()->GetSceneView()->GetRoot()->getPosition().x, -568);

    // A second pupil comes in on a raw connection.
    data->BindNextConnection(10002);
    devserver::testkit::TestClient other(server.SocketPort());
    ASSERT_FALSE(other.ReadToken().empty());
    ASSERT_TRUE(other.Send(0x125A02, 0));
    devserver::Frame frame;
    ASSERT_TRUE(other.Read(frame));
    ASSERT_EQ(frame.opcode, 0x145A02u);
    ASSERT_TRUE(other.Read(frame));
    ASSERT_EQ(frame.opcode, 0x145A8Du);
    EXPECT_EQ(frame.subCommand, 4u);  // the three residents and the child
    ASSERT_TRUE(PumpUntil([&] { return Listed(10002) != nullptr; }));

    // The child touches the ground right of the pond: the walk goes round it.
    TouchStage(1500, 700);
    EXPECT_TRUE(me->IsMoving());
    EXPECT_GT(me->GetWaypoints().Count(), 1);
    ASSERT_TRUE(other.Read(frame));
    EXPECT_EQ(frame.opcode, 0x145A04u);
    EXPECT_EQ(std::string(frame.body.begin(), frame.body.end()),
              stagetest::Ints({10001}) + stagetest::Floats({1136, 1000, 1500, 700}));
    devserver::StageModule::Point target;
    ASSERT_TRUE(stageService->LastTargetOfUser(10001, &target));
    EXPECT_FLOAT_EQ(target.x, 1500);
    EXPECT_FLOAT_EQ(target.y, 700);
    engine::testing::advance(10.0);  // some 600 pixels at 150 a second
    EXPECT_FALSE(me->IsMoving());
    EXPECT_EQ(me->GetX(), 1500);
    EXPECT_EQ(me->GetY(), 700);

    // The server moves a resident behind the pond's other side: it finds its own way there.
    ASSERT_TRUE(stageService->MoveResident(10003, 1100, 300));
    NiPointer<Player> resident = Listed(10003);
    ASSERT_TRUE(PumpUntil([&] { return resident->GetTargetX() == 1100 && resident->GetTargetY() == 300; }));
    EXPECT_TRUE(resident->IsMoving());
    EXPECT_GT(resident->GetWaypoints().Count(), 1);
    engine::testing::advance(15.0);
    EXPECT_FALSE(resident->IsMoving());
    EXPECT_EQ(resident->GetX(), 1100);
    EXPECT_EQ(resident->GetY(), 300);

    // The raw client leaves.
    other.Close();
    ASSERT_TRUE(PumpUntil([&] { return Listed(10002) == nullptr; }));

    // The teaching building's door: the server names the classroom scene, whose stage enters it, ignores the
    // answer and shows the classroom home; a page's scene command reaches the server.
    PacketBase door(0x125A03, 0);
    door.GetBody().PutInt(7);
    door.GetBody().PutInt(407);
    module.SendPacket(door);
    ClassroomStage* classroom = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        classroom = dynamic_cast<ClassroomStage*>(State()->GetCurrentState());
        return classroom && dynamic_cast<HomePage*>(classroom->GetCurrentPage()) != nullptr;
    }));
    EXPECT_EQ(classroom->GetSceneId(), 100014);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("user 10001 entered scene 100014"); }));
    PacketBase result(0, 13);
    for (int v : {1, 95, 3}) result.GetBody().PutInt(v);
    classroom->SendSceneCmd(result);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("scene command 13 by 10001: 1 95 3"); }));
    EXPECT_EQ(actor->GetStage(), nullptr);
    EXPECT_EQ(classroom->GetPlayerManager().GetPlayerCount(), 0);
    EXPECT_TRUE(module.log.empty());
}

}  // namespace
