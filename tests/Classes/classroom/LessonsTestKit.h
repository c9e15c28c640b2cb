/*
 * Runs the lessons page's scene in tests without the page itself. ScriptedListener takes the
 * page's place: the scene stores its choices there and reads them back per subject, while writes
 * and button calls are also logged in order. LessonsTest sets up HTTP, dialogs, sound and a player
 * around it and resets them afterwards. Choices the scene should find must be stored before
 * OpenUnitList, which runs until idle.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "../http/HttpTestKit.h"
#include "classroom/RudaDaZeZevuPageScene.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/testing/UiTestKit.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "util/MessageBoxUtil.h"
#include "util/SoundConfigUtil.h"

namespace lessonstest {

using engine::network::RecordingTransport;

// The lessons page as its scene sees it: the stored choices in a map, every call written down.
class ScriptedListener : public RudaDaZeZevuPageScene::IListener {
public:
    void OnYuWen() override { calls.push_back("yuwen"); }
    void OnMath() override { calls.push_back("math"); }
    void OnEnglish() override { calls.push_back("english"); }
    int GetSubject() override { return subject; }
    void WriteEdition(std::string& v) override { Write("edition", v); }
    std::string ReadEdition(int s) override { return Read("edition", s); }
    void WriteGrade(std::string& v) override { Write("grade", v); }
    // Logs two lines in a row, code1 before code2, so a comparison of the log must expect both.
    void WriteGradeCode(std::string& c1, std::string& c2) override {
        Write("code1", c1);
        Write("code2", c2);
    }
    std::string ReadGrade(int s) override { return Read("grade", s); }
    void ReadGradeCode(int s, std::string& c1, std::string& c2) override {
        c1 = Read("code1", s);
        c2 = Read("code2", s);
    }
    // Game lists are dropped: nothing is logged, and a read leaves the caller's string as it was.
    void WriteGameList(const std::string&, const std::string&) override {}
    void ReadGameList(const std::string&, std::string&) override {}
    void WriteGradeName(std::string& v) override { Write("name", v); }
    std::string ReadGradeName(int s) override { return Read("name", s); }
    void Exit() override { calls.push_back("exit"); }

    // Files the value under the name plus the current subject, so a grade written with subject 1
    // lands in "grade1" and a later write replaces it.
    void Write(const std::string& what, const std::string& value) {
        calls.push_back("write " + what + " " + value);
        stored[what + std::to_string(subject)] = value;
    }
    // Looks up the subject passed in, not the current one; an entry never stored reads as empty.
    // Reads are not logged.
    std::string Read(const std::string& what, int s) {
        auto found = stored.find(what + std::to_string(s));
        return found == stored.end() ? std::string() : found->second;
    }

    int subject = 1;
    std::map<std::string, std::string> stored;
    std::vector<std::string> calls;
};

// A running scene on the shipped resources, the scripted HTTP transport, the native dialog, sound and a
// current player.
class LessonsTest : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        // The sound library gets the engine clock times 1000, so 1.5 on the engine clock is 1500
        // here.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        scene = examinetest::RunShippedScene();
        examinetest::SetCurrentPlayer("10001");
    }
    void TearDown() override {
        // The layers go first, and two passes run while the dialog, sound and HTTP state still
        // exists, so work left over from the removal does not meet half-reset state.
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        HttpFixture::TearDown();
    }
    // The unit list scene's layer added to the running scene, as the page's scene would hold it.
    RudaDaZeZevuPageScene* OpenUnitList() {
        RudaDaZeZevuPageScene* layer = nullptr;
        engine::Scene* own = RudaDaZeZevuPageScene::createScene(&listener, layer);
        EXPECT_NE(own, nullptr);
        // Leaving its own scene costs the layer that scene's reference, so this extra one keeps it
        // alive until the running scene holds it.
        layer->retain();
        layer->removeFromParent();
        scene->addChild(layer);
        layer->release();
        EXPECT_TRUE(RunUntilIdle());
        return layer;
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& call : m_transport->Calls()) {
            urls.push_back(call.url);
        }
        return urls;
    }

    examinetest::RootsScope roots;
    engine::Scene* scene = nullptr;
    ScriptedListener listener;
};

}  // namespace lessonstest
