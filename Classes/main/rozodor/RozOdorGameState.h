#pragma once

#include <string>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "rozodor/ChallengeInfo.h"
#include "rozodor/RozOdorGameScene.h"

// The "Game" step of mental arithmetic: shows the play scene of the chosen challenge and is its delegate;
// the scene's back leads to the challenge list of the grade. Engine thread.
class RozOdorGameState : public GameState, public RozOdorGameScene::IDelegate {
public:
    // What the state asks of the module: the child's launch texts.
    class IDelegate {
    public:
        virtual std::string GetMyUserId() = 0;
        virtual std::string GetMyUserName() = 0;
        virtual std::string GetMyAvatarUrl() = 0;

    protected:
        ~IDelegate() = default;
    };

    RozOdorGameState(GameState::IDelegate* parent, int grade, NiPointer<rozodor::ChallengeInfo> challenge,
                     IDelegate* module);
    ~RozOdorGameState() override;

    void OnInit() override;
    void OnShutdown() override;

    // The state's last act: the parent replaces it.
    void OnClickBack() override;
    NiPointer<rozodor::ChallengeInfo> GetChallengeInfo() override { return m_challenge; }
    int GetGrade() override { return m_grade; }
    std::string GetMyUserId() override;
    std::string GetMyUserName() override;
    std::string GetMyAvatarUrl() override;

private:
    void ReleaseScene();

    int m_grade;
    NiPointer<rozodor::ChallengeInfo> m_challenge;
    IDelegate* m_module;
    RozOdorGameScene* m_scene = nullptr;  // retained while the state shows it
};
