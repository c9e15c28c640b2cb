// The classroom pages under the classroom stage, which switches them by page name, against the in-process devserver over
// loopback: the server configuration gives the video rows, the interface service the unit list, and the site
// module checks the signed page the web view is sent to.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include "../../Classes/examine/ExamineTestKit.h"
#include "../../platform/host/TcpPeer.h"
#include "Server.h"
#include "classroom/ClassroomStage.h"
#include "classroom/HomePage.h"
#include "classroom/HomePageScene.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "classroom/SubjectPage.h"
#include "classroom/WebViewPage.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/network/HttpClient.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/ServerConfig.h"
#include "util/SoundConfigUtil.h"

using testsupport::PumpUntil;
using Strings = std::vector<std::string>;

namespace {

// The stage state under the classroom stage: scenes replace the running one; packets and names stop here.
class StageParent : public GameState::IDelegate {
public:
    // Joins the arguments into one string, so a name "x" with 1 and 0 is kept as "x 1 0". The test
    // ends by expecting no entry at all, since a name that arrives here was not taken by the stage
    // as one of its pages.
    void ChangeState(const std::string& name, int a, int b) override {
        calls.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // Not recorded, so calls speaks only for the overload with two numbers.
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    // The pointer must have been an engine::Scene* when it became void*, because the cast back
    // cannot adjust it from another type.
    void ChangeScene(void* scene, int) override {
        engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    }

    Strings calls;
};

// Keeps each result instead of the last one, so the test can tell a single successful answer from
// a repeated one.
struct ConfigListener : ServerConfig::IListener {
    void OnServerConfigInitDone(bool ok) override { results.push_back(ok); }
    std::vector<bool> results;
};

class ClassroomHomeIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, so that no record is missed. The mutex lets the hook run on a server
        // thread while the test reads the records.
        server.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        const std::string base = server.BaseUrl();
        examinetest::PointRootsAt(base);
        AppSettings::Set(AppSettings::kWebSiteRoot, base);
        // The base ends in a slash, which is cut off here: "8080/" at its end becomes "8080". The
        // test adds paths that begin with a slash to this root.
        AppSettings::Set(AppSettings::kMainSiteRoot, base.substr(0, base.size() - 1));
        AppSettings::Set(AppSettings::kBlankPageUrl, base + "blank.html");
        FMOD::standin::Reset();
        examinetest::RunShippedScene();
        NiPointer<Actor> actor(new Actor());
        actor->SetUserIdText("10001");
        actor->SetUserId(10001);
        Game::Instance()->SetPlayer(actor);
        // What the home scene remembers is static and outlives any one scene, so it is cleared
        // before the test as well as after it.
        HomePageScene::ResetRemembered();
        // The child picked the first-grade Chinese book before.
        engine::KeyValueStore::getInstance()->setStringForKey(std::string(RudaDaZeZevuPage::kGradeCode1Key) + "1",
                                                              "rj_yw_1a");
    }
    void TearDown() override {
        // The stage is made in the test body, so it is still null when an assertion stopped the
        // test earlier. It shuts down while its scene is still running.
        if (stage) stage->OnShutdown();
        stage = nullptr;
        // The stage replaces scenes through StageParent, so the one to empty is asked for here and
        // not remembered from SetUp.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
        engine::testing::runPasses(2);
        // ServerConfig is a singleton that lives on after the test, while configListener is a
        // member of the fixture and must not stay registered.
        ServerConfig::Instance()->RemoveListener(&configListener);
        HttpRequestUtil::Instance()->RemoveCallback(ServerConfig::Instance());
        // These four characters are one empty XML element, handed to the configuration in place of
        // a downloaded document. The listener is already removed and gets no further result.
        const std::vector<char> empty{'<', 'e', '/', '>'};
        ServerConfig::Instance()->OnGotData(&empty);
        engine::network::HttpClient::destroyInstance();
        // The server must stop here and not in its destructor: mutex and records, which the record
        // hook uses, are declared after it and so are destroyed before it.
        server.Stop();
        HomePageScene::ResetRemembered();
        ResourceUtil::setFileNamePath("");
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        AppSettings::Reset();
    }
    // Matches a whole record, not a part of one.
    bool Recorded(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& r : records) {
            if (r == text) return true;
        }
        return false;
    }
    // Gives the names in list order without their first seven characters. An item name shorter
    // than seven would make substr throw.
    static Strings ListNames(HomePageScene* layer) {
        Strings names;
        for (engine::ui::Widget* item : layer->GetList()->getItems()) names.push_back(item->getName().substr(7));
        return names;
    }

    engine::testing::EngineScope engine;
    devserver::Server server;
    StageParent parent;
    // Declared after parent, so the stage is released before the delegate it was given.
    NiPointer<ClassroomStage> stage;
    ConfigListener configListener;
    std::mutex mutex;
    Strings records;
};

// Follows one stage through home, row, lessons, row, web page and home again. At each step it
// checks the stage's current page and the running scene separately, because a page change may keep
// the scene or bring a new one.
TEST_F(ClassroomHomeIntegration, HomeToTheLessonsAndBackThenASignedPageAndHomeAgain) {
    ServerConfig::Instance()->Init(&configListener);
    ASSERT_TRUE(PumpUntil([&] { return !configListener.results.empty(); }));
    ASSERT_EQ(configListener.results, std::vector<bool>{true});

    // The home: its intro, and the activity's popup the first time.
    stage = new ClassroomStage(&parent, ClassroomStage::kSceneId);
    stage->OnInit();
    engine::testing::runPasses(1);
    HomePageScene* layer = HomePageScene::Running();
    ASSERT_NE(layer, nullptr);
    engine::testing::advance(5);
    ASSERT_NE(engine::testing::findNode("hongbaoUI"), nullptr) << "the activity is on in the devserver's configuration";
    ASSERT_TRUE(engine::testing::tap("btnClose"));
    EXPECT_EQ(engine::testing::findNode("hongbaoUI"), nullptr);

    // 语文: the change-over to its row, with the configuration's video types.
    ASSERT_TRUE(engine::testing::tap("yuwen"));
    engine::testing::advance(3.5);
    // The change-over happens inside the same scene, so the pointer taken above is still the
    // running one.
    ASSERT_EQ(HomePageScene::Running(), layer);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(ListNames(layer), (Strings{"chengyu", "rudadazezevu", "zhili", "btn_1", "btn_2", "jingdian"}));

    // The textbook lessons: the unit list over loopback.
    ASSERT_TRUE(engine::testing::tap("rudadazezevu"));
    // The cast checks the page's type as well. The pointer is good only while this page is the
    // stage's current one.
    auto* lessons = dynamic_cast<RudaDaZeZevuPage*>(stage->GetCurrentPage());
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->GetSubject(), 1);
    // The scene is tested before its units are read, since the wait may ask before the page has
    // one.
    ASSERT_TRUE(PumpUntil([&] { return lessons->GetScene() && lessons->GetScene()->GetUnits().Count() > 0; }));
    // No home scene runs during the lessons, so layer is stale from here until it is fetched again
    // below.
    EXPECT_EQ(HomePageScene::Running(), nullptr);

    // Back: the 语文 row on a new home scene, at once.
    stage->OnAction("key_back");
    // The page has changed as soon as OnAction returns; the new scene is looked up only after the
    // passes that follow.
    EXPECT_NE(dynamic_cast<YuWenPage*>(stage->GetCurrentPage()), nullptr);
    engine::testing::runPasses(2);
    layer = HomePageScene::Running();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetSubject(), "yuwen");
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(ListNames(layer).size(), 6u);

    // 成语故事: a signed page that the site accepts.
    ASSERT_TRUE(engine::testing::tap("chengyu"));
    // The web page is a child of the home scene, found by its tag, and not a page of the stage.
    auto* web = dynamic_cast<WebViewPage*>(layer->getChildByTag(WebViewPage::kTag));
    ASSERT_NE(web, nullptr);
    const std::string url = web->GetWebView()->getUrl();
    const std::string root = AppSettings::Get(AppSettings::kMainSiteRoot);
    // rfind from position 0 is a test for a prefix. The time and what follows it differ from run
    // to run, so only the fixed part is compared.
    ASSERT_EQ(url.rfind(root + "/MyAccount/appgo?uid=10001&appid=6&unix=", 0), 0u) << url;
    httplib::Client site(root);
    // The client already holds the root, so only the path and query are passed on.
    httplib::Result reply = site.Get(url.substr(root.size()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_TRUE(Recorded("appgo app 6 for 10001"));
    // One more character at the end changes the last value of the query, while the user and the
    // app stay the same.
    httplib::Result forged = site.Get(url.substr(root.size()) + "0");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403) << "a changed token is refused";

    // The back key closes the page and keeps the row; the close button goes home.
    stage->OnAction("key_back");
    EXPECT_EQ(layer->getChildByTag(WebViewPage::kTag), nullptr);
    ASSERT_TRUE(engine::testing::tap("btnClose"));
    EXPECT_NE(dynamic_cast<HomePage*>(stage->GetCurrentPage()), nullptr);
    engine::testing::advance(2.5);
    ASSERT_EQ(HomePageScene::Running(), layer) << "the home page reuses the scene";
    // The scene is the same object as before, so it has to have dropped its row when it went home.
    EXPECT_EQ(layer->GetRow(), nullptr);
    EXPECT_FALSE(layer->IsBusy());
    // The reused scene must report to the new home page and no longer to the row's page, or the
    // tap on "math" below would not reach the stage's current page.
    EXPECT_EQ(layer->GetListener(), dynamic_cast<HomePage*>(stage->GetCurrentPage()));
    ASSERT_TRUE(engine::testing::tap("math"));
    EXPECT_NE(dynamic_cast<MathPage*>(stage->GetCurrentPage()), nullptr);
    EXPECT_TRUE(parent.calls.empty()) << "every name was a page";
}

}  // namespace
