#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "player/Actor.h"

namespace engine {
class EventListenerKeyboard;
}  // namespace engine

namespace game {

// What a socket module (game::Module) takes from Game as calls of its own rather than as actions: going to
// the background and coming back.
class IForegroundHandler {
public:
    virtual void OnEnterForeground() = 0;
    virtual void OnEnterBackground() = 0;

protected:
    ~IForegroundHandler() = default;
};

}  // namespace game

// The root of the state tree: the parent of the one current module. It keeps what the host pushed in
// before start (start parameter, tokens), the device kind, the current player and the world id, opens the
// module that the start parameter names and ends the activity when a module leaves.
//
// Engine thread, except the setters and getters of the start parameter and the tokens, which the host's
// natives call from any thread.
class Game : public GameState::IDelegate {
public:
    // Makes a module's top-level state with Game as its parent and the whole start parameter.
    using ModuleFactory = std::function<NiPointer<GameState>(GameState::IDelegate* parent, const std::string& param)>;
    // Makes the textbook-lessons page for ChangeState("RudaDaZeZevu", a, b) with the number a.
    using LessonsPageFactory = std::function<NiPointer<GameState>(GameState::IDelegate* parent, int a)>;

    // One row of the module table.
    struct ModuleRow {
        std::string name;
        ModuleFactory factory;  // empty until that module is part of the build
        bool needsPlayer;       // the module writes the launch user id into the current player
    };

    static constexpr int kDevicePhone = 1;
    static constexpr int kDeviceTablet = 2;

    // Created on first use, from any thread; lives for the process.
    static Game* Instance();

    // Installs the back key and opens the first module: the one the start parameter names, or, without a
    // start parameter, the quiz contest with the development launch text (a setting).
    void Start();
    void ChangeStateByParam(const std::string& param);

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& param, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    // The top level has no connection: packets and handlers stop here.
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    // scene: an engine::Scene*; transition 1 a jump-zoom, 2 a vertical zoom-flip (1.2 s each), else none.
    void ChangeScene(void* scene, int transition) override;

    void OnEnterBackground();
    void OnEnterForeground();
    // The core's orderly end: the current state goes, the sound system is released, the player dropped.
    void Close();
    // The back key becomes the action "key_back" of the current state.
    void InitKeyboardEvent();

    GameState* GetGameState() const { return m_states.GetGameState(); }

    int GetDeviceKind() const { return m_deviceKind; }
    void SetDeviceKind(int kind) { m_deviceKind = kind; }
    Actor* GetPlayer() const { return m_player; }
    // The module that creates a player makes it current, releasing the one before.
    void SetPlayer(NiPointer<Actor> player);
    int GetWorldId() const { return m_worldId; }
    void SetWorldId(int worldId) { m_worldId = worldId; }

    std::string GetStartParam() const { return m_startParam.Get(); }
    void SetStartParam(const std::string& param) { m_startParam.Set(param); }
    std::string GetLoginToken() const { return m_loginToken.Get(); }
    void SetLoginToken(const std::string& token) { m_loginToken.Set(token); }
    // Nothing in the app reads the push token.
    std::string GetPushToken() const { return m_pushToken.Get(); }
    void SetPushToken(const std::string& token) { m_pushToken.Set(token); }

    // The module table, in the order names are compared.
    const std::vector<ModuleRow>& GetModuleTable() const { return m_modules; }
    // Puts the factory into the row of that name; false for a name the table does not have.
    bool SetModuleFactory(const std::string& name, ModuleFactory factory);
    // A module of the host's or a test's own, after the built-in rows; false when the table already has
    // the name (the built-in rows stay as they are).
    bool AddModuleRow(ModuleRow row);
    void SetLessonsPageFactory(LessonsPageFactory factory);

    // Back to the state of a new process (tests): no state, no player, empty texts, the built-in table, no
    // back-key listener.
    void Reset();

private:
    Game();
    ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static std::vector<ModuleRow> BuiltInModules();
    static LessonsPageFactory BuiltInLessonsPage();
    void OpenModule(const ModuleRow& row, const std::string& param);
    void Leave(int code);
    void Notify(void (game::IForegroundHandler::*call)(), const char* action);
    void RemoveKeyboardEvent();

    int m_deviceKind = 0;  // set at start-up
    NiPointer<Actor> m_player;
    int m_worldId = 0;
    GameStateManager m_states;
    std::vector<ModuleRow> m_modules;
    LessonsPageFactory m_lessonsPage;
    engine::EventListenerKeyboard* m_keyListener = nullptr;  // retained while installed

    // A text that the host's threads write and the engine thread reads.
    class SharedText {
    public:
        std::string Get() const {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_text;
        }
        void Set(const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_text = text;
        }

    private:
        mutable std::mutex m_mutex;
        std::string m_text;
    };

    SharedText m_startParam;
    SharedText m_loginToken;
    SharedText m_pushToken;
};
