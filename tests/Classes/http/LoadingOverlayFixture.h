/*
 * Builds the stage on which tests drive HttpLoadingUI: the recording HTTP transport of the base
 * fixture, a running scene, and the host classes that show dialogs and report reachability. A test
 * queues transport results, lets Show attach an overlay and start its request, runs the engine
 * until idle, then reads the dialogs and presses their buttons. Results reach m_delegate, which
 * records bodies and error codes apart. The host classes are used through static calls, so SetUp
 * clears and registers them and TearDown unregisters them between tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HttpTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"
#include "util/HttpLoadingUI.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"

namespace httptest {

using host::EngineJavaHelper;

const char* const kFirstFailure = "连接失败，将检查您的网络状况，请稍等！";
const char* const kNoNetwork = "无法连接网络，请退出游戏并检查您的网络状况。";
const char* const kGiveUp = "实在连不上，不玩了！";

// The body and tag are stored before onDone runs, so a hook can already read its own result from
// done.
struct DelegateRecorder : HttpLoadingUI::IDelegate {
    std::vector<std::pair<std::string, int>> done;
    std::vector<int> errors;
    std::function<void()> onDone;
    void OnHttpLoadingReqDone(const std::string& body, int tag) override {
        done.emplace_back(body, tag);
        if (onDone) {
            onDone();
        }
    }
    void OnHttpLoadingReqError(int code) override { errors.push_back(code); }
};

// A running scene, the shipped layouts, the recording HTTP transport, the native dialog and the host's
// reachability.
class HttpLoadingUITest : public httptest::HttpFixture {
protected:
    // The base fixture goes first, so the client has its recording transport and no workers before
    // an overlay can send.
    void SetUp() override {
        HttpFixture::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        ResourceUtil::setFileNamePath("res/");
        EngineJavaHelper::Clear();
        EngineJavaHelper::Register();
        engine::android::registerNatives();
        host::HostActivity::Clear();
        host::HostActivity::Register();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        // One pass lets the director take up the scene before a test adds an overlay to it.
        engine::testing::runPasses(1);
    }
    void TearDown() override {
        // A test may end with a message box still open; its delegate must not stay current for the
        // next test.
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::HostActivity::Unregister();
        EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        HttpFixture::TearDown();
    }

    HttpLoadingUI* Show(const std::string& url = "http://a.test/units", int tag = 7) {
        HttpLoadingUI* ui = HttpLoadingUI::CreateUI(&m_delegate);
        EXPECT_NE(nullptr, ui);
        m_scene->addChild(ui);
        ui->Req(url, tag);
        return ui;
    }

    // With a network: the first series fails and the first dialog shows; the next attempt gets body.
    void FailFirstSeriesThenAnswer(const std::string& body) {
        host::HostActivity::SetReachability(2);
        for (int i = 0; i < 3; ++i) {
            m_transport->Push("", RecordingTransport::Failure("timed out"));
        }
        // Queued up front but not used yet: the three failures take the first three calls, as the
        // count below confirms, and this reply waits for the attempt after the dialog.
        m_transport->Push("", RecordingTransport::Reply(200, body));
        Show();
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(3u, m_transport->CallCount());
        ASSERT_EQ(1u, Dialogs().size());
    }

    std::vector<EngineJavaHelper::Dialog> Dialogs() const { return EngineJavaHelper::Shown(); }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    static void Press(int index) {
        ASSERT_TRUE(EngineJavaHelper::Click(index));
        ASSERT_TRUE(RunUntilIdle());
    }
    static void ExpectDialog(const EngineJavaHelper::Dialog& d, const char* message, const char* button) {
        EXPECT_EQ("", d.title);
        EXPECT_EQ(message, d.message);
        EXPECT_EQ(button, d.first);
        EXPECT_EQ("", d.second) << "one button";
    }
    template <class T>
    T* Find(engine::Node* ui, const char* name) {
        // Gives null both when there is no child of that name and when the child is not a T.
        return dynamic_cast<T*>(ui->findChildByName(name));
    }

    engine::Scene* m_scene = nullptr;
    DelegateRecorder m_delegate;
};

}  // namespace httptest
