/*
 * Builds a devserver, a running scene, a network manager and an actor for each test, and leaves
 * the connecting to the test, which calls Connect and then waits with PumpUntil. One Owner is the
 * delegate of the manager, the actor and both command utilities, so what they send through it goes
 * out on the one manager. The manager is made before the actor, since the actor puts its packet
 * handlers on the manager's handler list, and teardown takes them off again before the manager is
 * closed.
 */
#pragma once

// A rank board against the in-process devserver over loopback: the shipped scene running, the game socket
// through the network manager and the desktop socket helper, the devserver's ranks and player-data services
// answering for the launch account.

#include <gtest/gtest.h>

#include <string>

#include "../Classes/examine/ExamineTestKit.h"
#include "NetworkDrain.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "engine/2d/Scene.h"
#include "engine/network/HttpClient.h"
#include "engine/testing/TestKit.h"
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

namespace ranktest {

// The socket module's part: it owns the session and sends what the actor, the look-ups and the rank board
// send.
class Owner : public network::NetworkManager::IDelegate,
              public Actor::IService,
              public CommonCmdUtil::IDelegate,
              public RankingCmdUtil::IPacketDelegate {
public:
    void OnConnected() override { ++connects; }
    void OnDisconnected(int) override {}
    // Needs manager to be set: SetUp assigns it before the actor and the two utilities are given
    // this object.
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    network::NetworkManager* manager = nullptr;
    int connects = 0;
};

class RankBoardLoopback : public ::testing::Test {
protected:
    explicit RankBoardLoopback(int account) : account_(account) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        server.Find<devserver::PlayerDataModule>()->SetDefaultAccount(account_);
        FMOD::standin::Reset();
        scene = examinetest::RunShippedScene();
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
        // The nodes go first, while the actor, the manager and the delegates they may still call
        // exist.
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        RankingCmdUtil::Instance()->RemovePacketDelegate(&owner);
        CommonCmdUtil::Instance()->RemoveDelegate(&owner);
        if (actor) actor->RemoveFromPacketHandlerManager(manager->GetPacketHandlerManager());
        if (manager) manager->ForceClose();
        // Drops the fixture's reference. The plain pointer in owner does not keep the manager
        // alive, so nothing may send through owner after this.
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
    // Connected, with the session's token.
    bool Connect() {
        manager->StartConnecting(server.Host().c_str(), server.SocketPort());
        // The connect callback alone is not enough, as the token has to be there too. The count
        // must be exactly 1, so this serves one connection per test.
        return PumpUntil([&] { return owner.connects == 1 && !manager->GetSessionToken().empty(); });
    }

    // Members are destroyed from the last to the first: the two pointers let go before owner and
    // the server, and the engine ends last.
    engine::testing::EngineScope engine;
    devserver::Server server;
    engine::Scene* scene = nullptr;
    Owner owner;
    NiPointer<testsupport::WakingNetworkManager> manager;
    NiPointer<Actor> actor;

private:
    int account_;
};

}  // namespace ranktest
