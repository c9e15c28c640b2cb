#pragma once

// The mental-arithmetic play screens over the shipped layouts, with the HTTP transport, the sounds, the
// plain message boxes and the native dialogs recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "../http/HttpTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Text.h"
#include "fmod/fmod.hpp"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace playtest {

using Strings = std::vector<std::string>;

// Sounds found through the search paths are recorded by their full path.
inline bool EndsWith(const std::string& text, const std::string& tail) {
    // The size check must come first: with a tail longer than the text the unsigned subtraction
    // would wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

inline std::string ShownText(const std::string& selector) {
    auto* text = dynamic_cast<engine::ui::Text*>(engine::testing::findNode(selector));
    // A node that is not there and a node that is no Text both give "<missing>", which keeps them
    // apart from an empty label.
    return text ? text->getString() : "<missing>";
}

class PlayFixture : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        SoundConfigUtil::InitFmodSystem();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        engine::testing::clearMessageBoxes();
        scene = examinetest::RunShippedScene();
    }
    void TearDown() override {
        // The children go first and two passes run while natives, sound and HTTP are still in
        // place; the base fixture comes last, as it came first in SetUp.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            running->removeAllChildren();
        }
        engine::testing::runPasses(2);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        HttpFixture::TearDown();
    }

    engine::Scene* scene = nullptr;
    engine::testing::SoundRecorder sounds;
};

}  // namespace playtest
