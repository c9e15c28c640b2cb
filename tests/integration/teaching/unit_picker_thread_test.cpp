/*
 * Drives the unit picker by taps against the devserver and checks its lists, its game cards and
 * the calls it makes on its delegate. One test walks the whole path: two terms, a point's games, a
 * game answered right, the refreshed card, then the second term with a point that has no games. A
 * dialog cover serves as the sign of loading, so the lists are read only after it has gone. The
 * steps build on each other's state and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../examine/QuizLoopbackFixture.h"
#include "engine/2d/Layer.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "stage/teaching/SelectUnitUI.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

using testsupport::PumpUntil;
using Strings = std::vector<std::string>;

namespace {

// Writes all calls into one list, so a single comparison checks their order and number as well as
// the score.
struct Board : SelectUnitUI::IDelegate {
    void SendFinishStudy(int) override { calls.push_back("finish"); }
    void SendGotFullMarks(int) override { calls.push_back("full"); }
    void SendBeatMonsterNumber(int, int score, int) override { calls.push_back("beat " + std::to_string(score)); }
    void OnSelectUnitUIClosed() override { calls.push_back("closed"); }
    Strings calls;
};

// The unit picker in this process against the devserver on loopback, on a screen of the running scene.
class UnitPickerIntegration : public examinetest::QuizLoopbackFixture {
protected:
    void SetUp() override {
        // The base goes first, since the screen is added to its scene.
        QuizLoopbackFixture::SetUp();
        screen = engine::Layer::create();
        scene->addChild(screen);
    }

    // Any dialog cover counts, including a notice that waits for a tap, so waiting for !Busy()
    // does not work where a notice is expected.
    static bool Busy() { return ModalAlertDialog::GetDialogCover() != nullptr; }

    engine::ui::Button* Button(engine::ui::ListView* list, size_t k) const {
        const auto& items = list->getItems();
        // An index past the end gives null, which Tap turns into false.
        return k < items.size() ? engine::testing::find<engine::ui::Button>("Button_1", items[k]) : nullptr;
    }
    // Taps a node at its centre; false when there is none.
    static bool Tap(engine::Node* node) {
        if (!node) {
            return false;
        }
        // The touch goes to a position, not to the node, so true only says that there was a node
        // to aim at.
        engine::testing::tapAt(engine::testing::worldCenter(node));
        return true;
    }
    engine::Node* Panel() const {
        for (engine::ui::Widget* cell : picker->GetPointList()->getItems()) {
            // The open panel hangs as a tagged child in one of the point list's cells; null means
            // that no point is open.
            if (engine::Node* panel = cell->getChildByTag(SelectUnitUI::kPanelTag)) {
                return panel;
            }
        }
        return nullptr;
    }
    // The games on the open panel: "name id stars played".
    Strings Cards() const {
        Strings cards;
        engine::Node* panel = Panel();
        // The conditional yields a vector by value, which the loop keeps alive until it ends.
        // Without a panel it is empty, and so is the result.
        for (engine::Node* card : panel ? panel->getChildren() : std::vector<engine::Node*>()) {
            int stars = 0;
            for (int k = 1; k <= 3; ++k) {
                // Stars are counted by visibility: one visible star and a visible Image_played
                // make "选一选 1 played".
                stars += card->getChildByName("star_" + std::to_string(k))->isVisible() ? 1 : 0;
            }
            cards.push_back(engine::testing::find<engine::ui::Text>("Text_1", card)->getString() + " " +
                            std::to_string(stars) + (card->getChildByName("Image_played")->isVisible() ? " played" : ""));
        }
        return cards;
    }
    bool OpenPoint(size_t j) {
        if (!Tap(Button(picker->GetPointList(), j))) {
            return false;
        }
        return PumpUntil([] { return !Busy(); });
    }

    engine::Layer* screen = nullptr;
    SelectUnitUI* picker = nullptr;
    Board board;
};

TEST_F(UnitPickerIntegration, TwoTermsUnitsPointsAndAGamePlayedToTheBoard) {
    picker = SelectUnitUI::CreateUI(&board);
    ASSERT_NE(picker, nullptr);
    // The close button takes the picker off the screen, and getParent() is still read after that.
    // This reference keeps it alive until the release at the end.
    picker->retain();
    screen->addChild(picker);
    CUtlVector<std::string> codes;
    codes.AddToTail("rj_yw_1a");
    codes.AddToTail("rj_yw_1b");
    picker->Init(codes, 1);
    // The missing cover alone could also hold before loading has begun, so the number of units is
    // part of the condition.
    ASSERT_TRUE(PumpUntil([this] { return !Busy() && picker->GetUnitList()->getItems().size() == 7; }))
        << "eight units, one without points";
    EXPECT_EQ(Button(picker->GetUnitList(), 0)->getTitleText(), "第一单元...");
    EXPECT_EQ(Button(picker->GetPointList(), 0)->getTitleText(), "第1课");

    // The first point's games, none played yet.
    ASSERT_TRUE(OpenPoint(0));
    EXPECT_EQ(Cards(), (Strings{"认一认 0", "选一选 0"}));

    // The second card's set, answered right.
    ASSERT_TRUE(Tap(Panel()->getChildren()[1]->getChildByName("bgButton")));
    ASSERT_TRUE(AnswerPictureSetRight());
    // A set with every answer right makes three calls, in this order and before the quiz is left.
    EXPECT_EQ(board.calls, (Strings{"finish", "full", "beat 100"}));
    EXPECT_EQ(Interface()->Uploads()[0].gameId, "105");
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    // The quiz has to be gone before the point list is tapped again.
    ASSERT_TRUE(PumpUntil([this] { return picker->GetQuiz() == nullptr; }));

    // Another point, then the first again: its game shows the star and the play.
    ASSERT_TRUE(OpenPoint(1));
    EXPECT_EQ(Cards(), (Strings{"连一连 0", "分一分 0", "拼一拼 0", "不在这里 0", "判一判 0"}));
    // Opening the other point in between makes this a new opening of the first: the played game
    // goes from 0 stars to 1, its neighbour stays as it was.
    ASSERT_TRUE(OpenPoint(0));
    EXPECT_EQ(Cards(), (Strings{"认一认 0", "选一选 1 played"}));

    // The second term: a point whose id is a number, and one without games.
    ASSERT_TRUE(engine::testing::tap("TermButton_2"));
    // The first term had 7 units, so a count of 2 cannot be met by the old list.
    ASSERT_TRUE(PumpUntil([this] { return !Busy() && picker->GetUnitList()->getItems().size() == 2; }));
    ASSERT_TRUE(OpenPoint(1));
    EXPECT_EQ(Cards(), (Strings{"算一算 0"}));
    ASSERT_TRUE(Tap(Button(picker->GetUnitList(), 1)));
    // OpenPoint would not do here: the notice is itself a dialog cover, so its wait for the cover
    // to go would not end.
    ASSERT_TRUE(Tap(Button(picker->GetPointList(), 0)));
    ASSERT_TRUE(PumpUntil([] {
        CoverLayer* cover = ModalAlertDialog::GetDialogCover();
        // A loading cover is non-null too, so the notice's text is looked for, and only inside the
        // cover.
        return cover && engine::testing::findNode("text:" + std::string(SelectUnitUI::kNoGame), cover);
    }));
    ASSERT_TRUE(engine::testing::tap("text:确定"));
    engine::testing::runPasses(2);

    ASSERT_TRUE(engine::testing::tap("CloseButton"));
    EXPECT_EQ(board.calls.back(), "closed");
    EXPECT_EQ(picker->getParent(), nullptr);
    // Pairs with the retain() above; the picker must not be used after this.
    picker->release();
}

}  // namespace
