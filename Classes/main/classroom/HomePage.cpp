/*
 * Turns taps on the shared home scene's subject buttons into page changes asked of its delegate.
 * OnInit takes a reference to the scene and becomes its listener; OnShutdown or the destructor
 * gives both up.
 */
#include "classroom/HomePage.h"

HomePage::HomePage(GameState::IDelegate* parent) : GameState(parent) {}

HomePage::~HomePage() {
    if (m_scene) {
        if (m_scene->GetListener() == this) m_scene->SetListener(nullptr);
        m_scene->release();
    }
}

void HomePage::OnInit() {
    GameState::OnInit();
    bool made = false;
    m_scene = HomePageScene::Acquire(m_delegate, made);
    if (!m_scene) {
        return;
    }
    if (made) {
        m_scene->StartAnim();
    }
    m_scene->SetListener(this);
    // For a new scene this changes nothing, as StartAnim brings the menu in; on a running one it
    // restores the menu.
    m_scene->setStatus("", made);
}

void HomePage::OnShutdown() {
    if (m_scene) {
        if (m_scene->GetListener() == this) m_scene->SetListener(nullptr);
        m_scene->release();
        m_scene = nullptr;
    }
    GameState::OnShutdown();
}

void HomePage::OnAction(const std::string&) {}

void HomePage::Open(const char* name) {
    if (m_delegate) {
        m_delegate->ChangeState(name, 0, 0);
    }
}

void HomePage::OnYuWen() { Open("yuwen"); }

void HomePage::OnMath() { Open("math"); }

void HomePage::OnEnglish() { Open("english"); }
