// The player session against the in-process devserver over loopback, through the real network manager and
// the desktop socket helper: the record the devserver encodes for a sample account, the four data requests
// and their replies in the managers, and a second client's world voice counted and named by the look-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/devserver/DevserverTestKit.h"
#include "AccountStore.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "chat/ChatCmdUtil.h"
#include "chat/ChatUIServiceUtil.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "host/NetworkHelper.h"
#include "network/ISocketConnection.h"
#include "NetworkDrain.h"
#include "network/NetworkManager.h"
#include "player/Actor.h"
#include "stage/Player.h"
#include "util/CommonCmdUtil.h"
#include "util/TimeUtil.h"

namespace {

using network::NetworkManager;

// The socket module's part: it owns the session and sends what the actor and the look-ups send.
class Owner : public NetworkManager::IDelegate, public Actor::IService, public CommonCmdUtil::IDelegate {
public:
    void OnConnected() override { ++connects; }
    void OnDisconnected(int code) override { codes.push_back(code); }
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    NetworkManager* manager = nullptr;
    int connects = 0;
    std::vector<int> codes;
};

std::string Utf(const std::string& text) {
    std::string out;
    out.push_back(static_cast<char>(text.size() & 0xFF));
    out.push_back(static_cast<char>(text.size() >> 8));
    return out + text;
}

std::string Int(int v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<unsigned>(v) >> (8 * i));
    return out;
}

class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        data = server.Find<devserver::PlayerDataModule>();
        ASSERT_NE(data, nullptr);
        ChatUIServiceUtil::Instance()->Reset();
        host::NetworkHelper::Register();
        manager = new testsupport::WakingNetworkManager(&owner);
        owner.manager = manager;
        actor = new Actor(&owner);
        Game::Instance()->SetPlayer(actor);
        actor->AddToPacketHandlerManager(manager->GetPacketHandlerManager());
        CommonCmdUtil::Instance()->SetDelegate(&owner);
    }
    void TearDown() override {
        CommonCmdUtil::Instance()->RemoveDelegate(&owner);
        if (actor) actor->RemoveFromPacketHandlerManager(manager->GetPacketHandlerManager());
        if (manager) manager->ForceClose();
        manager = nullptr;
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        ChatUIServiceUtil::Instance()->Reset();
        actor = nullptr;
        Game::Instance()->Reset();
        TimeUtil::ClearBenchmark();
        server.Stop();
    }

    engine::testing::EngineScope engine;
    devserver::Server server;
    devserver::PlayerDataModule* data = nullptr;
    Owner owner;
    NiPointer<testsupport::WakingNetworkManager> manager;

    template <class Done>
    bool PumpUntil(Done done) {
        return testsupport::DrainUntil(*manager, done);
    }
    NiPointer<Actor> actor;
};

TEST_F(PlayerSessionTest, RecordRequestsAndAWorldVoiceOverLoopback) {
    data->SetDefaultAccount(10001);
    manager->StartConnecting(server.Host().c_str(), server.SocketPort());
    ASSERT_TRUE(PumpUntil([&] { return owner.connects == 1 && !manager->GetSessionToken().empty(); }));

    // Sign-in and world entry hand over the records the devserver encodes for the account.
    const devserver::Account* account = data->Store().Find(10001);
    ASSERT_NE(account, nullptr);
    CUtlBuffer logIn;
    devserver::EncodeLogInRecord(*account, logIn);
    actor->DeserializeLogInfo(10001, logIn);
    CUtlBuffer record;
    const int serverTime = static_cast<int>(TimeUtil::getTime()) + 3600;
    devserver::EncodePlayerRecord(*account, serverTime, record);
    actor->InitData(record);
    ASSERT_TRUE(actor->IsDataReady());
    EXPECT_EQ(actor->GetPlayer()->GetName(), "王小明");
    EXPECT_EQ(actor->GetGradeId(), "3");
    EXPECT_EQ(actor->GetGold(), 500);
    EXPECT_EQ(actor->GetPlayer()->GetAvatar()->GetBodyItemId(), 10600127);
    EXPECT_EQ(TimeUtil::GetUnixTime(), serverTime);

    // The four requests went out; their replies fill the managers.
    ASSERT_TRUE(PumpUntil([&] {
        return actor->GetPackageManager().GetPackageCount() == 1 && actor->GetTaskManager().GetTaskCount() == 2 &&
               actor->GetTitleManager().GetTitleCount() == 1 && actor->GetAchievementManager().GetPoints() == 30;
    }));
    EXPECT_EQ(actor->GetPackageManager().GetItemNum(10600001), 500u);
    EXPECT_EQ(actor->GetPackageManager().GetPackage(1)->GetItem(2)->GetProperty("hp"), 10);
    EXPECT_EQ(actor->GetTaskManager().GetTask(2)->GetStep(), 2);
    EXPECT_EQ(actor->GetTaskManager().GetHistoryTaskTime(101), 1766000000);
    EXPECT_EQ(actor->GetTitleManager().GetTitleAt(0)->GetId(), 1);  // the expired title is dropped
    EXPECT_EQ(actor->GetTitleManager().GetCurrentTitleId(), 1);
    EXPECT_EQ(actor->GetAchievementManager().GetAchievementValue(3), 5);

    // Completing a task comes back as finished, with the server's time.
    actor->GetTaskManager().SendTaskComplete(1);
    ASSERT_TRUE(PumpUntil([&] { return actor->GetTaskManager().IsInHistoryList(1); }));
    EXPECT_GT(actor->GetTaskManager().GetHistoryTaskTime(1), 0);

    // A second client, another pupil, speaks to the world.
    data->BindNextConnection(10002);
    devserver::testkit::TestClient second(server.SocketPort());
    ASSERT_TRUE(second.Connected());
    ASSERT_FALSE(second.ReadToken().empty());
    const std::string audio("\x01\x00\x02\x00", 4);
    ASSERT_TRUE(second.Send(0x125C00, 2, Utf("大家好") + Int(4) + audio));
    // Its own voice comes back to it too.
    devserver::Frame echo;
    ASSERT_TRUE(second.Read(echo));
    EXPECT_EQ(echo.opcode, 0x145C00u);
    EXPECT_EQ(echo.subCommand, 2u);

    ASSERT_TRUE(PumpUntil([&] {
        return ChatUIServiceUtil::Instance()->GetNewCount() == 1 &&
               ChatUIServiceUtil::Instance()->getPlayerInfoByPid(10002).name == "李小红";
    }));
    EXPECT_EQ(ChatUIServiceUtil::Instance()->getPlayerInfoByPid(10002).gender, 0);
}

}  // namespace
