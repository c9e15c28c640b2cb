// The quiz rank board against the in-process devserver over loopback: ranks and names over the game socket
// (network manager, desktop socket helper, the devserver's ranks and player-data services), the exam's set
// over HTTP from the interface service, then a fresh rank list.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "../../Classes/examine/ExamineTestKit.h"
#include "../../tools/devserver/DevserverTestKit.h"
#include "AccountStore.h"
#include "InterfaceModule.h"
#include "NetworkDrain.h"
#include "PlayerDataModule.h"
#include "RanksModule.h"
#include "Server.h"
#include "engine/2d/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "engine/network/HttpClient.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/KongZiBoardUI.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/NetworkHelper.h"
#include "network/ISocketConnection.h"
#include "network/NetworkManager.h"
#include "player/Actor.h"
#include "util/AppSettings.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace {

using network::NetworkManager;

// The socket module's part: it owns the session and sends what the actor, the look-ups and the rank board
// send, as the contest module does.
class Owner : public NetworkManager::IDelegate,
              public Actor::IService,
              public CommonCmdUtil::IDelegate,
              public RankingCmdUtil::IPacketDelegate {
public:
    void OnConnected() override { ++connects; }
    void OnDisconnected(int) override {}
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    NetworkManager* manager = nullptr;
    int connects = 0;
};

struct Page : KongZiBoardUI::IDelegate {
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    int GetSubject() override { return 1; }
    void OnKongZiDaTiStarted() override { calls.push_back("started"); }
    std::vector<std::string> calls;
};

std::string TextOf(engine::Node* parent, const std::string& name) {
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(parent, name);
    return text ? text->getString() : "<missing>";
}

class RankBoardIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        server.SetRecordHook([this](const std::string& text) {
            if (text.rfind("rank list ", 0) == 0) ++rankLists;
        });
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        server.Find<devserver::PlayerDataModule>()->SetDefaultAccount(10001);
        examinetest::PointRootsAt(server.BaseUrl());
        FMOD::standin::Reset();
        scene = examinetest::RunShippedScene();
        home = engine::Node::create();
        scene->addChild(home);
        host::NetworkHelper::Register();
        manager = new testsupport::WakingNetworkManager(&owner);
        owner.manager = manager;
        actor = new Actor(&owner);
        Game::Instance()->SetPlayer(actor);
        actor->AddToPacketHandlerManager(manager->GetPacketHandlerManager());
        CommonCmdUtil::Instance()->SetDelegate(&owner);
        RankingCmdUtil::Instance()->SetPacketDelegate(&owner);
    }
    void TearDown() override {
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        RankingCmdUtil::Instance()->RemovePacketDelegate(&owner);
        CommonCmdUtil::Instance()->RemoveDelegate(&owner);
        if (actor) actor->RemoveFromPacketHandlerManager(manager->GetPacketHandlerManager());
        if (manager) manager->ForceClose();
        manager = nullptr;
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        actor = nullptr;
        Game::Instance()->Reset();
        engine::network::HttpClient::destroyInstance();
        server.Stop();
        ResourceUtil::setFileNamePath("");
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        AppSettings::Reset();
    }

    template <class Done>
    bool PumpUntil(Done done) {
        return testsupport::DrainUntil(*manager, done);
    }
    // The names shown in the rows, in order.
    static std::vector<std::string> Nicks(KongZiBoardUI* board) {
        std::vector<std::string> nicks;
        for (engine::ui::Widget* item : board->GetListView()->getItems()) {
            nicks.push_back(TextOf(item->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"));
        }
        return nicks;
    }

    engine::testing::EngineScope engine;
    devserver::Server server;
    engine::Scene* scene = nullptr;
    engine::Node* home = nullptr;
    Owner owner;
    Page page;
    NiPointer<testsupport::WakingNetworkManager> manager;
    NiPointer<Actor> actor;
    std::atomic<int> rankLists{0};
};

TEST_F(RankBoardIntegration, RanksAndNamesFromTheServerThenTheExamAndAFreshList) {
    manager->StartConnecting(server.Host().c_str(), server.SocketPort());
    ASSERT_TRUE(PumpUntil([&] { return owner.connects == 1 && !manager->GetSessionToken().empty(); }));
    const devserver::Account* account = server.Find<devserver::PlayerDataModule>()->Store().Find(10001);
    ASSERT_NE(account, nullptr);
    CUtlBuffer logIn;
    devserver::EncodeLogInRecord(*account, logIn);
    actor->DeserializeLogInfo(10001, logIn);
    ASSERT_EQ(actor->GetUserId(), 10001);
    engine::KeyValueStore::getInstance()->setStringForKey("grade", "5");

    ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
    agreement->SetAddNode(home);
    agreement->SetDelegate(&page);
    KongZiBoardUI* board = nullptr;
    for (engine::Node* child : home->getChildren()) {
        if (auto* b = dynamic_cast<KongZiBoardUI*>(child)) board = b;
    }
    ASSERT_NE(board, nullptr);

    const auto& expected = server.Find<devserver::RanksModule>()->Lists().at(96);
    const devserver::AccountStore& store = server.Find<devserver::PlayerDataModule>()->Store();
    ASSERT_TRUE(PumpUntil([&] {
        const auto nicks = Nicks(board);
        return nicks.size() == 50 && nicks.back() != "";
    }));
    const auto nicks = Nicks(board);
    for (size_t i = 0; i < nicks.size(); ++i) {
        ASSERT_NE(store.Find(expected[i].first), nullptr);
        EXPECT_EQ(nicks[i], store.Find(expected[i].first)->name) << i;
    }
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), "5") << "the own rank reply comes after the list";
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), std::to_string(expected[4].second));
    EXPECT_EQ(TextOf(board->GetListView()->getItem(4)->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"),
              "王小明");

    // The exam of grade 5, played against the interface service; its report is followed by a new list.
    ASSERT_TRUE(engine::testing::tap("Button_Start"));
    ASSERT_TRUE(PumpUntil([] { return engine::testing::findNode("nodeContent") != nullptr; }));
    engine::testing::advance(0.35);
    // The questions come in any order: each step taps the right answer that is shown.
    std::vector<std::string> rights = {"0.75", "三国演义", "老师"};
    while (!rights.empty()) {
        bool tapped = false;
        for (auto it = rights.begin(); it != rights.end() && !tapped; ++it) {
            if (engine::testing::tap("text:" + *it)) {
                rights.erase(it);
                tapped = true;
            }
        }
        ASSERT_TRUE(tapped) << rights.size() << " left";
        engine::testing::advance(0.7);
    }
    ASSERT_EQ(page.calls.size(), 2u);
    EXPECT_EQ(page.calls[1], "beat 2 100 1");
    EXPECT_EQ(server.Find<devserver::InterfaceModule>()->Uploads().size(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return rankLists == 2 && Nicks(board).size() == 50 && Nicks(board).back() != ""; }))
        << "the list is asked for again";
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(board->GetRunningExam(), nullptr);
}

}  // namespace
