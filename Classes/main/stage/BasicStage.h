#pragma once

#include <cstdint>
#include <string>

#include "base/NiPointer.h"
#include "game/FrameUpdater.h"
#include "game/GameState.h"
#include "stage/EnterSceneFailure.h"
#include "stage/NpcManager.h"
#include "stage/Player.h"
#include "stage/PlayerManager.h"
#include "stage/StageScene.h"

namespace engine {
class Scene;
}

// The state of one 2D stage, the one child of the stage state: it enters the scene on the server, places
// the local player, keeps the players and NPCs in step with the stage packets, walks the local player to
// touched ground, keeps it in view and re-sorts the figures by depth. Derived stages add their view, their
// commands and their scene commands. Engine thread.
class BasicStage : public GameState,
                   public PlayerManager::IDelegate,
                   public NpcManager::IDelegate,
                   public StageScene::IDelegate {
public:
    static constexpr float kUpdateInterval = 1.0f / 60.0f;

    BasicStage(GameState::IDelegate* delegate, int sceneId);
    ~BasicStage() override;

    void OnInit() override;
    void OnShutdown() override;
    // The stage packets; a scene command is dropped while blocked.
    void OnPacketArrived(PacketBase& packet) override;

    // The updater's tick: the players' walks, then the depth order.
    virtual void Update(float dt);
    // The scene change rule by the scenes' types.
    virtual void ChangeScene(int sceneId);
    virtual void RunCmd(const std::string& name, int value);
    // Null here: a stage with a view returns the engine scene that holds its new view (see
    // CreateSceneWithView).
    virtual engine::Scene* CreateScene();
    virtual void InitScene();
    virtual void SendEnterScene();
    virtual void OnEnterScene(PacketBase& packet);
    virtual void OnChangeScene(PacketBase& packet);
    virtual void OnSceneCmd(PacketBase& packet);

    // PlayerManager::IDelegate
    void OnAddPlayer(Player* player) override;
    void OnRemovePlayer(Player* player) override;
    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override;
    // The camera follows the local player.
    void OnPosUpdated(Role* role) override;
    void GetSceneSize(int32_t& width, int32_t& height) override;
    void OnRoleMoveDone(Role* role) override;
    void OnRoleMoveStart(Role* role) override;
    // NpcManager::IDelegate
    void OnAddNpc(Npc* npc) override;
    void OnRemoveNpc(Npc* npc) override;
    void OnNpcHited(int npcId) override;
    // StageScene::IDelegate: touch-to-walk.
    void OnTouchTerrain(const Point_t& point) override;

    // Sends the packet as a scene command (0x125A0D) with the caller's sub-command and body.
    void SendSceneCmd(PacketBase& packet);
    void OnNpcCmd(PacketBase& packet);
    // Takes the player out of the stage's list.
    void RemovePlayer(NiPointer<Player>& player);

    int GetSceneId() const { return m_sceneId; }
    StageScene* GetSceneView() const { return m_sceneView; }
    PlayerManager& GetPlayerManager() { return m_playerManager; }
    NpcManager& GetNpcManager() { return m_npcManager; }
    bool IsSceneCmdBlocked() const { return m_blockSceneCmd; }
    void SetSceneCmdBlocked(bool blocked) { m_blockSceneCmd = blocked; }
    const EnterSceneFailure& GetFailure() const { return m_failure; }

    // The offset that keeps (x, y) of a W x H scene in a w x h window; (0, 0) when the scene fits.
    static void ComputeCameraOffset(float sceneW, float sceneH, float winW, float winH, int x, int y,
                                    int* offsetX, int* offsetY);

protected:
    // For CreateScene: a new engine scene holding the view, which becomes the stage's view.
    engine::Scene* CreateSceneWithView(StageScene* view);
    // The actor's own player, when there is one.
    static Player* LocalPlayer();

    int m_sceneId;
    StageScene* m_sceneView;
    PlayerManager m_playerManager;
    NpcManager m_npcManager;
    bool m_blockSceneCmd;
    FrameUpdater<BasicStage>* m_updater;  // retained

private:
    void Register(bool add);

    engine::Scene* m_scene;  // retained from InitScene to shutdown
    EnterSceneFailure m_failure;
};
