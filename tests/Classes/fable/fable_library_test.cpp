/*
 * Runs the fable library as a user would: a launch text builds a FablePage, scripted service
 * replies fill its list, and taps on named widgets open the player, the favourites, the downloads
 * and the search window. Two transports are in play, m_transport for the service and
 * downloads.transport for files, and neither answers until the loop is pumped, so a test can look
 * at the screen before and after a reply. The fixtures build on each other, from the library
 * through favourites to downloads and search, and most tests begin with FableLibraryTest::Open.
 * Videos are shared objects that cells register with as delegates, which is why several tests
 * count delegates after a window closes. The host's side is played by the Java recorder, which
 * notes the orientation requests, and by direct calls of nativeOnResume.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "FableTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Text.h"
#include "fable/DownloadManager.h"
#include "fable/CollectionLayer.h"
#include "fable/FableDownloadUI.h"
#include "fable/FablePage.h"
#include "fable/FableWindow.h"
#include "fable/SearchLayer.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/widgets/EditBox.h"
#include "vesk/Vesk.h"
#include "fable/VideoPlayerLayer.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "util/JniUtil.h"
#include "util/ModalAlertDialog.h"
#include "util/ResourceUtil.h"
#include "util/SimpleTipsUtil.h"

namespace {

using engine::network::RecordingTransport;
using fabletest::kServiceRoot;

// The state's parent: runs the scenes it is handed and writes down the states asked for.
struct Parent : GameState::IDelegate {
    // Both numbers are written out, so a plain change to "english" is noted as "english 0 0". The
    // text overload below notes its first text and drops the second.
    void ChangeState(const std::string& name, int a, int b) override {
        asked.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string&) override {
        asked.push_back(name + " " + text);
    }
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void* scene, int) override {
        // The scene arrives as void*, so this cast holds only while the caller passes a pointer to
        // engine::Scene itself.
        auto* next = static_cast<engine::Scene*>(scene);
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(next);
        } else {
            // With no running scene there is nothing to replace, so the first scene of a test has
            // to be started this way.
            director->runWithScene(next);
        }
    }
    std::vector<std::string> asked;
};

// A window over the list that the back key may close.
class TestWindow : public engine::Node, public FableWindow {
public:
    ENGINE_CREATE_FUNC(TestWindow)
    void CloseWindow() override {
        // Set before the removal, because removeFromParent can release the last reference to this
        // window.
        closed = true;
        removeFromParent();
    }
    bool closed = false;
};

// Builds one record in the service's form. The paths follow from the id, so video 1 has the
// download key "c/1.mp4", which the queue tests rely on. The collection count is 1 for each
// record.
std::string Video(int id, const std::string& name, int watch, int praise) {
    return "{\"Id\":" + std::to_string(id) + ",\"VideoName\":\"" + name + "\",\"VideoImgPath\":\"c/" +
           std::to_string(id) + ".jpg\",\"VideoPath\":\"c/" + std::to_string(id) + ".mp4\",\"WatchNum\":" +
           std::to_string(watch) + ",\"PraiseNum\":" + std::to_string(praise) + ",\"CollectionNum\":1}";
}

// Watch counts are 5, 9, 5 and likes 2, 7, 7, so either sort meets a tie and shows whether equal
// videos keep their order.
const std::string kThree = "[" + Video(1, "守株待兔", 5, 2) + "," + Video(2, "亡羊补牢", 9, 7) + "," +
                           Video(3, "画蛇添足", 5, 7) + "]";

class FableLibraryTest : public fabletest::ClientFixture {
protected:
    void SetUp() override {
        fabletest::ClientFixture::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        // Design and frame size are the same, so the touch points in the tests are plain design
        // coordinates.
        engine::testing::installView({1136, 640}, {1136, 640});
        AppSettings::Set(AppSettings::kVideoAssetsRoot, "http://v.test/");
        // The two queues are reached through static getters, so they are reset before and after
        // each test to keep tasks from passing between tests.
        FableDownloadManager::Reset();
        // Status 1 lets a batch download start without a question; BatchDownloadAsksOnMobileData
        // sets 2 to get the dialog.
        java.record(GetHostActivityClass(), "getReachableStatus", "()I", java::JavaValue(1));
        java.record(GetHostActivityClass(), "closeActivity", "(I)V");
        java.record(GetHostActivityClass(), "requestOrientation", "(Ljava/lang/String;)V");
        engine::ui::VideoPlayer::clearMediaDurations();
    }
    void TearDown() override {
        // The page goes first, while the client, the player and the transport still stand; the
        // passes then let released nodes go before the base fixture resets the rest.
        page = NiPointer<FablePage>();
        engine::testing::runPasses(2);
        FableDownloadManager::Reset();
        ResourceUtil::setFileNamePath("");
        fabletest::ClientFixture::TearDown();
    }

    // Opens the library and answers its four requests.
    void Open(const std::string& launch = "Fable|10001|1|0", const std::string& list = kThree,
              const std::string& watched = "[{\"videoid\":2}]") {
        // Pushed, so it serves one token request; the client keeps the token for later calls. A
        // test that makes the client drop its token has to push another. The replies set with
        // Always stay in place for repeated requests.
        m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));
        m_transport->Always("Video/Get", RecordingTransport::Reply(200, list));
        // With the default arguments video 3 is collected, video 1 liked and video 2 watched.
        // Later tests count on this, for example when they pick video 2 as one that can still be
        // liked.
        m_transport->Always("Collection/Get", RecordingTransport::Reply(200, "[{\"videoid\":3}]"));
        m_transport->Always("Praise/Get", RecordingTransport::Reply(200, "[{\"videoid\":1}]"));
        m_transport->Always("WacthLog/Get", RecordingTransport::Reply(200, watched));
        page = NiPointer<FablePage>(new FablePage(&parent, launch));
        page->OnInit();
        // A failing ASSERT here returns from Open, not from the test that called it.
        ASSERT_TRUE(RunUntilIdle());
    }
    FablePageLayer* Layer() const { return page->GetScene()->GetListLayer(); }
    std::string CountText() const {
        auto* text = engine::testing::find<engine::ui::Text>("Image_3/Text_2");
        return text ? text->getString() : "";
    }
    // Gives the ids in the order the layer would show them, after its filter and sort, without
    // looking at cells.
    std::vector<int> Shown() const {
        CUtlVector<NiPointer<VideoData>> shown;
        Layer()->GetFiltedDataList(shown);
        std::vector<int> ids;
        for (int i = 0; i < shown.Count(); ++i) {
            ids.push_back(shown[i]->m_id);
        }
        return ids;
    }
    // Returns the first text found among the tip's children. An empty string stands for no tip as
    // well as for a tip without text.
    std::string TipText() const {
        engine::DrawNode* tip = SimpleTipsUtil::GetTipNode();
        if (!tip) {
            return "";
        }
        for (engine::Node* child : tip->getChildren()) {
            std::string text;
            if (engine::testing::nodeText(child, &text)) {
                return text;
            }
        }
        return "";
    }

    // Declared before the page, which holds a pointer to it, so the parent is destroyed after the
    // page.
    Parent parent;
    NiPointer<FablePage> page;
    engine::testing::JavaCallRecorder java;
    filecachetest::InlineDownloads downloads;
};

// The text is split at "|" and needs at least four items before anything is read from it. Items
// beyond the fourth are ignored, and numbers that do not parse give 0 while the user is still
// taken.
TEST_F(FableLibraryTest, LaunchTextsGiveTypeBackTargetAndUser) {
    struct Case {
        std::string text;
        int type;
        int back;
        std::string user;
    } cases[] = {
        {"Fable|20002|1|2", 1, 2, "20002"},
        {"Fable|20002|3", 0, 0, "10001"},  // three items: nothing is read
        {"Fable|20002|x|y", 0, 0, "20002"},
        {"Fable|20002|2|1|extra", 2, 1, "20002"},
    };
    for (const Case& c : cases) {
        // The constructor writes the launch user into the shared player, so the id is put back for
        // each case; otherwise the three-item text would show the user of the case before.
        Game::Instance()->GetPlayer()->SetUserIdText("10001");
        NiPointer<FablePage> state(new FablePage(&parent, c.text));
        EXPECT_EQ(state->GetVideoType(), c.type) << c.text;
        EXPECT_EQ(state->GetBackTarget(), c.back) << c.text;
        EXPECT_EQ(Game::Instance()->GetPlayer()->GetUserIdText(), c.user) << c.text;
        // A new state makes its own list the current one for code that reaches it through the
        // singleton.
        EXPECT_EQ(VideoDataManagerSingleton::Instance(), &state->GetVideoList());
    }
}

TEST_F(FableLibraryTest, TheListComesFirstThenTheUsersListsAndTheScreenShowsThem) {
    Open();
    // The list is asked for before the token; the token then has to arrive before the user's three
    // lists are requested. The type in the queries is the third item of the launch text.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Video/Get?type=1", "Service/GetToken?staffId=10001&gradid=6",
                                                 "Collection/Get?type=1", "Praise/Get?type=1",
                                                 "WacthLog/Get?type=1"}));
    EXPECT_EQ(CountText(), "共3个视频");
    NiPointer<VideoData> first = page->GetVideoList().GetData(1);
    EXPECT_TRUE(first->m_praised);
    EXPECT_TRUE(first->m_praiseListLoaded);
    EXPECT_TRUE(page->GetVideoList().GetData(2)->m_watched);
    // Three videos make two rows; the second has only a left cell.
    VideoItemList* list = Layer()->GetItemList();
    // Two cells share a row, so 3 videos need (3 + 1) / 2 = 2 rows.
    EXPECT_EQ(list->numberOfCellsInTableView(nullptr), 2);
    ASSERT_TRUE(list->GetItemById(1) && list->GetItemById(2) && list->GetItemById(3));
    // Cells in the left column stand at x 10, in the right one at 340; video 3 opens the second
    // row on the left.
    EXPECT_EQ(list->GetItemById(1)->getPositionX(), 10);
    EXPECT_EQ(list->GetItemById(2)->getPositionX(), 340);
    EXPECT_EQ(list->GetItemById(3)->getPositionX(), 10);
    // Searched below the cell of video 1, since the other cells hold a box of the same name.
    auto* like = engine::testing::find<engine::ui::CheckBox>("checkLike", list->GetItemById(1));
    ASSERT_TRUE(like);
    EXPECT_TRUE(like->isVisible());
    EXPECT_TRUE(like->isSelected());
    EXPECT_FALSE(like->isEnabled()) << "a like cannot be taken back";
}

// The rows run on one screen and carry its state along. An empty sort leaves the last one in
// force: row four still sorts by likes, so videos 3 (7 likes) and 1 (2 likes) come as 3, 1. Row
// five goes back to the service order, which the last row then shows for the full list.
TEST_F(FableLibraryTest, FilterAndSortWithEqualCountsKeepTheServiceOrder) {
    Open();
    struct Case {
        const char* filter;  // selector of the filter box
        const char* sort;    // selector of the sort box, or ""
        std::vector<int> ids;
        bool startShown;
    } cases[] = {
        {"Image_5/CheckBox_1", "", {1, 2, 3}, true},
        {"Image_5/CheckBox_1", "Panel_3/CheckBox_11", {2, 1, 3}, true},  // watch 9, 5, 5
        {"Image_5/CheckBox_1", "Panel_3/CheckBox_12", {2, 3, 1}, true},  // likes 7, 7, 2
        {"Image_5/CheckBox_2", "", {3, 1}, true},                      // not watched, still sorted by likes
        {"Image_5/CheckBox_3", "Panel_3/CheckBox_10", {2}, false},     // watched; no batch selection
        {"Image_5/CheckBox_1", "", {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::testing::tap(c.filter)) << c.filter;
        if (*c.sort) {
            // The box to tap first depends on the sort in force: GetSort() 0 gives CheckBox_13, 1
            // gives CheckBox_14 and 2 gives CheckBox_15. The wanted sort is then chosen in
            // Panel_3.
            ASSERT_TRUE(engine::testing::tap("Image_3/CheckBox_1" + std::to_string(3 + Layer()->GetSort())));
            ASSERT_TRUE(engine::testing::tap(c.sort)) << c.sort;
        }
        engine::testing::runPasses(1);
        EXPECT_EQ(Shown(), c.ids) << c.filter << " " << c.sort;
        EXPECT_EQ(CountText(), "共" + std::to_string(c.ids.size()) + "个视频");
        EXPECT_EQ(engine::testing::findNode("Image_1/Button_13")->isVisible(), c.startShown) << c.filter;
    }
    // Tapping the chosen filter again keeps it chosen.
    ASSERT_TRUE(engine::testing::tap("Image_5/CheckBox_1"));
    EXPECT_TRUE(engine::testing::find<engine::ui::CheckBox>("Image_5/CheckBox_1")->isSelected());
    // Filter 0 is the unfiltered list; a second tap neither clears the choice nor moves it to
    // another filter.
    EXPECT_EQ(Layer()->GetFilter(), 0);
}

// Reachability 2 brings up the question and 1 queues at once. Selecting videos 1 and 3 should give
// their two keys, in list order, unless the user declines.
TEST_F(FableLibraryTest, BatchDownloadAsksOnMobileData) {
    Open();
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    struct Case {
        int reachability;
        int answer;  // 1 confirm, 0 decline, -1 no dialog expected
        std::vector<std::string> queued;
    } cases[] = {
        {2, 0, {}},
        {2, 1, {"c/1.mp4", "c/3.mp4"}},
        {1, -1, {"c/1.mp4", "c/3.mp4"}},
    };
    for (const Case& c : cases) {
        java.setResult(GetHostActivityClass(), "getReachableStatus", "()I", java::JavaValue(c.reachability));
        for (const char* key : {"c/1.mp4", "c/3.mp4"}) {
            // Clears what the round before queued. Without it the last round would find both keys
            // already there and prove nothing. In the first round the keys are not queued yet, and
            // Remove has to accept that.
            videos->Remove(key);
        }
        ASSERT_TRUE(engine::testing::tap("Image_1/Button_13"));
        ASSERT_TRUE(engine::testing::tap("checkSelect@1"));
        ASSERT_TRUE(engine::testing::tap("checkSelect@3"));
        ASSERT_TRUE(engine::testing::tap("bottomBar/btnDownload"));
        // Checked before the answer, while the dialog would still be up.
        EXPECT_EQ(ModalAlertDialog::GetDialogCover() != nullptr, c.answer >= 0);
        if (c.answer >= 0) {
            EXPECT_EQ(videos->GetTasks().Count(), 0) << "nothing queued before the answer";
        }
        if (c.answer == 1) {
            // The answer goes straight to the layer's handler, not through the dialog's buttons,
            // so the dialog itself is still to be ended below.
            Layer()->OnConfirmDownload(nullptr);
        } else if (c.answer == 0) {
            Layer()->OnCancelDownload(nullptr);
        }
        // Ends the dialog so that the next round starts without one; the round without a question
        // runs this as well.
        ModalAlertDialog::EndTell();
        std::vector<std::string> queued;
        for (int i = 0; i < videos->GetTasks().Count(); ++i) {
            queued.push_back(videos->GetTasks()[i]->m_key);
        }
        EXPECT_EQ(queued, c.queued) << c.reachability << " " << c.answer;
        if (!c.queued.empty()) {
            EXPECT_EQ(TipText(), "已加入下载列表");
        }
        // Holds for confirming, declining and the direct way alike: the list leaves select mode
        // and the start button returns.
        EXPECT_FALSE(Layer()->GetItemList()->IsSelectMode()) << "the selection ends";
        EXPECT_TRUE(engine::testing::findNode("Image_1/Button_13")->isVisible());
    }
}

// Likes and collections are marked on the shared video before the service answers. A good reply
// then brings the count, and a failure reverts the mark and the box.
TEST_F(FableLibraryTest, ALikeMarksAtOnceAndAFailedOneIsTakenBack) {
    Open();
    m_transport->Push("Praise/AddLog", RecordingTransport::Reply(200, "{\"Video\":{\"Id\":3,\"PraiseNum\":8},"
                                                                      "\"PraiseLog\":{}}"));
    VideoItem* cell = Layer()->GetItemList()->GetItemById(3);
    auto* like = engine::testing::find<engine::ui::CheckBox>("checkLike", cell);
    ASSERT_TRUE(engine::testing::tap("checkLike@3"));
    EXPECT_TRUE(page->GetVideoList().GetData(3)->m_praised) << "before the reply";
    EXPECT_FALSE(like->isEnabled());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(TipText(), "点赞成功");
    // The number is the one in the reply, 8, after 7 in the list.
    EXPECT_EQ(page->GetVideoList().GetData(3)->m_praiseNum, 8);

    // The collect box of video 2; the service fails it.
    m_transport->Always("Collection/AddLog", RecordingTransport::Reply(500, "x"));
    ASSERT_TRUE(engine::testing::tap("checkCollect@2"));
    EXPECT_TRUE(page->GetVideoList().GetData(2)->m_collected);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(page->GetVideoList().GetData(2)->m_collected);
    EXPECT_FALSE(engine::testing::find<engine::ui::CheckBox>("checkCollect@2")->isSelected());
    EXPECT_EQ(TipText(), "收藏失败,请稍后再试");

    m_transport->Always("Praise/AddLog", RecordingTransport::Reply(500, "x"));
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));  // the failure dropped the token
    like = engine::testing::find<engine::ui::CheckBox>("checkLike@2");
    ASSERT_TRUE(engine::testing::tap("checkLike@2"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(page->GetVideoList().GetData(2)->m_praised);
    // After a success the box stays disabled; after a failure it has to be enabled again, or the
    // user could not retry.
    EXPECT_TRUE(like->isEnabled()) << "usable again";
    EXPECT_EQ(TipText(), "点赞失败,请稍后再试");
}

TEST_F(FableLibraryTest, SelectingEveryShownVideoReportsAllAndPlayHandsAListOfOne) {
    Open();
    ASSERT_TRUE(engine::testing::tap("Image_1/Button_13"));
    auto* all = engine::testing::find<engine::ui::CheckBox>("bottomBar/checkSelectAll");
    for (const char* box : {"checkSelect@1", "checkSelect@2", "checkSelect@3"}) {
        // Tested before each tap, so the box is seen off with zero, one and two videos selected
        // and on only after the third.
        EXPECT_FALSE(all->isSelected());
        ASSERT_TRUE(engine::testing::tap(box));
    }
    EXPECT_TRUE(all->isSelected());
    ASSERT_TRUE(engine::testing::tap("checkSelect@2"));
    EXPECT_FALSE(all->isSelected());
    // Pressed with two of three selected, which completes the selection and does not clear it.
    ASSERT_TRUE(engine::testing::tap("bottomBar/checkSelectAll"));
    CUtlVector<NiPointer<VideoData>> selected;
    Layer()->GetItemList()->GetSelectDataList(selected);
    EXPECT_EQ(selected.Count(), 3);

    struct Owner : VideoItemList::IDelegate {
        void OnLike(int, bool) override {}
        void OnCollect(int, bool) override {}
        void OnSelectedAll(bool) override {}
        void OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) override {
            played = id;
            count = list.Count();
        }
        int played = 0;
        int count = 0;
    } owner;
    // The local owner takes the place of the layer, so the play request is caught here and no
    // player opens.
    Layer()->GetItemList()->SetOwner(&owner);
    ASSERT_TRUE(engine::testing::tap("btnPlay@2"));
    EXPECT_EQ(owner.played, 2);
    // The main list hands over just the tapped video, so its player has no neighbours to step to.
    EXPECT_EQ(owner.count, 1);
    // The owner is a local object; the layer is put back before it goes out of scope, so the list
    // is not left with a dangling pointer.
    Layer()->GetItemList()->SetOwner(Layer());
}

// The windows are added from favourites to player, and the back key closes them in the opposite
// order, one for each press. Only when none is left does it leave the page, here to "english"
// because the back target is 2.
TEST_F(FableLibraryTest, BackClosesTheTopmostWindowThenLeaves) {
    Open("Fable|10001|1|2");
    engine::Scene* scene = page->GetScene();
    TestWindow* favourites = TestWindow::create();
    TestWindow* search = TestWindow::create();
    TestWindow* downloads = TestWindow::create();
    TestWindow* player = TestWindow::create();
    scene->addChild(favourites, 1, FablePageScene::kTagCollection);
    scene->addChild(search, 1, FablePageScene::kTagSearch);
    scene->addChild(downloads, 1, FablePageScene::kTagDownloads);
    // The player is found by its name, the other windows by their tags, since the player's tag is
    // used to tell who opened it.
    scene->addChild(player, 2, FablePageScene::kPlayerName);
    for (TestWindow* window : {player, downloads, search, favourites}) {
        // CloseWindow takes the window out of the scene, so this reference keeps it alive until
        // its flag has been read.
        window->retain();
        page->OnAction("key_back");
        EXPECT_TRUE(window->closed);
        EXPECT_TRUE(parent.asked.empty());
        window->release();
    }
    // Another key does nothing, even though no window is open and a back press would leave.
    page->OnAction("key_home");
    EXPECT_TRUE(parent.asked.empty());
    page->OnAction("key_back");
    EXPECT_EQ(parent.asked, std::vector<std::string>{"english 0 0"});
}

// Back target 1 leads to "yuwen" and 2 to "english"; 0 and a number without a page, such as 7, end
// in "Exit".
TEST_F(FableLibraryTest, ExitGoesBackToTheSubjectPageOrClosesTheActivity) {
    const std::pair<std::string, std::string> cases[] = {
        {"Fable|1|1|1", "yuwen 0 0"}, {"Fable|1|1|2", "english 0 0"}, {"Fable|1|1|0", "Exit 0 0"},
        {"Fable|1|1|7", "Exit 0 0"},
    };
    for (const auto& c : cases) {
        parent.asked.clear();
        NiPointer<FablePage> state(new FablePage(&parent, c.first));
        state->Exit();
        EXPECT_EQ(parent.asked, std::vector<std::string>{c.second}) << c.first;
    }
}

// The inner block destroys the state while a list reply is on its way. The loop is then pumped,
// and the reply must not reach the dead state.
TEST_F(FableLibraryTest, AListReplyAfterTheStateWentIsNotDelivered) {
    m_transport->Always("Video/Get", RecordingTransport::Reply(200, kThree));
    {
        NiPointer<FablePage> state(new FablePage(&parent, "Fable|10001|1|0"));
        state->OnInit();
        engine::testing::runPasses(1);  // the reply is handed over, not yet delivered
        state->OnShutdown();
    }
    ASSERT_TRUE(RunUntilIdle());
    // The singleton pointed at the list inside the state, so it has to be null once the state is
    // gone.
    EXPECT_EQ(VideoDataManagerSingleton::Instance(), nullptr);
}

TEST_F(FableLibraryTest, ACellOfAFilteredOutVideoStopsListeningWhenTheListGoes) {
    Open();
    ASSERT_TRUE(engine::testing::tap("Image_5/CheckBox_3"));  // only video 2 shown; cells 1 and 3 hidden
    NiPointer<VideoData> hidden = page->GetVideoList().GetData(3);
    // Filtering hides the cell but keeps it registered with its video, hence one delegate for a
    // video that is not on view.
    EXPECT_EQ(hidden->GetDelegateCount(), 1);
    page->OnShutdown();
    page = NiPointer<FablePage>();
    // The director holds the running scene, so the cells stay alive until another scene replaces
    // it; the passes then let them be destroyed.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(2);
    EXPECT_EQ(hidden->GetDelegateCount(), 0);
    // A cell that had not withdrawn would be called here after its destruction.
    hidden->NotifyUpdate();  // no cell of the gone list hears it
}

TEST_F(FableLibraryTest, VideoImageStartsNoDownloadForThePathItShows) {
    downloads.transport->Always("jpg/a.jpg", RecordingTransport::Reply(200, std::string(2000, 'j')));
    VideoImage* image = VideoImage::create();
    // The image is in no scene, so the test holds a reference of its own while the loop runs and
    // gives it back at the end.
    image->retain();
    image->setContentSize(engine::Size(100, 50));
    image->LoadImage("a.jpg");
    // The second call comes while the first transfer is still open, and must neither start another
    // nor restart it.
    image->LoadImage("a.jpg");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(downloads.transport->CallCount(), 1u);
    EXPECT_EQ(FableDownloadManager::GetImageInstance()->GetTask("a.jpg")->m_status, DownloadManager::STATUS_LOADED);
    image->release();
}


// ---- the landscape player ----

class FablePlayerTest : public FableLibraryTest {
protected:
    // Plays video id of the library from a list of the given ids, opened by the main list (tag 1).
    VideoPlayerLayer* Open(std::vector<int> ids, int id) {
        // Hides FableLibraryTest::Open, which is why the player tests name that one in full; the
        // library has to be open before this is called. The list keeps the order of ids, which is
        // the order that previous and next follow.
        CUtlVector<NiPointer<VideoData>> list;
        for (int each : ids) {
            list.AddToTail(page->GetVideoList().GetData(each));
        }
        page->GetScene()->ChangeToVideoPlayScene(list, id, 1);
        engine::testing::advance(0.1);
        // Null if no player came up; callers that expect one use the result directly.
        return VideoPlayerLayer::GetLivePlayer();
    }
    std::vector<std::string> Orientations() const {
        std::vector<std::string> out;
        // Reads the requests back in the order they were made, so back() is the latest one.
        for (const auto& call : java.callsTo("requestOrientation")) {
            out.push_back(std::get<std::string>(call.args.at(0)));
        }
        return out;
    }
    int RequestsOf(const std::string& path) const {
        int n = 0;
        for (const std::string& p : Paths()) {
            // Adds 1 for each equal path. The whole path is compared, so a request with a query
            // such as "?type=1" counts only if the query is given too.
            n += p == path;
        }
        return n;
    }
};

// The player depends on the host for its turns. It asks for landscape and builds the video when
// the host reports it; on leaving it asks for portrait and stays until that is reported. Reports
// that were not asked for, or that come twice, change nothing.
TEST_F(FablePlayerTest, LandscapeBuildsTheVideoOnceAndOnlyAnAskedPortraitRemovesIt) {
    FableLibraryTest::Open();
    ASSERT_TRUE(engine::testing::tap("btnPlay@1"));
    engine::testing::advance(0.1);
    VideoPlayerLayer* player = VideoPlayerLayer::GetLivePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getName(), "videoplayer");
    // The tag carries the opener, here 1 for the main list, so the player knows which layer to
    // show again.
    EXPECT_EQ(player->getTag(), 1);
    EXPECT_FALSE(Layer()->isVisible()) << "the opener hides";
    EXPECT_EQ(Orientations(), std::vector<std::string>{"landscape"});
    EXPECT_FALSE(player->IsVideoBuilt()) << "nothing before the host's answer";
    nativeOnResume("portrait");  // nobody asked
    engine::testing::advance(0.2);
    ASSERT_EQ(VideoPlayerLayer::GetLivePlayer(), player);
    nativeOnResume("landscape");
    engine::ui::VideoPlayer* video = player->GetVideoPlayer();
    nativeOnResume("landscape");
    EXPECT_EQ(player->GetVideoPlayer(), video) << "built once";
    EXPECT_EQ(video->getCalls(), (std::vector<std::string>{"setURL http://v.test/videohtml5/video/c/1.mp4", "play"}));
    // The clear colour is transparent while the video is up and opaque again after the player has
    // gone.
    EXPECT_EQ(engine::Director::getInstance()->getClearColor().a, 0);

    ASSERT_TRUE(engine::testing::tap("imgTop/btnBack"));
    ASSERT_FALSE(engine::testing::tap("imgTop/btnBack")) << "the layout is gone with the first press";
    page->OnAction("key_back");  // the player is leaving already
    engine::testing::advance(0.1);
    // Two requests in total: neither the second tap nor the back key asked for portrait again, and
    // the back key did not fall through to leaving the page.
    EXPECT_EQ(Orientations(), (std::vector<std::string>{"landscape", "portrait"}));
    EXPECT_TRUE(parent.asked.empty());
    nativeOnResume("portrait");
    engine::testing::advance(0.1);
    EXPECT_EQ(VideoPlayerLayer::GetLivePlayer(), nullptr);
    EXPECT_TRUE(Layer()->isVisible()) << "the opener shows again";
    EXPECT_EQ(engine::Director::getInstance()->getClearColor().a, 1);
    nativeOnResume("landscape");  // no live player: only logged
}

TEST_F(FablePlayerTest, ADownloadedVideoPlaysFromItsFileWithoutTheDownloadButton) {
    FableLibraryTest::Open();
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    // A file at the task's path is enough; no task is queued for it.
    std::ofstream(videos->GetPath("c/2.mp4"), std::ios::binary) << std::string(2000, 'm');
    VideoPlayerLayer* player = Open({1, 2}, 2);
    nativeOnResume("landscape");
    EXPECT_EQ(player->GetVideoPlayer()->getCalls().front(), "setFileName " + videos->GetPath("c/2.mp4"));
    EXPECT_FALSE(engine::testing::findNode("imgTop/btnDownload")->isVisible());
    player->OnClickPrev();
    // Calls 0 and 1 are "setFileName" and "play" of video 2, so index 2 is the first call for
    // video 1.
    EXPECT_EQ(player->GetVideoPlayer()->getCalls().at(2), "setURL http://v.test/videohtml5/video/c/1.mp4");
    EXPECT_TRUE(engine::testing::findNode("imgTop/btnDownload")->isVisible());
    ASSERT_TRUE(engine::testing::tap("imgTop/btnDownload"));
    EXPECT_EQ(TipText(), "已加入下载列表");
    EXPECT_TRUE(videos->ChkIsExit("c/1.mp4"));
    // The button goes as soon as the video is queued, before its transfer has finished.
    EXPECT_FALSE(engine::testing::findNode("imgTop/btnDownload")->isVisible());
}

// Minutes are not turned into hours: 6000 seconds are 100 minutes and take three digits, while 65
// seconds give "01:05".
TEST(FablePlayerTime, MinutesAndSecondsWithTwoDigits) {
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {65, "01:05"}, {5999, "99:59"}, {6000, "100:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VideoPlayerLayer::GetTimeString(c.first), c.second);
    }
}

TEST_F(FablePlayerTest, DragsOfMoreThanFivePointsMoveTheSliderAndSeek) {
    FableLibraryTest::Open();
    // With a length of 100 seconds the bar's percentage and the seek position are the same number.
    engine::ui::VideoPlayer::setDefaultDuration(100);
    VideoPlayerLayer* player = Open({1}, 1);
    nativeOnResume("landscape");
    auto* bar = engine::testing::find<engine::ui::LoadingBar>("imgBottom/loadingBar");
    engine::Node* slider = engine::testing::findNode("imgBottom/imgSlider");
    const float left = slider->getPositionX();
    using Phase = engine::EventTouch::Phase;
    engine::testing::touch(Phase::Began, engine::Vec2(500, 320));
    engine::testing::touch(Phase::Moved, engine::Vec2(505, 320));
    EXPECT_EQ(slider->getPositionX(), left) << "5 points are no drag";
    engine::testing::touch(Phase::Moved, engine::Vec2(511, 320));
    // The slider moves by 511 - 505 = 6, not by the 11 points since the touch began; the small
    // move before the drag is not made up for.
    EXPECT_EQ(slider->getPositionX(), left + 6);
    engine::testing::touch(Phase::Ended, engine::Vec2(511, 320));
    // To the middle: the left end, then half the bar.
    engine::testing::touch(Phase::Began, engine::Vec2(500, 320));
    // Far beyond the left end on purpose: the slider stops at 0 and gives a known starting point.
    engine::testing::touch(Phase::Moved, engine::Vec2(500 - 2000, 320));
    EXPECT_EQ(bar->getPercent(), 0);
    // The overshoot is not remembered. Moving back by half the bar's width from wherever the
    // finger is takes the slider from 0 to 50 percent.
    engine::testing::touch(Phase::Moved, engine::Vec2(500 - 2000 + bar->getContentSize().width / 2, 320));
    // The finger is lifted at a different point than the last move, and the seek still goes to 50:
    // lifting it does not move the slider.
    engine::testing::touch(Phase::Ended, engine::Vec2(500, 320));
    EXPECT_EQ(player->GetVideoPlayer()->getCalls().back(), "seekTo 50");
    // To the right end and beyond: the end of the video.
    engine::testing::touch(Phase::Began, engine::Vec2(500, 320));
    engine::testing::touch(Phase::Moved, engine::Vec2(1500, 320));
    EXPECT_EQ(bar->getPercent(), 100);
    engine::testing::touch(Phase::Ended, engine::Vec2(1500, 320));
    EXPECT_EQ(player->GetVideoPlayer()->getCalls().back(), "seekTo 100");
}

TEST_F(FablePlayerTest, BarsHideAfterThreeSecondsOnlyWhilePlaying) {
    FableLibraryTest::Open();
    VideoPlayerLayer* player = Open({1}, 1);
    nativeOnResume("landscape");
    // Just past the three seconds after which the bars go.
    engine::testing::advance(3.2);
    EXPECT_FALSE(player->AreBarsShown());
    engine::testing::advance(0.6);  // the hiding move ends
    engine::testing::touch(engine::EventTouch::Phase::Began, engine::Vec2(500, 320));  // shows them
    engine::testing::touch(engine::EventTouch::Phase::Ended, engine::Vec2(500, 320));
    engine::testing::advance(0.6);
    EXPECT_TRUE(player->AreBarsShown());
    // 5 seconds would be long enough to hide the bars if the countdown ran on during a pause.
    player->OnClickPause();
    engine::testing::advance(5);
    EXPECT_TRUE(player->AreBarsShown()) << "paused: the bars stay";
}

// With videos of 4 seconds the log is sent once the position passes half. After 2.4 s nothing has
// gone out; after 3.2 s one request has. At 4.2 s video 2 takes over, and its own second half
// sends nothing more.
TEST_F(FablePlayerTest, TheWatchLogGoesOncePerOpeningAndTheEndPlaysTheNextOrLeaves) {
    FableLibraryTest::Open();
    m_transport->Always("WacthLog/Post", RecordingTransport::Reply(200, "{\"Video\":{\"Id\":1,\"WatchNum\":6},"
                                                                       "\"WacthLog\":{}}"));
    // Set before the player opens, so that both videos of the list get this length.
    engine::ui::VideoPlayer::setDefaultDuration(4);
    VideoPlayerLayer* player = Open({1, 2}, 1);
    nativeOnResume("landscape");
    engine::testing::advance(2.4);  // 2 s of 4: half, not above
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(RequestsOf("WacthLog/Post"), 0);
    engine::testing::advance(0.8);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(RequestsOf("WacthLog/Post"), 1);
    // The body is "=" and the id of the video that was watched.
    EXPECT_EQ(m_transport->Calls().back().body, "=1");
    engine::testing::advance(1.0);  // the end: the next one plays
    EXPECT_EQ(player->GetCurrentId(), 2);
    engine::testing::advance(3.0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(RequestsOf("WacthLog/Post"), 1) << "once per opening";
    engine::testing::advance(1.5);  // the end of the last: the player asks to leave
    EXPECT_EQ(Orientations().back(), "portrait");
}

TEST_F(FablePlayerTest, AFailedLikeTurnsTheBoxBackOff) {
    FableLibraryTest::Open();
    m_transport->Always("Praise/AddLog", RecordingTransport::Reply(500, "x"));
    // Video 2 is not in the user's likes, so its box can be pressed.
    Open({2}, 2);
    nativeOnResume("landscape");
    auto* praise = engine::testing::find<engine::ui::CheckBox>("imgTop/btnPraise");
    ASSERT_TRUE(praise->isVisible());
    ASSERT_TRUE(engine::testing::tap("imgTop/btnPraise"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(praise->isSelected());
    EXPECT_EQ(TipText(), "点赞失败,请稍后再试");
}


// ---- favourites ----

class FableFavouritesTest : public FableLibraryTest {
protected:
    CollectionLayer* OpenFavourites() {
        // EXPECT, because ASSERT cannot be used in a function that returns a value. If the window
        // does not open the result is null, and the callers assert on it.
        EXPECT_TRUE(engine::testing::tap("Image_5/Button_4"));
        engine::testing::runPasses(1);
        return dynamic_cast<CollectionLayer*>(page->GetScene()->getChildByTag(FablePageScene::kTagCollection));
    }
    static bool TapIn(engine::Node* root, const std::string& selector) {
        // The search starts at the given window. The main list stays in the scene behind it with
        // widgets of the same names, so a selector over the whole scene could hit the wrong one.
        engine::Node* node = engine::testing::touchTarget(selector, root);
        if (!node) {
            return false;
        }
        engine::testing::tapAt(engine::testing::worldCenter(node));
        return true;
    }
    static bool Shown(engine::Node* root, const std::string& selector) {
        engine::Node* node = engine::testing::findNode(selector, root);
        // A missing node counts as not shown. An expectation of false therefore also passes when
        // the selector matches nothing.
        return node && node->isVisible();
    }
    static std::string Text(engine::Node* root, const std::string& selector) {
        std::string text;
        engine::testing::nodeText(engine::testing::findNode(selector, root), &text);
        return text;
    }
};

TEST_F(FableFavouritesTest, WithNothingCollectedTheNoteShowsAndItsButtonCloses) {
    FableLibraryTest::Open();
    // The scripted replies collect video 3; taking that away before the window opens leaves it
    // with nothing to show.
    page->GetVideoList().GetData(3)->m_collected = false;
    CollectionLayer* favourites = OpenFavourites();
    ASSERT_TRUE(favourites);
    EXPECT_FALSE(Layer()->isVisible());
    EXPECT_TRUE(Shown(favourites, "none"));
    EXPECT_FALSE(Shown(favourites, "Image_3/Button_5"));
    ASSERT_TRUE(TapIn(favourites, "none/btn"));
    engine::testing::runPasses(1);
    // Closing takes the window out of the scene and does not merely hide it, and the main list
    // becomes visible again.
    EXPECT_EQ(page->GetScene()->getChildByTag(FablePageScene::kTagCollection), nullptr);
    EXPECT_TRUE(Layer()->isVisible());
}

TEST_F(FableFavouritesTest, DeletingTheSelectionSendsItsIdsInShownOrderAndRefreshes) {
    FableLibraryTest::Open();
    page->GetVideoList().GetData(1)->m_collected = true;  // collected: 1 and 3
    CollectionLayer* favourites = OpenFavourites();
    ASSERT_TRUE(favourites);
    VideoItemList* list = favourites->GetVideoItemList();
    ASSERT_EQ(list->GetShownCount(), 2);
    // Video 1 is liked already, and its box is as fixed here as in the main list.
    EXPECT_FALSE(engine::testing::find<engine::ui::CheckBox>("checkLike", list->GetItemById(1))->isEnabled());
    EXPECT_FALSE(Shown(favourites, "none"));
    ASSERT_TRUE(TapIn(favourites, "Image_3/Button_5"));
    EXPECT_TRUE(Shown(favourites, "bottomBar"));
    // Nothing selected: nothing is sent.
    const size_t before = m_transport->CallCount();
    favourites->OnConfirmDelete(nullptr);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(m_transport->CallCount(), before);

    ASSERT_TRUE(TapIn(favourites, "Image_3/Button_5"));
    auto* all = engine::testing::find<engine::ui::CheckBox>("bottomBar/checkSelectAll", favourites);
    // Selected as 3, then 1, against the shown order, so the body "=1,3" further down cannot come
    // from the order of selection.
    list->OnVideoItemButtonCheck(3, VideoItem::TAG_SELECT, true);
    EXPECT_FALSE(all->isSelected());
    EXPECT_EQ(Text(favourites, "bottomBar/Text_10"), "删除(1)");
    list->OnVideoItemButtonCheck(1, VideoItem::TAG_SELECT, true);
    EXPECT_TRUE(all->isSelected()) << "every shown video selected";
    EXPECT_EQ(Text(favourites, "bottomBar/Text_10"), "删除(2)");
    // The reply names both videos with their new counts, as the service does after a deletion.
    m_transport->Push("Collection/DelLogs", RecordingTransport::Reply(200, "[{\"Id\":1,\"CollectionNum\":0},"
                                                                           "{\"Id\":3,\"CollectionNum\":0}]"));
    ASSERT_TRUE(TapIn(favourites, "bottomBar/btnDelete"));
    ASSERT_TRUE(ModalAlertDialog::GetDialogCover());
    // Called in place of a tap on the dialog's button, after the tap above has shown that the
    // question comes up.
    favourites->OnConfirmDelete(nullptr);
    ModalAlertDialog::EndTell();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(m_transport->Calls().back().body, "=1,3") << "in shown order";
    // With both videos gone the window falls back to its empty form: the note appears, and the
    // edit button and the bottom bar go.
    EXPECT_EQ(list->GetShownCount(), 0);
    EXPECT_TRUE(Shown(favourites, "none"));
    EXPECT_FALSE(Shown(favourites, "Image_3/Button_5"));
    EXPECT_FALSE(Shown(favourites, "bottomBar"));
}

// Cells of the closed favourites no longer listen: a video they showed, changed later in the main list, tells
// only the main list's cell.
TEST_F(FableFavouritesTest, ACellOfTheClosedFavouritesHearsNothingMore) {
    FableLibraryTest::Open();
    CollectionLayer* favourites = OpenFavourites();
    ASSERT_TRUE(favourites);
    NiPointer<VideoData> three = page->GetVideoList().GetData(3);
    // One delegate is the cell in the main list, the other the cell in the favourites.
    EXPECT_EQ(three->GetDelegateCount(), 2);
    m_transport->Push("Collection/DelLogs", RecordingTransport::Reply(200, "[{\"Id\":3}]"));
    ASSERT_TRUE(TapIn(favourites, "Image_3/Button_5"));
    favourites->GetVideoItemList()->OnVideoItemButtonCheck(3, VideoItem::TAG_SELECT, true);
    // Takes video 3 out of the favourites while the window is still open, so its cell there
    // belongs to a video no longer listed when the window closes.
    favourites->OnConfirmDelete(nullptr);
    ASSERT_TRUE(RunUntilIdle());
    favourites->Close();
    engine::testing::runPasses(2);
    EXPECT_EQ(three->GetDelegateCount(), 1);
    m_transport->Push("Collection/AddLog", RecordingTransport::Reply(200, "{\"Video\":{\"Id\":3,\"CollectionNum\":2}}"));
    // Collects the video again from the main list. The change notifies the video's delegates, and
    // a leftover cell of the closed window would be called here.
    ASSERT_TRUE(engine::testing::tap("video_3/video/checkCollect"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(three->m_collected);
    EXPECT_EQ(TipText(), "收藏成功");
}


// ---- the download list ----

TEST(FableDownloadRows, ProgressTextsAndPercent) {
    struct Case {
        double loaded, total;
        const char* text;
        float percent;
    } cases[] = {
        {0, 0, "0.0M/0.0M", 0}, {1.5 * 1048576, 3 * 1048576, "1.5M/3.0M", 50}, {1, 3, "0.0M/0.0M", 33.3f},
        {5, 1, "0.0M/0.0M", 0},  // a total of 1 byte or less shows 0 %
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FableDownloadUI::ProgressText(c.loaded, c.total), c.text);
        // EXPECT_FLOAT_EQ allows a few units in the last place, so 33.3 for 1 of 3 means that the
        // percentage is brought to one decimal; 33.333 would fail.
        EXPECT_FLOAT_EQ(FableDownloadUI::Percent(c.loaded, c.total), c.percent);
    }
}

class FableDownloadsTest : public FableFavouritesTest {
protected:
    // Tasks 1 loading, 2 paused, 3 loaded, an unknown key in error, then opens the list.
    FableDownloadUI* OpenWithTasks() {
        FableLibraryTest::Open();
        Game::Instance()->SetDeviceKind(1);  // rows of 110 points: all four on view
        DownloadManager* videos = FableDownloadManager::GetVideoInstance();
        // The first three keys belong to videos of the published list. The fourth has no record
        // there, so its row has to manage without one.
        for (const char* key : {"c/1.mp4", "c/2.mp4", "c/3.mp4", "other/x.mp4"}) {
            videos->Add(key, nullptr);
        }
        EXPECT_TRUE(RunUntilIdle());  // the transfers go nowhere; the statuses are set below
        const DownloadManager::DOWNLOAD_STATUS statuses[] = {DownloadManager::STATUS_LOADING,
                                                             DownloadManager::STATUS_PAUSE,
                                                             DownloadManager::STATUS_LOADED,
                                                             DownloadManager::STATUS_ERROR};
        for (int i = 0; i < 4; ++i) {
            // Written straight into the tasks, which tells no listener. It has to happen before
            // the window opens, as the rows take their state from the queue at that moment.
            videos->GetTasks()[i]->m_status = statuses[i];
            videos->GetTasks()[i]->m_total = 2 * 1048576;
            // Half of the total for each task, the loaded one included; its row shows the total
            // alone, so this does not matter there.
            videos->GetTasks()[i]->m_loaded = 1048576;
        }
        // Gives the loaded task a real file, which the deletion test expects to disappear.
        std::ofstream(videos->GetPath("c/3.mp4"), std::ios::binary) << std::string(3000, 'v');
        EXPECT_TRUE(engine::testing::tap("Image_5/Button_3"));
        engine::testing::runPasses(1);
        return dynamic_cast<FableDownloadUI*>(page->GetScene()->getChildByTag(FablePageScene::kTagDownloads));
    }
    // The shown widgets of a row, among the buttons, marks and progress.
    static std::string ShownOf(engine::Node* window, int id) {
        // Rows are named "down_" and their id. A row without a record has the negative of its
        // place, so the fourth is "down_-4".
        engine::Node* row = engine::testing::findNode("down_" + std::to_string(id), window);
        if (!row) {
            return "no row";
        }
        std::string out;
        // The order of this list is the order of the names in the result, whatever the order of
        // the children in the row.
        for (const char* name : {"btnPause", "btnContinue", "btnPlayer", "btnSelect", "sprWaiting", "sprError",
                                 "txtProgress", "loading"}) {
            engine::Node* node = row->getChildByName(name);
            if (node && node->isVisible()) {
                out += std::string(out.empty() ? "" : " ") + name;
            }
        }
        return out;
    }
};

TEST_F(FableDownloadsTest, RowsComeFromTheQueueWithTheWidgetsOfTheirStatus) {
    FableDownloadUI* window = OpenWithTasks();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetRows().Count(), 4);
    EXPECT_EQ(window->GetRows()[0].title, "守株待兔");
    EXPECT_EQ(window->GetRows()[3].title, "x.mp4") << "a key the list lacks shows its file name";
    EXPECT_EQ(ShownOf(window, 1), "btnPause txtProgress loading");
    EXPECT_EQ(ShownOf(window, 2), "btnContinue txtProgress loading");
    EXPECT_EQ(ShownOf(window, 3), "btnPlayer txtProgress");
    EXPECT_EQ(ShownOf(window, -4), "btnContinue sprError") << "the fourth row's own id";
    EXPECT_EQ(Text(window, "down_1/txtProgress"), "1.0M/2.0M");
    EXPECT_EQ(Text(window, "down_1/loading/txt"), "50.0%");
    EXPECT_EQ(Text(window, "down_3/txtProgress"), "2.0M");
    EXPECT_FALSE(Shown(window, "none"));

    // Edit mode puts the select button in place of pause and continue; the play button of a loaded
    // row stays beside it.
    ASSERT_TRUE(TapIn(window, "topBar/btnEdit"));
    EXPECT_EQ(ShownOf(window, 1), "btnSelect txtProgress loading");
    EXPECT_EQ(ShownOf(window, 3), "btnPlayer btnSelect txtProgress");
    EXPECT_EQ(ShownOf(window, -4), "btnSelect sprError");
    ASSERT_TRUE(TapIn(window, "topBar/btnCancel"));
    EXPECT_EQ(ShownOf(window, 1), "btnPause txtProgress loading");

    // The queue tells; the row follows.
    window->OnUpdateStatus("c/2.mp4", 2 * 1048576, 2 * 1048576, DownloadManager::STATUS_LOADED);
    EXPECT_EQ(ShownOf(window, 2), "btnPlayer txtProgress");
}

// Downloads of another library: rows the published list does not name, each found by its own buttons.
TEST_F(FableDownloadsTest, RowsOfAnotherLibrarysVideosEachAnswerTheirOwnButtons) {
    FableLibraryTest::Open();
    Game::Instance()->SetDeviceKind(1);
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    // None of the keys has a record, so the rows get the ids -1, -2 and -3. A common id for such
    // rows would make every button act on the first of them.
    for (const char* key : {"other/x.mp4", "other/y.mp4", "other/z.mp4"}) {
        videos->Add(key, nullptr);
    }
    EXPECT_TRUE(RunUntilIdle());
    videos->GetTasks()[0]->m_status = DownloadManager::STATUS_PAUSE;
    videos->GetTasks()[1]->m_status = DownloadManager::STATUS_PAUSE;
    videos->GetTasks()[2]->m_status = DownloadManager::STATUS_LOADED;
    ASSERT_TRUE(engine::testing::tap("Image_5/Button_3"));
    engine::testing::runPasses(1);
    auto* window = dynamic_cast<FableDownloadUI*>(page->GetScene()->getChildByTag(FablePageScene::kTagDownloads));
    ASSERT_TRUE(window);

    // The second row is tapped on purpose, because a lookup that stops at the first row without a
    // record would resume x.mp4.
    ASSERT_TRUE(TapIn(window, "down_-2/btnContinue"));
    EXPECT_NE(videos->GetTask("other/y.mp4")->m_status, DownloadManager::STATUS_PAUSE) << "resumed (here it fails at once)";
    EXPECT_EQ(videos->GetTask("other/x.mp4")->m_status, DownloadManager::STATUS_PAUSE) << "not the first such row";
    // This row is loaded and has a play button, but the player needs a video record and there is
    // none.
    ASSERT_TRUE(TapIn(window, "down_-3/btnPlayer"));
    engine::testing::advance(0.1);
    EXPECT_EQ(VideoPlayerLayer::GetLivePlayer(), nullptr) << "no record to play: no empty player";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FableDownloadsTest, PlayHandsEveryLoadedRowInRowOrder) {
    FableDownloadUI* window = OpenWithTasks();
    ASSERT_TRUE(window);
    // Makes a second row loaded, so the list handed to the player holds more than the tapped
    // video, unlike the one from the main list.
    window->OnUpdateStatus("c/1.mp4", 2 * 1048576, 2 * 1048576, DownloadManager::STATUS_LOADED);
    ASSERT_TRUE(TapIn(window, "down_3/btnPlayer"));
    engine::testing::advance(0.1);
    VideoPlayerLayer* player = VideoPlayerLayer::GetLivePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getTag(), FablePageScene::kTagDownloads);
    EXPECT_EQ(player->GetCurrentId(), 3);
    nativeOnResume("landscape");
    // Stepping back from 3 reaches 1, which shows that row 2, still paused, was left out.
    player->OnClickPrev();
    EXPECT_EQ(player->GetCurrentId(), 1) << "the list holds 1 then 3";
}

TEST_F(FableDownloadsTest, SelectAllTogglesAndAConfirmedDeletionRemovesTasksAndFiles) {
    FableDownloadUI* window = OpenWithTasks();
    ASSERT_TRUE(window);
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    ASSERT_TRUE(TapIn(window, "topBar/btnEdit"));
    ASSERT_TRUE(TapIn(window, "bottomBar/btnSelectAll"));
    // UpdateSelectNum returns the number of selected rows as well as refreshing the display.
    EXPECT_EQ(window->UpdateSelectNum(), 4);
    ASSERT_TRUE(TapIn(window, "bottomBar/btnSelectAll"));
    EXPECT_EQ(window->UpdateSelectNum(), 0) << "all selected, pressed again: none";
    ASSERT_TRUE(TapIn(window, "bottomBar/btnDelete"));
    EXPECT_FALSE(ModalAlertDialog::GetDialogCover()) << "nothing selected: no question";
    // The second press above cleared the selection, so it is made again before the deletion is
    // confirmed.
    ASSERT_TRUE(TapIn(window, "bottomBar/btnSelectAll"));
    ASSERT_TRUE(TapIn(window, "bottomBar/btnDelete"));
    ASSERT_TRUE(ModalAlertDialog::GetDialogCover());
    window->OnConfirmDelete(nullptr);
    ModalAlertDialog::EndTell();
    EXPECT_EQ(videos->GetTasks().Count(), 0);
    // Removing the task has to take the downloaded file with it, or the space would stay in use
    // without a row to free it from.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(videos->GetPath("c/3.mp4")));
    EXPECT_TRUE(Shown(window, "none"));
    EXPECT_FALSE(Shown(window, "topBar/btnEdit"));
    ASSERT_TRUE(TapIn(window, "none/btn"));
    engine::testing::runPasses(1);
    EXPECT_TRUE(Layer()->isVisible());
}


// ---- search ----

std::string Named(int count, const std::vector<std::string>& names) {
    std::string list = "[";
    for (int id = 1; id <= count; ++id) {
        // Names are used in turn, so a shorter list repeats: one name serves all the ids. The id
        // doubles as watch count and number of likes.
        list += (id > 1 ? "," : "") + Video(id, names[static_cast<size_t>(id - 1) % names.size()], id, id);
    }
    return list + "]";
}

// Twelve videos; "兔" is in 1, 4 and 7, "羊" in 2.
const std::string kTwelve = Named(12, {"守株待兔", "亡羊补牢", "画蛇添足", "龟兔赛跑", "刻舟求剑", "井底之蛙",
                                       "兔子舞", "狐假虎威", "叶公好龙", "对牛弹琴", "拔苗助长", "掩耳盗铃"});

class FableSearchTest : public FableFavouritesTest {
protected:
    // Opens the library, then the search window; the hot list request stays unanswered.
    SearchLayer* OpenSearch(const std::string& list = kTwelve) {
        // A second call in one test keeps the open library and just opens the window again, which
        // the history test needs after closing it; the list argument then has no effect.
        if (!page) {
            FableLibraryTest::Open("Fable|10001|1|0", list);
        }
        EXPECT_TRUE(engine::testing::tap("Image_5/Button_2"));
        engine::testing::runPasses(1);
        return dynamic_cast<SearchLayer*>(page->GetScene()->getChildByTag(FablePageScene::kTagSearch));
    }
    static std::string Stored() {
        // Key 1 belongs to the video type in the launch text used by OpenSearch.
        return engine::KeyValueStore::getInstance()->getStringForKey(SearchLayer::HistoryKey(1));
    }
    // The texts of the shown history items, top first.
    static std::string HistoryShown(SearchLayer* search) {
        // A word of its own, so that a hidden panel is not mistaken for a visible one without
        // items.
        if (!Shown(search, "panelHistory")) {
            return "hidden";
        }
        std::string out;
        // Looks one place beyond the limit, so an item too many would show up in the text.
        for (int i = 0; i < SearchLayer::kShownHistory + 1; ++i) {
            engine::Node* item = engine::testing::findNode("history_" + std::to_string(i), search);
            if (item) {
                out += (out.empty() ? "" : " ") + Text(item, "txt");
            }
        }
        return out;
    }
    static std::vector<int> Results(SearchLayer* search) {
        std::vector<int> ids;
        VideoItemList* list = search->GetResultList();
        // No results are reported when no search has built the list yet or when its panel is
        // hidden; a list left from an earlier search does not count.
        if (!list || !Shown(search, "panelResult")) {
            return ids;
        }
        for (int i = 0; i < list->GetShownData().GetCount(); ++i) {
            ids.push_back(list->GetShownData().GetDataByIndex(i)->m_id);
        }
        return ids;
    }
    // The hot ids laid out, left to right and row by row.
    static std::vector<int> HotShown(SearchLayer* search) {
        std::vector<int> ids;
        engine::Node* panel = engine::testing::findNode("panelHot/panel", search);
        for (engine::Node* item : panel->getChildren()) {
            // Items are named "hot_" and the id; dropping the first four characters leaves the
            // number.
            ids.push_back(std::atoi(item->getName().substr(4).c_str()));
        }
        return ids;
    }
    static void HotReply(SearchLayer* search, const std::string& body) {
        // Hands the reply to the window directly, past the transport, so a test can give several
        // lists in turn without a request for each.
        const std::vector<char> bytes(body.begin(), body.end());
        search->OnGotData(&bytes, "", FableUploadData::TYPE_HOT_LIST);
    }
};

// The cases build on each other, as the store keeps its value from one to the next. Entries are
// joined by "|" with the newest first, and blanks are taken out at the ends and in the middle
// alike.
TEST_F(FableSearchTest, SearchesKeepAHistoryOfFiveWithoutSpacesOrDuplicates) {
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    EXPECT_FALSE(Layer()->isVisible());
    EXPECT_EQ(HistoryShown(search), "hidden") << "nothing searched yet";
    struct Case {
        const char* text;
        const char* stored;       // the store's value afterwards
        std::vector<int> results;  // empty: "imgNone" shown
    } cases[] = {
        {" 兔 ", "兔", {1, 4, 7}},
        {"守 株", "守株|兔", {1}},
        {"兔", "兔|守株", {1, 4, 7}},  // moved to the front, not repeated
        {"兔|羊", "兔|守株", {}},      // searched, but the stored form cannot hold it
        {"   ", "兔|守株", {}},  // nothing happens: the note stays
        {"羊", "羊|兔|守株", {2}},
        {"蛙", "蛙|羊|兔|守株", {6}},
        {"龙", "龙|蛙|羊|兔|守株", {9}},
        {"熊", "熊|龙|蛙|羊|兔", {}},  // a sixth: the oldest shown drops out
    };
    for (const Case& c : cases) {
        search->Search(c.text);
        EXPECT_EQ(Stored(), c.stored) << c.text;
        EXPECT_EQ(Results(search), c.results) << c.text;
        // The note and a filled result exclude each other, and either one replaces the hot list
        // and the history.
        EXPECT_EQ(Shown(search, "imgNone"), c.results.empty()) << c.text;
        EXPECT_FALSE(Shown(search, "panelHot")) << c.text;
        EXPECT_FALSE(Shown(search, "panelHistory")) << c.text;
    }
    // Back to the hot list: the history shows its first five.
    ASSERT_TRUE(TapIn(search, "imgTop/btnDelete"));
    EXPECT_TRUE(Shown(search, "panelHot"));
    EXPECT_FALSE(Shown(search, "imgNone"));
    EXPECT_EQ(HistoryShown(search), "熊 龙 蛙 羊 兔");
    // A history item searches its entry, which moves to the front.
    ASSERT_TRUE(TapIn(search, "history_3/btn"));
    EXPECT_EQ(Results(search), (std::vector<int>{2}));
    EXPECT_EQ(Stored(), "羊|熊|龙|蛙|兔");

    // The history outlives the window and a reload of the store; it is per video type.
    search->Close();
    engine::testing::runPasses(1);
    EXPECT_TRUE(Layer()->isVisible());
    // Reads the store anew, so the history shown next must have been saved and not just held in
    // memory.
    engine::KeyValueStore::getInstance()->reload();
    search = OpenSearch();
    ASSERT_TRUE(search);
    EXPECT_EQ(HistoryShown(search), "羊 熊 龙 蛙 兔");
    EXPECT_EQ(SearchLayer::HistoryKey(3), "fable_search_history_3");
    // Type 2 has no entries: what was searched for type 1 does not leak into its list.
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey(SearchLayer::HistoryKey(2)), "");
    ASSERT_TRUE(TapIn(search, "panelHistory/btn"));
    EXPECT_EQ(HistoryShown(search), "hidden");
    EXPECT_EQ(Stored(), "");
}

TEST_F(FableSearchTest, TheReturnKeySearchesATenthOfASecondLaterUnlessATouchEndsTheEditing) {
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    ASSERT_TRUE(engine::testing::typeInto("panelText", "兔"));
    EXPECT_TRUE(search->IsEditing());
    search->GetEditBox()->pressReturn();
    engine::testing::advance(0.05);
    // 0.05 seconds after the return key is before the delay of a tenth ends; the next step goes
    // past it.
    EXPECT_TRUE(Results(search).empty()) << "not yet";
    engine::testing::advance(0.1);
    EXPECT_EQ(Results(search), (std::vector<int>{1, 4, 7}));

    // A touch on the window between the return key and the search: nothing is searched.
    ASSERT_TRUE(TapIn(search, "imgTop/btnDelete"));
    ASSERT_TRUE(engine::testing::typeInto("panelText", "羊"));
    search->GetEditBox()->pressReturn();
    // A touch away from the text field ends the editing, and that has to cancel the search that is
    // still waiting.
    engine::testing::tapAt(engine::Vec2(1100, 5));
    EXPECT_FALSE(search->IsEditing());
    engine::testing::advance(0.3);
    EXPECT_TRUE(Results(search).empty());
    EXPECT_EQ(Stored(), "兔");
    // The search button searches what is typed.
    ASSERT_TRUE(TapIn(search, "imgTop/btnSearch"));
    EXPECT_EQ(Results(search), (std::vector<int>{2}));
}

TEST_F(FableSearchTest, TheHotListTakesTheServiceIdsFirstThenRandomDraws) {
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    // The request went out when the window opened and is answered only when the loop runs, so the
    // reply can still be set here.
    m_transport->Push("Seach/Get", RecordingTransport::Reply(200, "[{\"videoid\":5},{\"videoid\":3}]"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Paths().back(), "Seach/Get?type=1");
    std::vector<int> shown = HotShown(search);
    ASSERT_GE(shown.size(), 2u);
    // The rest is drawn from a generator this test has not seeded yet, so just the part from the
    // service can be compared.
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 2), (std::vector<int>{5, 3}));
    EXPECT_EQ(search->GetHotIds().Count(), 0) << "the service's ids serve the first list only";

    // The ids a seed draws after `ids`: positions in the library (ids are positions + 1), a repeat lost.
    auto draws = [](uint32_t seed, std::vector<int> ids) {
        // The generator is shared with the window. Working out the expected ids uses it up, so the
        // same seed has to be set again before the window draws.
        Vesk::SeedRandomEngines(seed);
        // Counts draws, not ids gained: a repeated id is lost and not drawn again, so the list can
        // end up shorter than kHotCount.
        for (int drawn = static_cast<int>(ids.size()); drawn < SearchLayer::kHotCount; ++drawn) {
            // The library has twelve videos, so positions run from 0 to 11 and ids from 1 to 12.
            const int id = Vesk::RandomLong(0, 11) + 1;
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    uint32_t repeating = 1;  // a seed whose seven draws repeat an id
    // Three given ids and seven draws make ten when nothing repeats; the search stops at the first
    // seed that gives fewer. Seed 0 and this one are then both tried.
    while (draws(repeating, {2, 9, 11}).size() == 10) {
        ++repeating;
    }
    for (uint32_t seed : {0u, repeating}) {
        SCOPED_TRACE(seed);
        const std::vector<int> expected = draws(seed, {2, 9, 11});
        Vesk::SeedRandomEngines(seed);
        // A repeated id, an object without "videoid" and a text are passed over.
        HotReply(search, "[{\"videoid\":2},{\"videoid\":9},{\"videoid\":2},{\"videoid\":11},{\"id\":4},\"x\"]");
        EXPECT_EQ(HotShown(search), expected);
        // Starts from no ids, so all ten places are draws; the reply's ids were used up by the
        // list before.
        const std::vector<int> redraw = draws(seed + 100, {});
        Vesk::SeedRandomEngines(seed + 100);
        ASSERT_TRUE(TapIn(search, "panelHot/btn"));
        EXPECT_EQ(HotShown(search), redraw) << "another list: draws only";
    }
    EXPECT_LT(draws(repeating, {2, 9, 11}).size(), 10u);

    // A hot item plays its video, and the search hit goes to the service.
    const int hot = HotShown(search).front();
    // The hit is reported for the tapped id, which is also the one the player opens with.
    ASSERT_TRUE(TapIn(search, "hot_" + std::to_string(hot) + "/btn"));
    engine::testing::advance(0.1);
    VideoPlayerLayer* player = VideoPlayerLayer::GetLivePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetCurrentId(), hot);
    EXPECT_EQ(player->getTag(), FablePageScene::kTagSearch);
    EXPECT_FALSE(search->isVisible());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Paths().back(), "Seach/Post");
    EXPECT_EQ(m_transport->Calls().back().body, "=" + std::to_string(hot));
}

TEST_F(FableSearchTest, HotItemsFillRowsOfThePanelWidthUpToFiveAndTheHistoryGoesBelow) {
    // Twelve names of twenty characters: buttons of 480 points, two to a row.
    SearchLayer* search = OpenSearch(Named(12, {"一二三四五六七八九十一二三四五六七八九十"}));
    ASSERT_TRUE(search);
    std::string all;
    for (int id = 1; id <= 12; ++id) {
        all += std::string(all.empty() ? "[" : ",") + "{\"videoid\":" + std::to_string(id) + "}";
    }
    // Twelve ids exceed the places, so nothing is drawn and the result does not depend on the
    // generator.
    HotReply(search, all + "]");
    EXPECT_EQ(HotShown(search), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "no draw; a sixth row is left out";
    auto at = [&](int id) { return engine::testing::findNode("hot_" + std::to_string(id), search)->getPosition(); };
    auto* button = engine::testing::findNode("hot_1/btn", search);
    EXPECT_EQ(button->getContentSize(), engine::Size(480, 52)) << "the text and 40 by 30";
    // Panel 1136 by 240; rows open 20 below the top and 20 below each other.
    EXPECT_EQ(at(1), engine::Vec2(260, 194));
    EXPECT_EQ(at(2), engine::Vec2(760, 194));
    EXPECT_EQ(at(3), engine::Vec2(260, 122));
    // Rows are 52 + 20 = 72 apart, so the fifth is at 194 - 4 * 72 = -94, below the panel's lower
    // edge.
    EXPECT_EQ(at(10), engine::Vec2(760, -94));
    // The history panel's top lies 50 below the last row (whose top is 308 below the hot panel's top at 500).
    search->Search("一二");
    ASSERT_TRUE(TapIn(search, "imgTop/btnDelete"));
    auto* history = engine::testing::findNode("panelHistory", search);
    // The last row's top is 20 + 4 * 72 = 308 down. With its height and the gap that is 410, so
    // the history panel's top is at 90 and its position 285 lower, at -195.
    EXPECT_EQ(history->getPositionY(), 500 - (308 + 52 + 50) - 285);
    engine::Node* first = engine::testing::findNode("history_0", search);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPosition(), engine::Vec2(250, 250 - 15)) << "half the button across, half of it down";
}

TEST_F(FableSearchTest, AnEmptyLibraryDrawsNothing) {
    FableLibraryTest::Open("Fable|10001|1|0", "[]");
    page->GetVideoList().SetDataList(CUtlVector<NiPointer<VideoData>>());  // the user's lists named videos too
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    Vesk::SeedRandomEngines(3);
    // Notes the first number after seed 3 and sets the seed again. If the window drew even once,
    // the same call below would give the next number of the series.
    const int next = Vesk::RandomLong(0, 1000);
    Vesk::SeedRandomEngines(3);
    HotReply(search, "[]");
    EXPECT_TRUE(HotShown(search).empty());
    EXPECT_EQ(Vesk::RandomLong(0, 1000), next) << "no draw was made";
    auto* history = engine::testing::findNode("panelHistory", search);
    // Its top is at 0, so without hot items the panel lies entirely below the origin of its
    // parent.
    EXPECT_EQ(history->getPositionY(), -history->getContentSize().height);
    search->Search("兔");
    EXPECT_TRUE(Shown(search, "imgNone"));
    // The note's button closes the whole window, not just the note.
    ASSERT_TRUE(TapIn(search, "imgNone/btn"));
    engine::testing::runPasses(1);
    EXPECT_EQ(page->GetScene()->getChildByTag(FablePageScene::kTagSearch), nullptr);
}

// Cells of the results of a closed window no longer listen: a video of an earlier search, liked later in the
// main list, tells only the main list's cell.
TEST_F(FableSearchTest, CellsOfEarlierResultsHearNothingOnceTheWindowCloses) {
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    search->Search("兔");
    search->Search("羊");  // 1, 4 and 7 are filtered out of the results now
    NiPointer<VideoData> one = page->GetVideoList().GetData(1);
    // The second delegate is the cell from the first search. It is still registered although the
    // second search no longer lists video 1.
    EXPECT_EQ(one->GetDelegateCount(), 2);
    search->Close();
    engine::testing::runPasses(2);
    EXPECT_EQ(one->GetDelegateCount(), 1);
    m_transport->Push("Collection/AddLog", RecordingTransport::Reply(200, "{\"Video\":{\"Id\":1,\"CollectionNum\":2}}"));
    // Addresses the main list's cell, which has to be the only one left to react.
    ASSERT_TRUE(engine::testing::tap("video_1/video/checkCollect"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(one->m_collected);
    EXPECT_EQ(TipText(), "收藏成功");
}

TEST_F(FableSearchTest, ALikeFromTheResultsThatFailsIsTakenBack) {
    SearchLayer* search = OpenSearch();
    ASSERT_TRUE(search);
    search->Search("羊");
    m_transport->Push("Praise/AddLog", RecordingTransport::Reply(500, "x"));
    auto* like = engine::testing::find<engine::ui::CheckBox>("checkLike", search->GetResultList()->GetItemById(2));
    ASSERT_TRUE(like);
    // Tapped below the search window, as the hidden main list has a cell named "video_2" too.
    ASSERT_TRUE(TapIn(search, "video_2/video/checkLike"));
    EXPECT_TRUE(like->isSelected());
    ASSERT_TRUE(RunUntilIdle());
    // The same box that was pressed is looked at again: the revert goes through the shared video
    // to the cell and leaves the results in place.
    EXPECT_FALSE(like->isSelected());
    EXPECT_FALSE(page->GetVideoList().GetData(2)->m_praised);
    EXPECT_EQ(TipText(), "点赞失败,请稍后再试");
}

}  // namespace
