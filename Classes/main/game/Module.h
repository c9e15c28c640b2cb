#pragma once

#include <functional>
#include <string>

#include "base/NiPointer.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "network/NetworkManager.h"
#include "player/Actor.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/ServerConfig.h"

namespace game {

// The base of the modules that talk to the game server over the socket. It owns the socket session and the
// player session, fetches the server configuration (one retry after the user's button) and connects, runs
// the online world's steps as its one current child chosen by name, shows the connection dialogs, and holds
// disconnections back while the app is in the background. A fresh connection does nothing here beyond
// passing it on to the current sign-in; derived modules start their sign-in there.
//
// Engine thread (the network manager posts its connection notices there).
class Module : public GameState,
               public GameState::IDelegate,
               public network::NetworkManager::IDelegate,
               public ServerConfig::IListener,
               public Actor::IService,
               public IForegroundHandler,
               public CommonCmdUtil::IDelegate,
               public RankingCmdUtil::IPacketDelegate {
public:
    // Makes a step of the online world with the module as its parent, from the two numbers of ChangeState.
    using StepFactory = std::function<NiPointer<GameState>(Module& parent, int a, int b)>;
    // Runs once the step made is the current child (the world list, or a world entered directly).
    using StepStart = std::function<void(GameState& step, int a, int b)>;
    // Makes the sign-in with the module as its parent (a Login; tests put a fake in its place).
    using LoginFactory = std::function<NiPointer<GameState>(Module& parent, int mode, const std::string& text)>;

    // The steps made by name. The issue that builds a step's state fills its row; until then the name logs
    // "state X is not part of this build" and changes nothing.
    struct StepRow {
        std::string name;   // as ChangeState names it
        std::string state;  // the state it makes, for the log
        StepFactory make;
        StepStart start;
    };

    explicit Module(GameState::IDelegate* parent);
    ~Module() override;

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void OnInit() override;
    void OnShutdown() override;
    void OnUpdate() override;
    void OnPacketArrived(PacketBase& packet) override;
    // Also what the player session, the children and the shared look-ups send through; dropped once the
    // module has shut down.
    void SendPacket(PacketBase& packet) override;
    void OnAction(const std::string& name) override;
    void OnEnterForeground() override;
    void OnEnterBackground() override;
    void OnServerConfigInitDone(bool ok) override;
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;
    void OnConnected() override;
    void OnDisconnected(int code) override;
    virtual void StartConnecting(const std::string& host, int port);
    // A fresh server address from the configuration already loaded, and a new connection.
    virtual void OnReconnect();

    // Leaves the module: the parent ends the activity with code 0.
    void Exit();
    // Closes "def" (the socket only: the session stays listed, so its close is heard), then a new sign-in
    // with the mode and no text becomes the current child.
    void StartLogin(int mode);
    // Sends the player to the map of the current stage's scene entry, at target (0: the current scene).
    void MapTransmission(int target);

    GameState* GetCurrentStep() const { return m_children.GetGameState(); }
    network::NetworkManager* GetNetworkManager() const { return m_network; }
    Actor* GetActor() const { return m_player; }
    bool IsForeground() const { return m_foreground; }
    bool IsRetried() const { return m_retried; }

    // The step rows in the order names are compared; the built-in table is restored by ResetSteps.
    static const std::vector<StepRow>& GetStepTable();
    // Fills the row of that name; false for a name the table does not have.
    static bool SetStepFactory(const std::string& name, StepFactory make, StepStart start = StepStart());
    static void SetLoginFactory(LoginFactory factory);
    static void ResetSteps();

protected:
    // Fetches the server configuration; the answer comes to OnServerConfigInitDone.
    void FetchServerConfig();
    // A module with steps of its own makes one the current child; the old one is shut down first.
    void SetCurrentStep(NiPointer<GameState> step) { m_children.SetGameState(std::move(step)); }

private:
    class Answer;
    class MessageBoxServerConfig;
    class MessageBoxDisconnect;
    class MessageBoxReplace;
    class MessageBoxExit;

    void MakeStep(const std::string& name, int a, int b);
    void MakeLogin(int mode, const std::string& text);
    // The configuration failed, or listed no game server.
    void OnServerConfigFailed();
    // Sends each dialog's answer into the box, or withdraws what this module left current.
    void Popup(const std::string& message, const char* button, Answer* answer);
    void WithdrawAnswers();
    void WithdrawSenders();
    // On a later pass, the current sign-in hears that the connection is up.
    void TellLoginConnected();
    // Connected, and not being closed by StartLogin.
    bool IsOpen() const;

    GameStateManager m_children;
    NiPointer<network::NetworkManager> m_network;
    bool m_foreground;
    bool m_retried;
    NiPointer<Actor> m_player;
    // A configuration fetch is out, or its failure waits for the user's button.
    bool m_fetching;
    // StartLogin closed the socket; its close notice has not come yet.
    bool m_closing;
};

}  // namespace game
