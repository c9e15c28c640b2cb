#pragma once

#include <string>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "rozodor/ChallengeInfo.h"
#include "rozodor/RozOdorGameState.h"
#include "rozodor/SelectLeiZhu.h"

// Mental arithmetic ("RozOdor|<user id>|<avatar>|<name>|<grade>"): the grade choice when no grade is known,
// the grade's challenges, and the game of the one chosen. Names it does not know ("Exit") and everything
// else go up to its parent. Engine thread.
class RozOdorModule : public GameState,
                      public GameState::IDelegate,
                      public rozodor::SelectLeiZhu::IDelegate,
                      public RozOdorGameState::IDelegate {
public:
    RozOdorModule(GameState::IDelegate* parent, const std::string& param);

    void OnInit() override;
    void OnShutdown() override;

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override { GameState::SendPacket(packet); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;
    void SaveSelectedChallengeInfo(NiPointer<rozodor::ChallengeInfo> challenge) override;
    std::string GetMyUserId() override { return m_userId; }
    std::string GetMyAvatarUrl() override { return m_avatarUrl; }
    std::string GetMyUserName() override { return m_userName; }

    int GetLaunchGrade() const { return m_launchGrade; }
    GameState* GetChild() const { return m_states.GetGameState(); }
    const NiPointer<rozodor::ChallengeInfo>& GetSelectedChallenge() const { return m_selected; }

private:
    GameStateManager m_states;
    NiPointer<rozodor::ChallengeInfo> m_selected;
    std::string m_userId;
    std::string m_avatarUrl;
    std::string m_userName;
    int m_launchGrade = 0;
};
