#include "rozodor/RozOdorGameState.h"

#include <utility>

#include "base/Spew.h"

RozOdorGameState::RozOdorGameState(GameState::IDelegate* parent, int grade,
                                   NiPointer<rozodor::ChallengeInfo> challenge, IDelegate* module)
    : GameState(parent), m_grade(grade), m_challenge(std::move(challenge)), m_module(module) {}

void RozOdorGameState::OnInit() {
    GameState::OnInit();
    Msg("%s\n", kNoSceneText);
}

void RozOdorGameState::OnShutdown() {
    m_module = nullptr;
    GameState::OnShutdown();
}

void RozOdorGameState::OnClickBack() {
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("SelectLeiZhu", m_grade, 0);
    }
}

std::string RozOdorGameState::GetMyUserId() { return m_module ? m_module->GetMyUserId() : std::string(); }

std::string RozOdorGameState::GetMyUserName() { return m_module ? m_module->GetMyUserName() : std::string(); }

std::string RozOdorGameState::GetMyAvatarUrl() { return m_module ? m_module->GetMyAvatarUrl() : std::string(); }
