// The quiz rank board against the in-process devserver over loopback: ranks and names over the game socket
// (network manager, desktop socket helper, the devserver's ranks and player-data services), the exam's set
// over HTTP from the interface service, then a fresh rank list.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "../../Classes/examine/ExamineTestKit.h"
#include "../../tools/devserver/DevserverTestKit.h"
#include "../RankBoardLoopback.h"
#include "AccountStore.h"
#include "InterfaceModule.h"
#include "PlayerDataModule.h"
#include "RanksModule.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/KongZiBoardUI.h"

namespace {

struct Page : KongZiBoardUI::IDelegate {
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    int GetSubject() override { return 1; }
    void OnKongZiDaTiStarted() override { calls.push_back("started"); }
    std::vector<std::string> calls;
};

std::string TextOf(engine::Node* parent, const std::string& name) {
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(parent, name);
    return text ? text->getString() : "<missing>";
}

// Signed in as 10001, the exam's roots on the devserver, a home node for the board; the rank lists counted.
class RankBoardIntegration : public ranktest::RankBoardLoopback {
protected:
    RankBoardIntegration() : RankBoardLoopback(10001) {
        server.SetRecordHook([this](const std::string& text) {
            if (text.rfind("rank list ", 0) == 0) ++rankLists;
        });
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RankBoardLoopback::SetUp());
        examinetest::PointRootsAt(server.BaseUrl());
        home = engine::Node::create();
        scene->addChild(home);
    }

    // The names shown in the rows, in order.
    static std::vector<std::string> Nicks(KongZiBoardUI* board) {
        std::vector<std::string> nicks;
        for (engine::ui::Widget* item : board->GetListView()->getItems()) {
            nicks.push_back(TextOf(item->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"));
        }
        return nicks;
    }

    engine::Node* home = nullptr;
    Page page;
    std::atomic<int> rankLists{0};
};

TEST_F(RankBoardIntegration, RanksAndNamesFromTheServerThenTheExamAndAFreshList) {
    ASSERT_TRUE(Connect());
    const devserver::Account* account = server.Find<devserver::PlayerDataModule>()->Store().Find(10001);
    ASSERT_NE(account, nullptr);
    CUtlBuffer logIn;
    devserver::EncodeLogInRecord(*account, logIn);
    actor->DeserializeLogInfo(10001, logIn);
    ASSERT_EQ(actor->GetUserId(), 10001);
    engine::KeyValueStore::getInstance()->setStringForKey("grade", "5");

    ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
    agreement->SetAddNode(home);
    agreement->SetDelegate(&page);
    KongZiBoardUI* board = nullptr;
    for (engine::Node* child : home->getChildren()) {
        if (auto* b = dynamic_cast<KongZiBoardUI*>(child)) board = b;
    }
    ASSERT_NE(board, nullptr);

    const auto& expected = server.Find<devserver::RanksModule>()->Lists().at(96);
    const devserver::AccountStore& store = server.Find<devserver::PlayerDataModule>()->Store();
    ASSERT_TRUE(PumpUntil([&] {
        const auto nicks = Nicks(board);
        return nicks.size() == 50 && nicks.back() != "";
    }));
    const auto nicks = Nicks(board);
    for (size_t i = 0; i < nicks.size(); ++i) {
        ASSERT_NE(store.Find(expected[i].first), nullptr);
        EXPECT_EQ(nicks[i], store.Find(expected[i].first)->name) << i;
    }
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), "5") << "the own rank reply comes after the list";
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), std::to_string(expected[4].second));
    EXPECT_EQ(TextOf(board->GetListView()->getItem(4)->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"),
              "王小明");

    // The exam of grade 5, played against the interface service; its report is followed by a new list.
    ASSERT_TRUE(engine::testing::tap("Button_Start"));
    ASSERT_TRUE(PumpUntil([] { return engine::testing::findNode("nodeContent") != nullptr; }));
    engine::testing::advance(0.35);
    // The questions come in any order: each step taps the right answer that is shown.
    std::vector<std::string> rights = {"0.75", "三国演义", "老师"};
    while (!rights.empty()) {
        bool tapped = false;
        for (auto it = rights.begin(); it != rights.end() && !tapped; ++it) {
            if (engine::testing::tap("text:" + *it)) {
                rights.erase(it);
                tapped = true;
            }
        }
        ASSERT_TRUE(tapped) << rights.size() << " left";
        engine::testing::advance(0.7);
    }
    ASSERT_EQ(page.calls.size(), 2u);
    EXPECT_EQ(page.calls[1], "beat 2 100 1");
    EXPECT_EQ(server.Find<devserver::InterfaceModule>()->Uploads().size(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return rankLists == 2 && Nicks(board).size() == 50 && Nicks(board).back() != ""; }))
        << "the list is asked for again";
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(board->GetRunningExam(), nullptr);
}

}  // namespace
