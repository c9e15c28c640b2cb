#pragma once

// A module that dials its own sockets, played against the in-process devserver over loopback through its
// network manager and the desktop socket helper, the native dialog recorded and the devserver's records
// kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "../Classes/login/LoginTestKit.h"
#include "Server.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/NetworkHelper.h"
#include "java/JavaCalls.h"
#include "network/ISocketConnection.h"
#include "network/NetworkManager.h"
#include "stage/Cursor.h"
#include "util/AppSettings.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/TimeUtil.h"

namespace moduletest {

class ModuleLoopbackTest : public logintest::LoginSceneTest {
protected:
    // The server started with the site root pointing at it; BeforeStart sets what must be set first.
    void SetUp() override {
        logintest::LoginSceneTest::SetUp();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        BeforeStart();
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        AppSettings::Set(AppSettings::kWebSiteRoot, server_.BaseUrl());
        host::NetworkHelper::Register();
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
    }
    // Whatever the test made of the module goes first, so its sockets close before the helper stops.
    void TearDown() override {
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        Cursor::Instance()->OnExitScene();
        Game::Instance()->Reset();
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
        server_.Stop();
        logintest::LoginSceneTest::TearDown();
    }
    virtual void BeforeStart() {}

    // Passes of the drain interval, waiting between them for what the threads post, until done() holds.
    template <class Done>
    bool PumpUntil(Done done, double seconds = 15.0) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::testing::runPasses(1, network::NetworkManager::kDrainInterval);
            if (done()) return true;
            if (scheduler->pendingFunctionCount() == 0) scheduler->waitForPostedFunction(0.01);
        }
        return done();
    }
    // The devserver wrote the record, or one that starts with the text.
    bool Recorded(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(records_.begin(), records_.end(), text) != records_.end();
    }
    bool RecordedStart(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(records_.begin(), records_.end(),
                           [&text](const std::string& r) { return r.compare(0, text.size(), text) == 0; });
    }

    devserver::Server server_;

private:
    std::mutex mutex_;
    std::vector<std::string> records_;
};

}  // namespace moduletest
