#pragma once

// The HUD's windows on a running 1136 x 640 scene with the app's layouts: a signed-in actor made from a
// devserver account (so counters and body come through the real records), the look-ups recorded and
// answered by hand, HTTP on a recording transport, a bare stage to hold players.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AccountStore.h"
#include "SpewCapture.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "game/GameState.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"
#include "stage/Player.h"
#include "stage/ui/MainUI.h"
#include "util/CommonCmdUtil.h"
#include "util/GameConfigUtil.h"
#include "util/HttpRequestUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace hudtest {

// One look-up as the app sent it.
struct Lookup {
    int kind = 0;
    int id = 0;
    std::vector<int> ids;
};

class LookupSender : public CommonCmdUtil::IDelegate {
public:
    void SendPacket(PacketBase& packet) override {
        if (packet.GetOpcode() != 0x125300) return;
        CUtlBuffer& body = packet.GetBody();
        CUtlBuffer copy;
        copy.Put(body.Base(), body.TellPut());
        Lookup l;
        l.kind = copy.GetInt();
        l.id = copy.GetInt();
        const int n = copy.GetInt();
        for (int i = 0; i < n && copy.IsValid(); ++i) l.ids.push_back(copy.GetInt());
        sent.push_back(l);
    }
    // The latest request of that kind, or a default one (id 0).
    Lookup Last(int kind) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->kind == kind) return *it;
        }
        return Lookup();
    }
    std::vector<Lookup> sent;
};

// The server's kind-20 answer: user id, name, vip kind, second, gender per entry.
struct InfoEntry {
    int userId;
    std::string name;
    int vipKind = 0;
    int second = 0;
    int gender = 0;
};

inline void AnswerPlayerInfo(int requestId, const std::vector<InfoEntry>& entries) {
    PacketBase packet(0x145300, 0);
    CUtlBuffer& body = packet.GetBody();
    body.PutInt(CommonCmdUtil::KIND_PLAYER_INFO);
    body.PutInt(requestId);
    body.PutInt(static_cast<int>(entries.size()));
    for (const InfoEntry& e : entries) {
        body.PutInt(e.userId);
        body.PutUTF(e.name);
        body.PutInt(e.vipKind);
        body.PutInt(e.second);
        body.PutInt(e.gender);
    }
    CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
}

// The kind-6 answer: user id and site id per entry.
inline void AnswerSiteIds(int requestId, const std::vector<std::pair<int, std::string>>& entries) {
    PacketBase packet(0x145300, 0);
    CUtlBuffer& body = packet.GetBody();
    body.PutInt(CommonCmdUtil::KIND_SITE_NAME);
    body.PutInt(requestId);
    body.PutInt(static_cast<int>(entries.size()));
    for (const auto& e : entries) {
        body.PutInt(e.first);
        body.PutUTF(e.second);
    }
    CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
}

// The socket module's part for the actor: what its managers send.
class ActorOwner : public Actor::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.emplace_back(packet.GetOpcode(), packet.GetSubCmd()); }
    std::vector<std::pair<uint32_t, uint32_t>> sent;
};

// A module as Game's top-level state that writes down what it is asked for.
class RecordingModule : public GameState, public GameState::IDelegate {
public:
    explicit RecordingModule(GameState::IDelegate* parent, std::vector<std::string>* log)
        : GameState(parent), m_log(log) {}
    void ChangeState(const std::string& name, int a, int b) override {
        m_log->push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string&) override {
        m_log->push_back(name + " " + text);
    }
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void*, int) override {}

private:
    std::vector<std::string>* m_log;
};

class HudTest : public ::testing::Test {
protected:
    static constexpr int kUser = 10003;

    void SetUp() override {
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        UseResources({});
        ResourceUtil::setFileNamePath("res/");
        GameConfigUtil::Init();
        engine::testing::installView({1136, 640}, {1136, 640});
        transport_ = std::make_shared<engine::network::RecordingTransport>();
        engine::network::HttpClient::getInstance()->setTransport(transport_);
        engine::network::HttpClient::getInstance()->setWorkerCount(0);
        CommonCmdUtil::Instance()->SetDelegate(&lookups_);
        MainUI::ResetWindowOpeners();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::testing::runPasses(1);
    }
    void TearDown() override {
        Game::Instance()->Reset();
        stage_ = nullptr;
        CommonCmdUtil::Instance()->RemoveDelegate(&lookups_);
        engine::network::HttpClient::destroyInstance();
        ResourceUtil::setFileNamePath("");
        GameConfigUtil::Clear();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
    }

    static void UseResources(const std::vector<std::string>& fixtures) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        std::vector<std::string> paths;
        for (const std::string& f : fixtures) paths.push_back(testsupport::FixturePath("hud/" + f));
        paths.push_back("res");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }

    // The account the actor signs in with: as the devserver keeps it, with these changes.
    static devserver::Account Account(int userId = kUser, int body = 0) {
        devserver::Account a;
        a.userId = userId;
        a.name = "张伟";
        a.gender = 1;
        a.coins = 15;
        a.grade = 4;
        a.gold = 880;
        a.love = 35;
        a.body = body;
        return a;
    }

    // Game's current player, signed in with the account and given its player record.
    Actor* SignIn(const devserver::Account& account) {
        NiPointer<Actor> actor = new Actor(&owner_);
        CUtlBuffer login;
        devserver::EncodeLogInRecord(account, login);
        actor->DeserializeLogInfo(account.userId, login);
        CUtlBuffer record;
        devserver::EncodePlayerRecord(account, 1800000000, record);
        actor->InitData(record);
        Game::Instance()->SetPlayer(actor);
        return actor;
    }

    // A stage without a view, bound to the actor, listing players of these ids and genders in this order;
    // the actor's own id lists the actor's player as it is.
    BasicStage* StageWith(const std::vector<std::pair<int, int>>& players) {
        stage_ = new BasicStage(nullptr, 900001);
        Actor* actor = Game::Instance()->GetPlayer();
        for (const auto& p : players) {
            if (p.first == actor->GetUserId()) {
                stage_->GetPlayerManager().AddPlayer(actor->GetPlayer());
                continue;
            }
            NiPointer<Player> player = stage_->GetPlayerManager().AllocatePlayer();
            player->SetId(p.first);
            player->SetGender(p.second);
            stage_->GetPlayerManager().AddPlayer(player);
        }
        actor->SetStage(stage_);
        return stage_;
    }

    // The first window of that description on the running scene.
    template <typename T>
    T* Window() const {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* window = dynamic_cast<T*>(child)) return window;
        }
        return nullptr;
    }

    // A tap at the middle of a node, as a finger gives it.
    static void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        engine::testing::tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& call : transport_->Calls()) urls.push_back(call.url);
        return urls;
    }

    engine::testing::EngineScope engine_;
    engine::Scene* scene_ = nullptr;
    std::shared_ptr<engine::network::RecordingTransport> transport_;
    LookupSender lookups_;
    ActorOwner owner_;
    NiPointer<BasicStage> stage_;
};

}  // namespace hudtest
