/*
 * Holds one reference on the play scene from OnInit until shutdown or destruction and passes the
 * scene to the parent to be shown. The scene calls back here for its challenge, grade and user
 * texts, and the texts are asked of the module at each call. Letting go cuts the scene's way back
 * before the reference is dropped.
 */
#include "rozodor/RozOdorGameState.h"

#include <utility>

#include "base/Spew.h"

RozOdorGameState::RozOdorGameState(GameState::IDelegate* parent, int grade,
                                   NiPointer<rozodor::ChallengeInfo> challenge, IDelegate* module)
    : GameState(parent), m_grade(grade), m_challenge(std::move(challenge)), m_module(module) {}

RozOdorGameState::~RozOdorGameState() { ReleaseScene(); }

void RozOdorGameState::OnInit() {
    GameState::OnInit();
    m_scene = RozOdorGameScene::CreateScene(this);
    if (!m_scene) {
        Warning("RozOdorGameState: the play scene could not be made\n");
        return;
    }
    // CreateScene returns an autoreleased scene, so m_scene could dangle later without this
    // reference.
    m_scene->retain();
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
}

void RozOdorGameState::ReleaseScene() {
    if (m_scene) {
        // The scene may outlive the state until the next one replaces it: nothing reaches the state then.
        m_scene->ClearDelegate();
        m_scene->release();
        m_scene = nullptr;
    }
}

void RozOdorGameState::OnShutdown() {
    ReleaseScene();
    // From here on the three text getters return empty strings.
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
