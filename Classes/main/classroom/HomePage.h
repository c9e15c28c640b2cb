#pragma once

#include <string>

#include "classroom/HomePageScene.h"
#include "game/GameState.h"

// The classroom home: the three subject buttons of the shared home scene. It builds that scene when another
// screen is running, or brings the home menu back on it. Engine thread.
class HomePage : public GameState, public HomePageScene::IListener {
public:
    explicit HomePage(GameState::IDelegate* parent);
    ~HomePage() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnUpdate() override {}
    // The back key does nothing on the classroom home.
    void OnAction(const std::string& name) override;

    // HomePageScene::IListener
    void OnYuWen() override;
    void OnMath() override;
    void OnEnglish() override;

private:
    void Open(const char* name);

    HomePageScene* m_scene = nullptr;  // retained while it may call back
};
