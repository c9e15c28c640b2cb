#pragma once

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "android/LogSink.h"
#include "engine/testing/LogRecorder.h"
#include "base/Spew.h"
#include "engine/testing/TestKit.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "util/MessageBoxUtil.h"
#include "util/MySpewFunc.h"

namespace apputil_test {

// The engine's dialog helper stand-in, its click native, and the app's log hook into a capture.
class NativeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        previousSpew_ = SpewOutputFunc(MySpewFunc);
    }
    void TearDown() override {
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        SpewOutputFunc(previousSpew_);
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
    }

    static host::EngineJavaHelper::Dialog LastShown() {
        std::vector<host::EngineJavaHelper::Dialog> shown = host::EngineJavaHelper::Shown();
        return shown.empty() ? host::EngineJavaHelper::Dialog{} : shown.back();
    }

    engine::testing::EngineScope engine_;
    engine::testing::LogRecorder log_;
    SpewOutputFunc_t previousSpew_ = nullptr;
};

// Records each click with the thread it ran on; withdraws itself when it goes, as owners do.
class RecordingDelegate : public MessageBoxUtil::IDelegate {
public:
    ~RecordingDelegate() override { MessageBoxUtil::RemoveDelegate(this); }
    void onButtonClick(int index) override {
        clicks.push_back(index);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> clicks;
    std::vector<std::thread::id> threads;
};

}  // namespace apputil_test
