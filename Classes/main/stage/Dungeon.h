#pragma once

#include <string>

#include "game/FrameUpdater.h"
#include "game/ComposedState.h"
#include "game/GameState.h"
#include "stage/EnterSceneFailure.h"
#include "stage/EntryTimeout.h"

// The handshake into a dungeon: the enter request with the dungeon number and scene value, the actor's
// record from the reply, one ready packet, then the go that starts the stage state. A failed reply or no
// answer within ten seconds offers to ask again or to leave the module. Engine thread.
class EnterDungeon : public GameState {
public:
    static constexpr const char* kFailedTitle = "错误";
    static constexpr const char* kFailedText = "进入失败，请重试";

    EnterDungeon(GameState::IDelegate* delegate, int number, int value);
    ~EnterDungeon() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;

    int GetNumber() const { return m_number; }
    int GetValue() const { return m_value; }

private:
    void SendEnter();
    void Fail();

    int m_number;
    int m_value;
    bool m_ready;
    EntryTimeout m_timeout;
    EnterSceneFailure m_failure;
};

// The state the socket module starts for "EnterDungeon" with a dungeon number and a scene value.
class Dungeon : public ComposedState {
public:
    static constexpr float kUpdateInterval = 0.1f;
    // The dungeon number of a scene value.
    static constexpr int kNumberOffset = 99997;

    Dungeon(GameState::IDelegate* delegate, int number, int value);
    ~Dungeon() override;

    void OnInit() override;
    void OnShutdown() override;
    void Update(float dt);

    void ChangeState(const std::string& name, int a, int b) override;
    using ComposedState::ChangeState;

    int GetNumber() const { return m_number; }
    int GetValue() const { return m_value; }

private:
    int m_number;
    int m_value;
    FrameUpdater<Dungeon>* m_updater;  // retained
};
