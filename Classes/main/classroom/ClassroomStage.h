#pragma once

#include <string>

#include "classroom/SubjectPage.h"
#include "game/GameStateManager.h"
#include "stage/BasicStage.h"

// The classroom scene of the online world: a stage with no scene of its own that runs the classroom pages
// (the home, the subject pages, the textbook lessons, the video library) one at a time and switches them by
// name. Stage packets change nothing here and the pages' packet handlers reach no session, so the pages work
// over HTTP; their scene commands go out as the stage's. Engine thread.
class ClassroomStage : public SubjectPage::IDelegate, public BasicStage {
public:
    static constexpr int kSceneId = 100014;

    ClassroomStage(GameState::IDelegate* parent, int sceneId);

    // SubjectPage::IDelegate: a page name makes that page current; any other goes up to the stage's parent.
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;
    void SendSceneCmd(PacketBase& packet) override;
    ~ClassroomStage() override;

    // BasicStage
    engine::Scene* CreateScene() override;
    void OnSceneCmd(PacketBase& packet) override;
    void OnPacketArrived(PacketBase& packet) override;
    void ChangeScene(int sceneId) override;
    void OnEnterScene(PacketBase& packet) override;
    void OnChangeScene(PacketBase& packet) override;
    void OnAction(const std::string& name) override;
    void OnInit() override;
    void OnShutdown() override;

    GameState* GetCurrentPage() const { return m_pages.GetGameState(); }

private:
    GameStateManager m_pages;
};
