/*
 * Keeps one module running as the current state and is the parent that module calls back into. A
 * launch text such as "math|7" is split at the bars, its first item picks a row of the module
 * table, and the row's factory makes the state from the whole text. Calls from the module come
 * back through the ChangeState overload with numbers, RunCmd and ChangeScene, while the back key
 * and the foreground changes go down to the current state. Leaving drops the state first, then
 * stops the sound, lets go of the player and closes the activity.
 */
#include "game/Game.h"

#include <utility>

#include "base/Spew.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"
#include "fable/FablePage.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/Module.h"
#include "mathlogic/Module.h"
#include "rozodor/RozOdorModule.h"
#include "tolvane/Module.h"
#include "util/AppSettings.h"
#include "velta/Module.h"
#include "util/JniUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/TaskUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/Module.h"

namespace {

constexpr const char* kSource = "Classes/main/game/Game.cpp";
constexpr float kTransitionSeconds = 1.2f;
constexpr int kBackKeyPriority = 1;

}  // namespace

Game* Game::Instance() {
    // Never destroyed: the natives may use it until the process ends, and a module shut down during static
    // destruction would reach services that are already gone.
    static Game* game = new Game();
    return game;
}

namespace {

NiPointer<GameState> MakeFablePage(GameState::IDelegate* parent, const std::string& param) {
    return NiPointer<GameState>(new FablePage(parent, param));
}

}  // namespace

Game::Game() : m_modules(BuiltInModules()), m_lessonsPage(BuiltInLessonsPage()) {}

// The modules by name, compared in this order. A module's row gets its factory when the module is part of
// the build; until then its name opens nothing.
// The textbook lessons from a launch text ("math|<user id>"): the page makes the player session.
static NiPointer<GameState> LessonsFromLaunchText(GameState::IDelegate* parent, const std::string& param) {
    return NiPointer<GameState>(new RudaDaZeZevuPage(parent, param));
}

// Each factory gets the whole launch text, module name included. The flag at the end of a row says
// whether OpenModule must make sure of a current player before it calls the factory; here only
// Fable asks for that. The three subject names open the lessons from a launch text, but in the
// ChangeState overload with numbers the same names mean leaving.
std::vector<Game::ModuleRow> Game::BuiltInModules() {
    return {
        {"RudaDaZeZevu", LessonsFromLaunchText, false},  // the textbook lessons
        {"yuwen", LessonsFromLaunchText, false},
        {"math", LessonsFromLaunchText, false},
        {"english", LessonsFromLaunchText, false},
        {"RozOdor",  // mental arithmetic
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new RozOdorModule(parent, param));
         },
         false},
        {"VevIzOdIzIdi",  // the quiz contest
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new zldbp::Module(parent, param));
         },
         false},
        {"Tolvane",  // weekly content and picture books
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new tolvane::Module(parent, param));
         },
         false},
        {"Fable", MakeFablePage, true},    // the video library
        {"Velta",  // web games
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new velta::Module(parent, param));
         },
         false},
        {"MoFang",  // the magic-cube quiz
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new magiccube::Module(parent, param));
         },
         false},
        {"MathLogic",
         [](GameState::IDelegate* parent, const std::string& param) -> NiPointer<GameState> {
             return NiPointer<GameState>(new mathlogic::Module(parent, param));
         },
         false},
    };
}

// Unlike the table's rows this one takes a subject number, for a page opened from inside the game
// and not by a launch text.
Game::LessonsPageFactory Game::BuiltInLessonsPage() {
    return [](GameState::IDelegate* parent, int subject) {
        return NiPointer<GameState>(new RudaDaZeZevuPage(parent, subject));
    };
}

// The back key is hooked up before a module opens. With a start parameter of "Fable|42" the video
// library opens; with an empty one the development text is used.
void Game::Start() {
    InitKeyboardEvent();
    const std::string param = GetStartParam();
    if (!param.empty()) {
        ChangeStateByParam(param);
        return;
    }
    Msg("no start parameter: the development launch\n");
    ChangeState("VevIzOdIzIdi", AppSettings::Get(AppSettings::kDevLaunchText), std::string());
}

void Game::ChangeStateByParam(const std::string& param) {
    if (param.empty()) {
        return;
    }
    std::vector<std::string> items = Vesk::explode("|", param);
    if (!items.empty()) {
        // Only the lookup uses the first item; the full text goes along, so for "math|7" the page
        // still receives "math|7".
        ChangeState(items[0], param, std::string());
    }
}

// A name without a row is ignored silently and the current state stays.
void Game::ChangeState(const std::string& name, const std::string& param, const std::string& /*extra*/) {
    for (const ModuleRow& row : m_modules) {
        if (row.name == name) {
            OpenModule(row, param);
            return;
        }
    }
}

void Game::OpenModule(const ModuleRow& row, const std::string& param) {
    if (!row.factory) {
        Msg("module %s is not part of this build\n", row.name.c_str());
        return;
    }
    // Must come before the factory call, since the module expects the player while it is being
    // made. A player that already exists is kept. For "Fable|42" the new one gets the id as the
    // text "42" and as the number 42; for plain "Fable" neither is set.
    if (row.needsPlayer && !m_player) {
        // The module writes its launch user id into the current player and needs one to exist.
        std::vector<std::string> items = Vesk::explode("|", param);
        NiPointer<Actor> player = new Actor();
        if (items.size() > 1) {
            player->SetUserIdText(items[1]);
            player->SetUserId(Vesk::atoi(items[1].c_str()));
        }
        SetPlayer(player);
    }
    // Made before the current state is touched, so a factory that returns null leaves the running
    // module in place.
    NiPointer<GameState> state = row.factory(this, param);
    if (!state) {
        Warning("module %s could not be made\n", row.name.c_str());
        return;
    }
    m_states.SetGameState(state);
}

// The overload modules use to move on. The first number depends on the name: for "RudaDaZeZevu" it
// is the subject of the page to open, for the subject names and "Exit" it is the code handed to
// the host. Other names do nothing.
void Game::ChangeState(const std::string& name, int a, int /*b*/) {
    Msg("================ %s, %d, %s\n", kSource, __LINE__, name.c_str());
    if (name == "RudaDaZeZevu") {
        if (!m_lessonsPage) {
            Msg("module %s is not part of this build\n", name.c_str());
            return;
        }
        if (NiPointer<GameState> page = m_lessonsPage(this, a)) {
            m_states.SetGameState(page);
        }
        return;
    }
    if (name == "yuwen" || name == "math" || name == "english" || name == "Exit") {
        Leave(a);
    }
}

// A module leaves: nothing of it stays, and the host ends the activity with the code (0, or 1 when the
// user's play count is used up).
void Game::Leave(int code) {
    // The state goes while the player is still set, and the host is told last, once the game has
    // let go of both.
    m_states.SetGameState(nullptr);
    SoundConfigUtil::StopBGM();
    SoundConfigUtil::StopAllEffects();
    // The module's callbacks may still be on the stack and reach the player.
    ReleaseAfterPass(std::move(m_player));
    m_player = nullptr;
    closeActivity(code);
}

// Only this one command is known; it is passed down to the current state as an action, and its
// number is dropped.
void Game::RunCmd(const std::string& name, int /*value*/) {
    if (name == "webviewclosed") {
        if (GameState* state = GetGameState()) {
            state->OnAction("webviewclosed");
        }
    }
}

// The end of the parent chain: a packet or handler that a state passes up this far is dropped,
// here and in the next two methods.
void Game::SendPacket(PacketBase& /*packet*/) {}

void Game::AddPacketHandler(NiPointer<PacketHandler> /*handler*/) {}

void Game::RemovePacketHandler(NiPointer<PacketHandler> /*handler*/) {}

// The pointer must have been an engine::Scene* when it became void*, because the cast back cannot
// check it. Transition 1 is the jump zoom, 2 the vertical flip, and any other value swaps the
// scene at once.
void Game::ChangeScene(void* scene, int transition) {
    auto* next = static_cast<engine::Scene*>(scene);
    if (!next) {
        Warning("ChangeScene without a scene\n");
        return;
    }
    // A transition is itself a scene that wraps the next one, so the director is given either the
    // wrapper or the scene itself.
    engine::Scene* shown = next;
    if (transition == 1) {
        shown = engine::TransitionScene::create(engine::TransitionScene::Kind::JumpZoom, kTransitionSeconds, next);
    } else if (transition == 2) {
        shown = engine::TransitionScene::create(engine::TransitionScene::Kind::ZoomFlipVertical, kTransitionSeconds,
                                                next);
    }
    engine::Director::getInstance()->replaceScene(shown);
}

void Game::OnEnterBackground() {
    Msg("================ %s, %d\n", kSource, __LINE__);
    Notify(&game::IForegroundHandler::OnEnterBackground, "OnEnterBackground");
}

void Game::OnEnterForeground() {
    Msg("================ %s, %d\n", kSource, __LINE__);
    Notify(&game::IForegroundHandler::OnEnterForeground, "OnEnterForeground");
}

// A socket module hears it as a call of its own; any other state as the action of that name.
void Game::Notify(void (game::IForegroundHandler::*call)(), const char* action) {
    GameState* state = GetGameState();
    if (!state) {
        return;
    }
    // The type of the running state decides, so a state with the interface gets the direct call
    // and not the action as well.
    if (auto* module = dynamic_cast<game::IForegroundHandler*>(state)) {
        (module->*call)();
    } else {
        state->OnAction(action);
    }
}

// States are shut down first, while the sound system and the player still exist. Unlike Leave,
// this does not ask the host to end the activity.
void Game::Close() {
    m_states.Shutdown();
    SoundConfigUtil::ReleaseSytem();
    ReleaseAfterPass(std::move(m_player));
    m_player = nullptr;
}

void Game::InitKeyboardEvent() {
    // Drops an earlier listener, so calling this twice does not deliver one key press twice. The
    // retain below is paired with the release in RemoveKeyboardEvent.
    RemoveKeyboardEvent();
    m_keyListener = engine::EventListenerKeyboard::create();
    m_keyListener->retain();
    m_keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::KEY_BACK) {
            return;
        }
        Msg("==========%s, %d", kSource, __LINE__);
        // Looked up when the key is released, so the action reaches whichever module is current
        // then; with none the key does nothing.
        if (GameState* state = GetGameState()) {
            state->OnAction("key_back");
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_keyListener,
                                                                                             kBackKeyPriority);
}

void Game::RemoveKeyboardEvent() {
    // Makes the call harmless before any listener exists and when repeated.
    if (!m_keyListener) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_keyListener);
    m_keyListener->release();
    m_keyListener = nullptr;
}

void Game::SetPlayer(NiPointer<Actor> player) {
    // The old player may still be in use by callbacks on the stack, so its release is put off. The
    // task state is switched after the new player is in place, and a null player clears it.
    ReleaseAfterPass(std::move(m_player));
    m_player = std::move(player);
    // The task queries of the configuration tables read the current player's tasks.
    TaskUtil::SetTaskState(m_player ? m_player->GetTaskState() : nullptr);
}

// Replaces the factory of an existing row and returns false for an unknown name. An empty factory
// turns the row off, as OpenModule then opens nothing.
bool Game::SetModuleFactory(const std::string& name, ModuleFactory factory) {
    for (ModuleRow& row : m_modules) {
        if (row.name == name) {
            row.factory = std::move(factory);
            return true;
        }
    }
    return false;
}

bool Game::AddModuleRow(ModuleRow row) {
    // A second row of the same name could never be reached, because the lookup stops at the first
    // match, so it is refused.
    for (const ModuleRow& existing : m_modules) {
        if (existing.name == row.name) {
            return false;
        }
    }
    m_modules.push_back(std::move(row));
    return true;
}

void Game::SetLessonsPageFactory(LessonsPageFactory factory) { m_lessonsPage = std::move(factory); }

// Puts the tables back to the built-in ones, undoing SetModuleFactory, AddModuleRow and
// SetLessonsPageFactory. The player is let go at once here and not after the pass as in Leave and
// Close, so this must not be called from a module's own callback.
void Game::Reset() {
    m_states.Shutdown();
    RemoveKeyboardEvent();
    m_player = nullptr;
    TaskUtil::SetTaskState(nullptr);
    m_deviceKind = 0;
    m_worldId = 0;
    m_modules = BuiltInModules();
    m_lessonsPage = BuiltInLessonsPage();
    m_startParam.Set("");
    m_loginToken.Set("");
    m_pushToken.Set("");
}
