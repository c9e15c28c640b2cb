/*
 * Prepares the classroom home page for tests without its real stage, sound, dialogs or network.
 * LoadConfig feeds the server configuration, RecordingParent turns what a page asks of its stage
 * into lines of text, and HomeFixture puts up the surroundings and takes them down again. A test
 * usually starts with RunHomeScene and then compares ListNames or the recorded calls with expected
 * strings. Much of the state sits in singletons, so TearDown resets it piece by piece.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "../http/HttpTestKit.h"
#include "classroom/HomePageScene.h"
#include "classroom/SubjectPage.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/ServerConfig.h"
#include "util/SoundConfigUtil.h"

namespace hometest {

using Strings = std::vector<std::string>;

// The server configuration with these video types for the Chinese and the English rows, and the red-envelope
// activity on or off.
inline void LoadConfig(std::initializer_list<int> yuwen, std::initializer_list<int> english, bool wushui) {
    // Built as text and handed over as bytes, in the form OnGotData takes. LoadConfig({1, 2}, {3},
    // false) writes two videos under yuwen, one under english, and enable="0"; an empty list
    // leaves its element empty.
    std::string document = "<loading><SubjectVideo><yuwen>";
    for (int type : yuwen) document += "<video type=\"" + std::to_string(type) + "\" name=\"v\"/>";
    document += "</yuwen><english>";
    for (int type : english) document += "<video type=\"" + std::to_string(type) + "\" name=\"v\"/>";
    document += "</english></SubjectVideo><Activity><activity name=\"wushui\" enable=\"";
    document += wushui ? "1" : "0";
    document += "\"/></Activity></loading>";
    const std::vector<char> bytes(document.begin(), document.end());
    ServerConfig::Instance()->OnGotData(&bytes);
}

// The classroom stage as the pages see it: every request written down; scenes really replace the running
// one, as the stage's parent does.
class RecordingParent : public SubjectPage::IDelegate {
public:
    // Requests of all kinds go into one list, so a test can check their order as well as their
    // content.
    void ChangeState(const std::string& name, int a, int b) override {
        calls.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // The third argument is not written down, so a test cannot tell calls apart by it.
    void ChangeState(const std::string& name, const std::string& text, const std::string&) override {
        calls.push_back(name + " " + text);
    }
    void RunCmd(const std::string& name, int value) override { calls.push_back("cmd " + name + " " + std::to_string(value)); }
    void SendPacket(PacketBase&) override { calls.push_back("packet"); }
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void* scene, int transition) override {
        // The pointer arrives untyped, so the caller must pass exactly an engine::Scene pointer.
        // The transition number is recorded but plays no part in the switch.
        auto* next = static_cast<engine::Scene*>(scene);
        calls.push_back("scene " + std::to_string(next->getTag()) + " " + std::to_string(transition));
        engine::Director::getInstance()->replaceScene(next);
    }
    // Writes the opcode, the sub-command and then the body as integers: opcode 5, sub-command 2
    // and a body of 10 and 11 give "scene cmd 5 2 10 11". Reading starts from the head of the
    // body, and one to three bytes left at the end are not shown.
    void SendSceneCmd(PacketBase& packet) override {
        std::string line = "scene cmd " + std::to_string(packet.GetOpcode()) + " " + std::to_string(packet.GetSubCmd());
        CUtlBuffer& body = packet.GetBody();
        body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        while (body.GetBytesRemaining() >= 4) line += " " + std::to_string(body.GetInt());
        calls.push_back(line);
    }

    Strings calls;
};

// The shipped resources on a 1136 x 640 view, the sound, dialogs and HTTP stood in for, a current player and
// a server configuration with the devserver's video types.
class HomeFixture : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        // Sound time follows the engine's test clock, turned from seconds into milliseconds: 1.5 s
        // becomes 1500. Advancing the engine thus advances the sound too.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        examinetest::RunShippedScene();
        examinetest::SetCurrentPlayer("10001");
        AppSettings::Set(AppSettings::kMainSiteRoot, "http://site.test");
        AppSettings::Set(AppSettings::kBlankPageUrl, "http://site.test/blank.html");
        // What the home page remembers outlives a scene, so it is cleared here and again in
        // TearDown.
        HomePageScene::ResetRemembered();
        LoadConfig({1, 2}, {3}, false);
    }
    void TearDown() override {
        // The nodes go first, with two passes to let them be released, while the dialogs, the
        // sound and the configuration they may use are still there.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            running->removeAllChildren();
        }
        engine::testing::runPasses(2);
        // Withdraws whichever delegate is still registered, so that none from this test is called
        // in the next.
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        // The configuration is a singleton; loading an empty one takes the place of a reset.
        LoadConfig({}, {}, false);
        HomePageScene::ResetRemembered();
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        AppSettings::Reset();
        HttpFixture::TearDown();
    }

    // A new home scene made the running one; its layer.
    static HomePageScene* RunHomeScene() {
        engine::Director::getInstance()->replaceScene(HomePageScene::createScene());
        // The new scene takes over in this pass, so Running() is asked after it.
        engine::testing::runPasses(1);
        return HomePageScene::Running();
    }
    // The names of the row's list items, in order ("layout_" dropped).
    static Strings ListNames(const HomePageScene* layer) {
        Strings names;
        if (!layer->GetList()) return names;
        // "layout_" is 7 characters long, so "layout_3" gives "3". A name shorter than that would
        // make substr throw.
        for (engine::ui::Widget* item : layer->GetList()->getItems()) names.push_back(item->getName().substr(7));
        return names;
    }
};

}  // namespace hometest
