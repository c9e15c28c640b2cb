#pragma once

#include "examine/KongZiBoardUI.h"
#include "stage/BasicStage.h"
#include "stage/teaching/MainBoardUI.h"
#include "stage/teaching/TeacherGuideStep.h"
#include "stage/teaching/TeachingScene.h"
#include "util/MessageBoxUtil.h"

class PacketBase;

// The teaching building's hall: NPC 1070 opens the contest rank board, NPC 1072 the teacher board, the HUD's
// button 0 the learning helper; a first-visit guide points at the teacher. The exercise results reported from
// the teacher board go to the server as scene commands. No scene id of the app's stage table leads here.
// Engine thread.
class TeachingStage : public BasicStage,
                      public MessageBoxUtil::IRankAskDelegate,
                      public TeachingScene::IDelegate,
                      public TeacherGuideStep::IDelegate,
                      public MainBoardUI::IDelegate,
                      public KongZiBoardUI::IDelegate {
public:
    static constexpr int kContestNpc = 1070;
    static constexpr int kTeacherNpc = 1072;
    static constexpr int kBackgroundNpc = 1073;
    static constexpr int kGuideTask = 15110001;
    // Scene commands.
    enum SceneCmd { FINISH_STUDY = 10, GOT_FULL_MARKS = 11, FINISH_NEW_STUDY = 12, BEAT_MONSTER_NUMBER = 13 };
    // The entry walk's offset per coordinate, doubled.
    static constexpr int kWalkLow = -50;
    static constexpr int kWalkHigh = -40;

    TeachingStage(GameState::IDelegate* parent, int sceneId);
    ~TeachingStage() override;

    engine::Scene* CreateScene() override;
    void OnInit() override;
    void OnShutdown() override;
    void OnEnterScene(PacketBase& packet) override;
    void OnSceneCmd(PacketBase& packet) override;
    void OnAddNpc(Npc* npc) override;
    void OnNpcHited(int npcId) override;

    // TeachingScene::IDelegate
    void OnTouchTerrain(const Point_t& point) override;
    void onClickBlackboardButton() override;
    // MessageBoxUtil::IRankAskDelegate
    void onRankAskAgree(bool agree) override;

    // The scene commands; MainBoardUI::IDelegate and KongZiBoardUI::IDelegate.
    void SendFinishStudy(int id) override;
    void SendGotFullMarks(int id) override;
    void SendFinishNewStudy(int id);
    void SendBeatMonsterNumber(int a, int b, int c) override;
    // KongZiBoardUI::IDelegate: as the subject pages answer.
    int GetSubject() override { return 0; }
    void OnKongZiDaTiStarted() override;

    TeacherGuideStep* GetGuide() const { return m_guide; }

private:
    void SendCmd(SceneCmd sub, std::initializer_list<int> values);
    // The boards this stage put on its view, which report to it.
    void CloseBoards();

    TeacherGuideStep* m_guide = nullptr;  // retained
};
