#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SpewCapture.h"
#include "TestPaths.h"
#include "chat/ChatUIServiceUtil.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "fmod/fmod.hpp"
#include "stage/ui/MainUI.h"
#include "stage/ui/Marquee.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace overlaystest {

// A running 1136 x 640 scene on a fresh engine, the app's resources found as at start-up (fixture folders
// may go first), and the process-wide overlay state of a new process.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        FMOD::standin::Reset();
        // Sound runs on the engine's clock, turned from seconds into milliseconds, so advancing
        // engine time moves sounds on as well.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        // Paths and prefix come before the configuration is read, because it is looked up through
        // them.
        UseResources({});
        ResourceUtil::setFileNamePath("res/");
        GameConfigUtil::Init();
        engine::testing::installView({1136, 640}, {1136, 640});
        ChatUIServiceUtil::Instance()->Reset();
        MainUI::ResetRememberedShown();
        for (int w = 0; w < MainUI::WINDOW_COUNT; ++w) {
            MainUI::SetWindowOpener(static_cast<MainUI::Window>(w), nullptr);
        }
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::testing::runPasses(1);
    }
    void TearDown() override {
        // Runs while engine_ is still alive, as members are destroyed only after TearDown; the
        // singletons therefore let go of their nodes in time.
        Marquee::Instance()->Reset();
        ChatUIServiceUtil::Instance()->Reset();
        MainUI::ResetRememberedShown();
        for (int w = 0; w < MainUI::WINDOW_COUNT; ++w) {
            MainUI::SetWindowOpener(static_cast<MainUI::Window>(w), nullptr);
        }
        ResourceUtil::setFileNamePath("");
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
    }

    // The fixture folders (under tests/fixtures/overlays/) before the app's resources.
    static void UseResources(const std::vector<std::string>& fixtures) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        std::vector<std::string> paths;
        for (const std::string& f : fixtures) {
            paths.push_back(testsupport::FixturePath("overlays/" + f));
        }
        // The app's folder goes last, so a fixture file of the same name is found first.
        paths.push_back("res");
        // Replaces the whole list, so each call starts afresh and fixtures of an earlier call are
        // dropped.
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }

    // A new scene in place of the running one, entered.
    engine::Scene* ReplaceScene() {
        // Moves scene_ to the new scene, so later checks compare against that one; pointers to the
        // old scene must not be used afterwards.
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene_);
        engine::testing::runPasses(1);
        return scene_;
    }

    bool Logged(const std::string& text) const {
        const std::vector<std::string> texts = spew_.Texts(SPEW_MESSAGE);
        // Matches a whole message, including its final line break, not a part of one.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    engine::Scene* scene_ = nullptr;
    // Declared before the engine and so destroyed after it, which keeps the capture in place while
    // the engine shuts down.
    testsupport::SpewCapture spew_;
    engine::testing::EngineScope engine_;
};

}  // namespace overlaystest
