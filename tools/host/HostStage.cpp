/*
 * Reports worlds, stages, players and npcs as they change, and carries out script commands on the
 * running stage. StageWatch::Poll compares the game's state with what the last pass stored and
 * prints the differences; a change of stage empties that store, so the figures of the new stage
 * are reported afresh. The functions in stage_commands act on the game or, through the server
 * given to SetServer, on the in-process devserver, and return false when something they need is
 * absent.
 */
#include "HostStage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "HostOutput.h"
#include "Server.h"
#include "StageModule.h"
#include "WorldModule.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "game/Module.h"
#include "player/Actor.h"
#include "stage/EnterStage.h"
#include "stage/SelectWorldScene.h"
#include "stage/StageState.h"
#include "stage/World.h"
#include "stage/teaching/TeachingStage.h"
#include "util/GameConfigUtil.h"

namespace desktop {

namespace {

// Not owned. While it is null, Others, OpenWorldPicker and GotoScene return false.
devserver::Server* g_server = nullptr;

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Accepts a whole decimal number within the range of int and leaves `value` untouched on failure.
// "12" gives 12, while "12a", an empty text and "3000000000" are refused.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it, so an older error would make a good
    // number fail.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno || !end || *end != '\0' || end == text.c_str() || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// The stage the child is in: the actor's.
BasicStage* CurrentStage() {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetStage() : nullptr;
}

// The world state, when the socket module's current step is one.
World* CurrentWorld() {
    auto* module = dynamic_cast<game::Module*>(Game::Instance()->GetGameState());
    return module ? dynamic_cast<World*>(module->GetCurrentStep()) : nullptr;
}

// Reports the choice and does nothing more, so a world picked here is not entered.
class PickerListener : public SelectWorldScene::IListener {
public:
    void OnSelect(int worldId) override { Output::Say("world picker: world " + std::to_string(worldId) + " chosen"); }
};

// The hall as the app builds it, telling what it sends to the server.
class WatchedTeachingStage : public TeachingStage {
public:
    using TeachingStage::TeachingStage;
    // The overrides print before the base class sends, so the line comes ahead of whatever the
    // sending sets off.
    void SendFinishStudy(int id) override {
        Say(FINISH_STUDY, {id});
        TeachingStage::SendFinishStudy(id);
    }
    void SendGotFullMarks(int id) override {
        Say(GOT_FULL_MARKS, {id});
        TeachingStage::SendGotFullMarks(id);
    }
    void SendBeatMonsterNumber(int a, int b, int c) override {
        Say(BEAT_MONSTER_NUMBER, {a, b, c});
        TeachingStage::SendBeatMonsterNumber(a, b, c);
    }

private:
    static void Say(int sub, std::initializer_list<int> values) {
        std::string line = "board: scene command " + std::to_string(sub);
        for (int v : values) line += " " + std::to_string(v);
        Output::Say(line);
    }
};

}  // namespace

void StageWatch::Poll() {
    PollWorld();
    auto* module = dynamic_cast<game::Module*>(Game::Instance()->GetGameState());
    auto* stages = module ? dynamic_cast<StageState*>(module->GetCurrentStep()) : nullptr;
    // The address serves as an identity and is compared, not dereferenced. It falls back to null
    // once the state is another one, so the next EnterStage is reported again.
    const void* query = stages ? dynamic_cast<EnterStage*>(stages->GetCurrentState()) : nullptr;
    if (query && query != m_query) {
        Output::Say("stage: asking the server for the scene");
    }
    m_query = query;
    BasicStage* stage = CurrentStage();
    if (stage != m_stage) {
        // The old stage is read here after the actor has left it, so m_stage has to be good until
        // this point.
        if (m_stage) {
            Output::Say("stage: left scene " + std::to_string(m_stage->GetSceneId()));
        }
        m_stage = stage;
        // The old figures are dropped without "left" lines. Kept, they would be compared with the
        // new stage's, and a player present in both would not be announced there.
        m_players.clear();
        m_npcs.clear();
        // A stage whose root stands at 0,0 therefore prints no camera line until it moves.
        m_cameraX = m_cameraY = 0;
        if (stage) {
            int32_t w = 0;
            int32_t h = 0;
            stage->GetSceneSize(w, h);
            Output::Say("stage: scene " + std::to_string(stage->GetSceneId()) + " (" + std::to_string(w) + " x " +
                        std::to_string(h) + ")");
        }
    }
    if (stage) {
        PollStage(stage);
    }
}

void StageWatch::PollWorld() {
    World* world = CurrentWorld();
    if (!world) {
        // Forgetting both makes the list and the entered world be reported again when a world
        // state comes back.
        m_worlds = nullptr;
        m_enteringWorld = 0;
        return;
    }
    const auto& worlds = world->GetWorlds();
    // The address of the first item marks the page: a new one prints the list, while changed
    // values inside the same items do not. An empty list prints nothing and leaves the mark as it
    // was.
    const void* first = worlds.Count() > 0 ? static_cast<const WorldList::Item*>(worlds[0]) : nullptr;
    if (first && first != m_worlds) {
        m_worlds = first;
        std::string line = "world: " + std::to_string(world->GetWorldCount()) + " worlds; page:";
        for (const auto& item : worlds) {
            line += " " + std::to_string(item->worldId) + " " + (item->name.empty() ? "(no name)" : item->name) +
                    " " + std::to_string(item->load);
        }
        Output::Say(line);
    }
    // The game's world id counts only in the SelectWorld state. Elsewhere 0 stands for none, so
    // entering the same world a second time prints a new line.
    const int entering = dynamic_cast<SelectWorld*>(world->GetCurrentState()) ? Game::Instance()->GetWorldId() : 0;
    if (entering != 0 && entering != m_enteringWorld) {
        Output::Say("world: entering world " + std::to_string(entering));
    }
    m_enteringWorld = entering;
}

void StageWatch::PollStage(BasicStage* stage) {
    PollPlayers(stage);
    PollNpcs(stage);
    // The camera once the local player stands: a walk moves it every pass.
    const Actor* actor = Game::Instance()->GetPlayer();
    const Player* local = actor ? actor->GetPlayer() : nullptr;
    // The stored camera position keeps its value meanwhile, so a single line with the end position
    // follows when the walk is over.
    if (local && local->IsMoving()) {
        return;
    }
    if (StageScene* view = stage->GetSceneView()) {
        if (engine::Node* root = view->GetRoot()) {
            const engine::Vec2 at = root->getPosition();
            if (at.x != m_cameraX || at.y != m_cameraY) {
                m_cameraX = at.x;
                m_cameraY = at.y;
                Output::Say("stage: camera " + At(static_cast<int>(at.x), static_cast<int>(at.y)));
            }
        }
    }
}

// Builds a map of the players present now and compares it with the last pass: forwards for
// newcomers, starts and arrivals, then backwards for those that left. A walk that starts and ends
// between two passes gives no line, nor does a new target during a walk.
void StageWatch::PollPlayers(BasicStage* stage) {
    const Actor* actor = Game::Instance()->GetPlayer();
    const int local = actor ? actor->GetUserId() : 0;
    std::map<int, Figure> now;
    for (Player* player : stage->GetPlayerManager().GetPlayers()) {
        Figure figure{player->GetX(), player->GetY(), player->IsMoving()};
        const int id = player->GetId();
        const auto seen = m_players.find(id);
        const std::string who = id == local ? std::string("me") : "player " + std::to_string(id);
        // A player first seen while walking gets this line and later the arrival, but no "walks
        // to" line, because it is stored as moving already.
        if (seen == m_players.end()) {
            Output::Say("stage: " + who + " " + player->GetName() + " at " + At(figure.x, figure.y));
        } else if (figure.moving && !seen->second.moving) {
            std::string line = "stage: " + who + " walks to " + At(player->GetTargetX(), player->GetTargetY()) + " by";
            for (const Point_t& p : player->GetWaypoints()) line += " " + At(p.x, p.y);
            Output::Say(line);
        } else if (!figure.moving && seen->second.moving) {
            Output::Say("stage: " + who + " arrived at " + At(figure.x, figure.y));
        }
        now[id] = figure;
    }
    // The local player is named by id here too, not as "me".
    for (const auto& before : m_players) {
        if (now.find(before.first) == now.end()) {
            Output::Say("stage: player " + std::to_string(before.first) + " left");
        }
    }
    m_players = now;
}

void StageWatch::PollNpcs(BasicStage* stage) {
    std::map<int, Figure> now;
    for (Npc* npc : stage->GetNpcManager().GetNpcs()) {
        // The look into `now` keeps an id that occurs twice in the list from being announced twice
        // in one pass.
        if (m_npcs.find(npc->GetId()) == m_npcs.end() && now.find(npc->GetId()) == now.end()) {
            Output::Say("stage: npc " + std::to_string(npc->GetId()) + " " + npc->GetName() + " at " +
                        At(npc->GetX(), npc->GetY()));
        }
        // Npcs are stored as standing and their position is not compared, so one that moves gives
        // no line.
        now[npc->GetId()] = Figure{npc->GetX(), npc->GetY(), false};
    }
    for (const auto& before : m_npcs) {
        if (now.find(before.first) == now.end()) {
            Output::Say("stage: npc " + std::to_string(before.first) + " left");
        }
    }
    m_npcs = now;
}

namespace stage_commands {

void SetServer(devserver::Server* server) { g_server = server; }

bool TouchStage(int x, int y) {
    BasicStage* stage = CurrentStage();
    StageScene* view = stage ? stage->GetSceneView() : nullptr;
    if (!view || !view->GetRoot()) {
        return false;
    }
    const engine::Vec2 offset = view->GetRoot()->getPosition();
    // The given y counts down from the top of the scene while the view's y grows upwards, so it is
    // turned over before the root's offset is added. In a scene 1000 high with the root at
    // -200,-100, the point 500,300 is touched at x 500 - 200 = 300 and y 1000 - 300 - 100 = 600.
    const engine::Vec2 at(x + offset.x, view->GetSceneSize().height - y + offset.y);
    // Both phases are sent at the same point, which makes a tap; without the second the touch
    // would stay open.
    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    engine::testing::touch(engine::EventTouch::Phase::Ended, at);
    return true;
}

bool TouchNpc(int npcId) {
    BasicStage* stage = CurrentStage();
    // The reference keeps the npc alive through its handler, even if that takes it off the stage.
    // The handler is called directly, so neither the npc's place nor the camera matters.
    NiPointer<Npc> npc = stage ? stage->GetNpcManager().GetNpc(npcId) : NiPointer<Npc>();
    if (!npc) {
        return false;
    }
    npc->OnTouchBegan();
    return true;
}

// The first word is the verb and the second the id, and each verb needs its exact number of words:
// "move 7 300 400", "join 7" or "leave 7". Anything else gives false, as does a number that
// ParseInt refuses.
bool Others(const std::vector<std::string>& args) {
    devserver::StageModule* residents = g_server ? g_server->Find<devserver::StageModule>() : nullptr;
    int id = 0;
    if (!residents || args.size() < 2 || !ParseInt(args[1], id)) {
        return false;
    }
    int x = 0;
    int y = 0;
    if (args[0] == "move" && args.size() == 4 && ParseInt(args[2], x) && ParseInt(args[3], y)) {
        return residents->MoveResident(id, x, y);
    }
    if (args[0] == "join" && args.size() == 2) {
        const BasicStage* stage = CurrentStage();
        // Joins the scene the child is in, or kHub when no stage is open.
        return residents->AddResident(stage ? stage->GetSceneId() : devserver::StageModule::kHub, id, 1000, 1100);
    }
    if (args[0] == "leave" && args.size() == 2) {
        return residents->RemoveResident(id);
    }
    return false;
}

bool OpenWorldPicker(const std::vector<std::string>& args) {
    devserver::WorldModule* worlds = g_server ? g_server->Find<devserver::WorldModule>() : nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!args.empty() || !worlds || !running) {
        return false;
    }
    // Static, because the picker stays on screen after this function returns and reports to the
    // listener later.
    static PickerListener listener;
    SelectWorldScene* picker = nullptr;
    SelectWorldScene::createScene(&listener, &picker);
    if (!picker) {
        return false;
    }
    std::vector<SelectWorldScene::item_t> items;
    for (const devserver::WorldModule::World& w : worlds->Worlds()) {
        // Shows one page at most; worlds beyond kPageSize are left out.
        if (items.size() == static_cast<size_t>(WorldList::kPageSize)) break;
        items.push_back({w.id, GameConfigUtil::GetServerName(w.id), w.load});
    }
    picker->UpdateWorldList(items);
    // The extra reference carries the picker from its own scene into the running one. Without it
    // removeFromParent could give up the last reference and destroy the picker before addChild;
    // afterwards the running scene holds it.
    picker->retain();
    picker->removeFromParent();
    running->addChild(picker, 100);
    picker->release();
    return true;
}

bool RegisterTeachingStage(int sceneId) {
    // A scene for which the configuration has no file name is refused before a factory is set for
    // it.
    if (GameConfigUtil::GetSceneFileName(sceneId).empty()) {
        return false;
    }
    StageState::SetStageFactory(sceneId, [](GameState::IDelegate* parent, int id) {
        return NiPointer<BasicStage>(new WatchedTeachingStage(parent, id));
    });
    return true;
}

bool GotoScene(int sceneId) {
    devserver::StageModule* stages = g_server ? g_server->Find<devserver::StageModule>() : nullptr;
    const Actor* actor = Game::Instance()->GetPlayer();
    // The devserver is asked to send the user there, so the game changes scene on the server's
    // word and not by a local call. The actor is tested before its user id is read.
    return stages && actor && stages->SendUserToScene(actor->GetUserId(), sceneId);
}

}  // namespace stage_commands

}  // namespace desktop
