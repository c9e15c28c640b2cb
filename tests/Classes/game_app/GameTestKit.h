#pragma once

// A fresh Game for each test, module states that write down what happens to them, and the host's
// closeActivity recorded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Spew.h"
#include "engine/base/Clock.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/TestKit.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "game/GameState.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/SoundConfigUtil.h"

namespace gametest {

using Journal = std::vector<std::string>;

// Writes "<name>.<event>" into the journal for its life cycle and every action.
class FakeState : public GameState {
public:
    FakeState(IDelegate* parent, std::string name, std::string param, Journal* journal)
        : GameState(parent), name(std::move(name)), param(std::move(param)), journal(journal) {}
    ~FakeState() override { journal->push_back(name + ".destroyed"); }

    void OnInit() override {
        GameState::OnInit();
        journal->push_back(name + ".OnInit");
    }
    void OnShutdown() override {
        journal->push_back(name + ".OnShutdown");
        GameState::OnShutdown();
    }
    void OnAction(const std::string& action) override {
        journal->push_back(name + ".OnAction(" + action + ")");
        actionThread = std::this_thread::get_id();
        if (onAction) {
            onAction(action);
        }
    }

    std::string name;
    std::string param;
    Journal* journal;
    std::thread::id actionThread;
    std::function<void(const std::string&)> onAction;
};

// A socket module: background and foreground come as calls of its own.
class FakeSocketModule : public FakeState, public game::IForegroundHandler {
public:
    using FakeState::FakeState;
    void OnEnterForeground() override { journal->push_back(name + ".OnEnterForeground"); }
    void OnEnterBackground() override { journal->push_back(name + ".OnEnterBackground"); }
};

class GameTest : public ::testing::Test {
protected:
    GameTest() : m_spewHook(GetSpewOutputFunc()) {
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        Game::Instance()->Reset();
        java.record(GetHostActivityClass(), "closeActivity", "(I)V");
    }
    ~GameTest() override {
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        AppSettings::Reset();
        SpewOutputFunc(m_spewHook);
    }

    Game& game() { return *Game::Instance(); }

    // The row `row` makes a FakeState (or T) named after it, with the parameter it was given; the state made
    // last is kept in `made`.
    template <class T = FakeState>
    void Install(const std::string& row) {
        ASSERT_TRUE(game().SetModuleFactory(row, [this, row](GameState::IDelegate* parent, const std::string& param) {
            auto* state = new T(parent, row, param, &journal);
            made = state;
            return NiPointer<GameState>(state);
        }));
    }

    // The exit codes the host was asked to close the activity with.
    std::vector<int> closeCodes() const {
        std::vector<int> codes;
        for (const auto& call : java.callsTo("closeActivity")) {
            codes.push_back(std::get<std::int32_t>(call.args.at(0)));
        }
        return codes;
    }

    Journal journal;
    FakeState* made = nullptr;
    engine::testing::JavaCallRecorder java;
    engine::testing::EngineScope scope;

private:
    SpewOutputFunc_t m_spewHook;
};

}  // namespace gametest
