/*
 * Drives the HTTP loading overlay through replies, failures, dialogs and early removal, with a
 * recording transport instead of a network and a delegate that records what it is told. A failed
 * series of three attempts opens a dialog. Its button starts a second series when the host reports
 * a network, and otherwise leads to a closing dialog whose button sends -1 to the delegate. The
 * tests set the transport's answers and the reachability first, then show the overlay and run the
 * engine, because sending, delivery and dialogs depend on that order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LoadingOverlayFixture.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"

namespace {

using host::EngineJavaHelper;
using httptest::HttpLoadingUITest;
using httptest::RecordingTransport;
using httptest::kFirstFailure;
using httptest::kGiveUp;
using httptest::kNoNetwork;

TEST_F(HttpLoadingUITest, TheReplyGoesToTheDelegateAndTheOverlayLeaves) {
    m_transport->Always("", RecordingTransport::Reply(200, "{\"ResultCode\":1}"));
    HttpLoadingUI* ui = Show();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(1u, m_delegate.done.size());
    EXPECT_EQ("{\"ResultCode\":1}", m_delegate.done[0].first);
    // The 7 does not come from the body, which holds only a code of 1; it is handed back beside
    // the reply, and the second series below must return the same value.
    EXPECT_EQ(7, m_delegate.done[0].second);
    EXPECT_TRUE(m_scene->getChildren().empty()) << "removed from its parent";
    EXPECT_TRUE(Dialogs().empty());
    (void)ui;
}

TEST_F(HttpLoadingUITest, FirstSeriesFailsWithANetworkAndTheSecondSucceeds) {
    // Leaves the overlay after three failed attempts, with one dialog open and "units" waiting as
    // the next answer.
    FailFirstSeriesThenAnswer("units");
    ExpectDialog(Dialogs()[0], kFirstFailure, "好");
    EXPECT_TRUE(m_delegate.done.empty());

    Press(0);
    // Three failed attempts plus one that is answered make four. The delivery is already visible
    // here, so Press also lets the engine run on after the click.
    EXPECT_EQ(4u, m_transport->CallCount()) << "a second series";
    ASSERT_EQ(1u, m_delegate.done.size());
    EXPECT_EQ("units", m_delegate.done[0].first);
    EXPECT_EQ(7, m_delegate.done[0].second);
    EXPECT_TRUE(m_delegate.errors.empty());
    EXPECT_EQ(1u, Dialogs().size()) << "no further dialog";
    EXPECT_TRUE(m_scene->getChildren().empty());
}

TEST_F(HttpLoadingUITest, FirstSeriesFailsWithoutANetwork) {
    host::HostActivity::SetReachability(0);
    m_transport->Always("", RecordingTransport::Reply(500, ""));
    HttpLoadingUI* ui = Show();
    ASSERT_TRUE(RunUntilIdle());
    // The click on the first dialog asks for another series. With reachability 0 it opens the
    // second dialog instead, and the call count stays at the first series' three.
    Press(0);
    ASSERT_EQ(2u, Dialogs().size());
    ExpectDialog(Dialogs()[1], kNoNetwork, "退出游戏");
    EXPECT_EQ(3u, m_transport->CallCount()) << "nothing more is tried without a network";
    EXPECT_TRUE(m_delegate.errors.empty());

    Press(0);
    // The delegate hears of the failure only when the last dialog is closed; until then the list
    // checked above is empty.
    EXPECT_EQ(std::vector<int>{-1}, m_delegate.errors);
    EXPECT_TRUE(m_delegate.done.empty());
    // Success takes the overlay out of the scene, but failure does not, so an owner that gets -1
    // still has an overlay to remove.
    ASSERT_EQ(1u, m_scene->getChildren().size()) << "the overlay stays until its owner removes it";
    EXPECT_EQ(ui, m_scene->getChildren()[0]);
}

TEST_F(HttpLoadingUITest, BothSeriesFail) {
    host::HostActivity::SetReachability(1);
    m_transport->Always("", RecordingTransport::Failure("refused"));
    HttpLoadingUI* ui = Show();
    ASSERT_TRUE(RunUntilIdle());
    Press(0);
    // Two full series of three attempts, the second started by the click on the first dialog.
    EXPECT_EQ(6u, m_transport->CallCount());
    ASSERT_EQ(2u, Dialogs().size());
    ExpectDialog(Dialogs()[1], kGiveUp, "好");
    Press(0);
    EXPECT_EQ(std::vector<int>{-1}, m_delegate.errors);

    // The retried mark stays: a later failure of the same overlay goes straight to the last dialog.
    ui->Req();
    // Without the mark, this series would end in kFirstFailure and offer a retry again.
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(3u, Dialogs().size());
    ExpectDialog(Dialogs()[2], kGiveUp, "好");
}

TEST_F(HttpLoadingUITest, ProgressTitleAndBar) {
    HttpLoadingUI* ui = HttpLoadingUI::CreateUI(&m_delegate);
    ASSERT_NE(nullptr, ui);
    // Set before the overlay enters the scene, so the "0%" checked below shows that entering
    // overwrites earlier progress. Callers have to report progress after adding the overlay.
    ui->UpdateProgress(55);
    m_scene->addChild(ui);
    ASSERT_NE(nullptr, Find<engine::ui::Text>(ui, "Text_1"));
    EXPECT_EQ("0%", Find<engine::ui::Text>(ui, "Text_1")->getString()) << "entering shows 0";
    ui->UpdateProgress(37);
    EXPECT_EQ("37%", Find<engine::ui::Text>(ui, "Text_1")->getString());
    EXPECT_FLOAT_EQ(37.0f, Find<engine::ui::LoadingBar>(ui, "LoadingBar_1")->getPercent());
    ui->UpdateTitle("正在下载题目");
    EXPECT_EQ("正在下载题目", Find<engine::ui::Text>(ui, "txtTitle")->getString());
    ui->ShowProgressBar(false);
    // The bar, its picture and its percentage are switched together, while the title stays
    // visible.
    for (const char* name : {"Image_10", "LoadingBar_1", "Text_1"}) {
        EXPECT_FALSE(ui->findChildByName(name)->isVisible()) << name;
    }
    EXPECT_TRUE(ui->findChildByName("txtTitle")->isVisible());
    ui->ShowProgressBar(true);
    EXPECT_TRUE(ui->findChildByName("LoadingBar_1")->isVisible());
}

TEST_F(HttpLoadingUITest, TheLoadingArtIsAnimated) {
    HttpLoadingUI* ui = HttpLoadingUI::CreateUI(&m_delegate);
    ASSERT_NE(nullptr, ui);
    m_scene->addChild(ui);
    engine::Node* art = ui->findChildByName("loading_anim");
    ASSERT_NE(nullptr, art);
    // The timeline is looked up by the art node's own tag. The cast yields null for any other kind
    // of action, which the next check would catch.
    auto* timeline = dynamic_cast<engine::ui::Timeline*>(art->getActionByTag(art->getTag()));
    ASSERT_NE(nullptr, timeline) << "the art's timeline runs under its tag";
    EXPECT_TRUE(timeline->isPlaying());
    // Being marked as playing is not enough: the frame must really move on once engine time
    // passes.
    engine::testing::advance(0.25);
    EXPECT_GT(timeline->getCurrentFrame(), 0);
}

TEST_F(HttpLoadingUITest, MissingLayoutNodesAreSkipped) {
    // A layout with only a title, found before the shipped one.
    engine::testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the whole layout is on disk
    // before CreateUI looks for it.
    std::ofstream(dir.file("bg.csb.json"))
        << R"({"root": {"kind": "Layer", "children": [{"kind": "Text", "name": "txtTitle", "text": "t"}]}})";
    engine::FileUtils::getInstance()->addSearchPath(dir.path());
    HttpLoadingUI* ui = HttpLoadingUI::CreateUI(&m_delegate);
    ASSERT_NE(nullptr, ui);
    m_scene->addChild(ui);
    ui->UpdateProgress(10);
    ui->ShowProgressBar(false);
    ui->UpdateTitle("only this");
    EXPECT_EQ("only this", Find<engine::ui::Text>(ui, "txtTitle")->getString());
    // The calls above addressed a bar and a percentage that this layout lacks; they must skip the
    // absent nodes and must not create them.
    EXPECT_EQ(nullptr, ui->findChildByName("Text_1"));

    // No layout at all: the overlay still swallows touches and its calls do nothing.
    ResourceUtil::setFileNamePath("no-such-folder/");
    // Emptying the search paths also drops the temporary directory added above, so the title-only
    // layout cannot be found again.
    engine::FileUtils::getInstance()->setSearchPaths({});
    HttpLoadingUI* bare = HttpLoadingUI::CreateUI(&m_delegate);
    ASSERT_NE(nullptr, bare);
    m_scene->addChild(bare);
    // Nothing is checked after these calls; the test passes when they return without touching a
    // null node.
    bare->UpdateTitle("x");
    bare->UpdateProgress(50);
    bare->ShowProgressBar(true);
}

TEST_F(HttpLoadingUITest, AReplyAfterTheOverlayLeftIsDropped) {
    m_transport->Always("", RecordingTransport::Reply(200, "late"));
    HttpLoadingUI* ui = Show();
    engine::testing::runPasses(1);  // handed over, not yet delivered
    // A reply needs two passes, one for the hand-over and one for the delivery. Removing the
    // overlay between them tests the moment when the reply already exists but its receiver goes.
    ui->removeFromParent();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(m_delegate.done.empty());
}

TEST_F(HttpLoadingUITest, AClickAfterTheOverlayLeftReachesNothing) {
    // A network has to be present: with reachability 0 the click would not start a series anyway,
    // and the unchanged call count would prove nothing.
    host::HostActivity::SetReachability(1);
    m_transport->Always("", RecordingTransport::Reply(404, ""));
    HttpLoadingUI* ui = Show();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(1u, Dialogs().size());
    ui->removeFromParent();  // freed at the end of this pass
    Press(0);
    EXPECT_EQ(3u, m_transport->CallCount()) << "no second series for an overlay that has gone";
    EXPECT_TRUE(m_delegate.errors.empty());
}

TEST_F(HttpLoadingUITest, ADelegateThatTearsTheSceneDownInItsCallback) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    // The delegate empties the scene while the overlay's delivery is still on the call stack. The
    // overlay must stay usable until that delivery returns, and must cope with having lost its
    // parent already.
    m_delegate.onDone = [this] { m_scene->removeAllChildren(); };
    Show();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(1u, m_delegate.done.size());
    EXPECT_TRUE(m_scene->getChildren().empty());
}

TEST_F(HttpLoadingUITest, AnOverlayNeverShownLetsGoOfItsRequest) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    HttpLoadingUI* ui = HttpLoadingUI::CreateUI(&m_delegate);
    ASSERT_NE(nullptr, ui);
    ui->Req("http://a.test/x", 1);  // never added: the pool frees it at the end of the pass
    ASSERT_TRUE(RunUntilIdle());
    // The transport does answer with 200, so an entry here would mean that the request still
    // pointed at the freed overlay.
    EXPECT_TRUE(m_delegate.done.empty());
}

}  // namespace
