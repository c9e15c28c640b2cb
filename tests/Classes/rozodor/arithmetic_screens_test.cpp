// The question reply's reader, the result screen and the wrong-answer list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RozOdorTestKit.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "rozodor/GameData.h"
#include "rozodor/ResultUI.h"
#include "rozodor/RozOdorErrorListUI.h"

namespace {

using rozodor::question_t;

// Checks the way from the server's reply to the end of a game: reading the questions, showing the
// result, and listing the sums answered wrongly. The reader is tested on plain texts without a
// scene. The screens are created with a ResultSide as their delegate, which hands them fixed
// results and records the exit codes they report. After a pass the tests look nodes up by name, so
// a screen is removed before the next one is shown.
std::string ShownText(const std::string& selector) {
    auto* text = dynamic_cast<engine::ui::Text*>(engine::testing::findNode(selector));
    return text ? text->getString() : "<missing>";
}

// Sounds found through the search paths are recorded by their full path.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The value goes in as raw JSON, so a caller who wants an empty text there has to pass the quotes
// too.
std::string Reply(const std::string& value, int code = 1) {
    return "{\"ResultCode\":" + std::to_string(code) + ",\"ResultMessage\":\"\",\"Value\":" + value + "}";
}

// Writes the number of questions per level, as in "2,1", so one comparison covers both the levels
// kept and the questions kept in them.
std::string Sizes(const rozodor::game_data_t& data) {
    std::string out;
    for (const auto& level : data.levels) {
        out += (out.empty() ? "" : ",") + std::to_string(level.size());
    }
    return out;
}

TEST(ArithmeticGameData, ReadsLevelsInsideValueAndDropsWhatCannotBePlayed) {
    const std::string q1 = R"({"QID":1,"QS":"7 + 8 = ?","QA":"15"})";
    const std::string q2 = R"({"QID":2,"QS":"13 − 6 = ?","QA":"7"})";
    struct Case {
        const char* what;
        std::string body;
        int result;
        int levelTime;
        std::string sizes;
    };
    // Dropping works from the inside out. In the third case the first level loses the question
    // without QA and keeps one; the second loses both of its questions, one without QS and one
    // whose QS is an object, and so disappears, leaving "1". A reply that is refused or unreadable
    // gives result 0 and time 0, while a bad QList leaves result and time as they were read.
    const Case cases[] = {
        {"two levels", Reply(R"({"GameTime":60,"QList":[[)" + q1 + "," + q2 + "],[" + q1 + "]]}"), 1, 60, "2,1"},
        {"an empty level is dropped", Reply(R"({"GameTime":45,"QList":[[],[)" + q1 + "]]}"), 1, 45, "1"},
        {"questions without QS or QA, and the level they empty",
         Reply(R"({"GameTime":60,"QList":[[{"QID":3,"QS":"1 + 1 = ?"},)" + q2 +
               R"(],[{"QID":4,"QA":"2"},{"QID":5,"QS":{"a":1},"QA":"3"}]]})"),
         1, 60, "1"},
        {"members beside Value are not read", R"({"ResultCode":1,"ResultMessage":"","GameTime":60,"QList":[[)" + q1 +
                                                  R"(]],"Value":{}})",
         1, 0, ""},
        {"a refusal", Reply("\"\"", 0), 0, 0, ""},
        {"not JSON", "<html>", 0, 0, ""},
        {"an empty body", "", 0, 0, ""},
        {"QList that is no list", Reply(R"({"GameTime":60,"QList":"x"})"), 1, 60, ""},
    };
    for (const Case& c : cases) {
        const rozodor::game_data_t data = rozodor::ReadGameData(c.body);
        EXPECT_EQ(data.result, c.result) << c.what;
        EXPECT_EQ(data.levelTime, c.levelTime) << c.what;
        EXPECT_EQ(Sizes(data), c.sizes) << c.what;
    }
    const rozodor::game_data_t data = rozodor::ReadGameData(cases[0].body);
    // The counts alone would not show a mixed-up order or swapped fields, so the second question
    // of the first level is read in full.
    EXPECT_EQ(data.levels[0][1].id, 2);
    EXPECT_EQ(data.levels[0][1].question, "13 − 6 = ?");
    EXPECT_EQ(data.levels[0][1].answer, "7");
}

// The screen asks this object for what it shows, so a test changes its fields before calling Show.
// Both sides have 800 points, and the times 41 and 38 tell them apart.
struct ResultSide : rozodor::ResultUI::IDelegate {
    int GetResult() override { return result; }
    rozodor::ResultUI::result_info_t GetMyResultInfo() override { return mine; }
    rozodor::ResultUI::result_info_t GetLeiZhuResultInfo() override { return holder; }
    std::vector<question_t> GetWrongList() override { return wrong; }
    void OnResultUIExit(int code) override { exits.push_back(code); }

    int result = 0;
    rozodor::ResultUI::result_info_t mine{"测试同学", "", 800, 41};
    rozodor::ResultUI::result_info_t holder{"李小红", "", 800, 38};
    std::vector<question_t> wrong;
    std::vector<int> exits;
};

class ResultScreenTest : public rozodortest::RozOdorFixture {
protected:
    rozodor::ResultUI* Show() {
        rozodor::ResultUI* ui = rozodor::ResultUI::create(&side);
        scene->addChild(ui);
        // One pass lets the new screen settle before nodes are looked up or tapped.
        engine::testing::runPasses(1);
        return ui;
    }
    ResultSide side;
    engine::testing::SoundRecorder sounds;
};

// The screen goes by the result it is given and does not compare the scores itself: the same 800
// against 800 gives the failure layout for 0 and the success layout for 1.
TEST_F(ResultScreenTest, TheResultPicksLayoutAndSoundAndShowsBothSides) {
    struct Case {
        int result;
        const char* title;
        const char* sound;
    };
    // 800 against 800 is reported as 0 by the scene: the failure layout.
    for (const Case& c : {Case{0, "挑战失败", "sound/quiz_fail.mp3"}, Case{1, "挑战成功", "sound/quiz_success.mp3"}}) {
        side.result = c.result;
        // Drops what the previous round played, so the count of one below is for this screen
        // alone.
        sounds.clear();
        rozodor::ResultUI* ui = Show();
        EXPECT_EQ(ShownText("Text_title"), c.title);
        ASSERT_EQ(sounds.records().size(), 1u);
        EXPECT_TRUE(EndsWith(sounds.records()[0], c.sound)) << sounds.records()[0];
        EXPECT_EQ(ShownText("my/Text_1"), "测试同学");
        EXPECT_EQ(ShownText("my/Text_2"), "800");
        EXPECT_EQ(ShownText("my/Text_3"), "41");
        EXPECT_EQ(ShownText("leizhu/Text_1"), "李小红");
        EXPECT_EQ(ShownText("leizhu/Text_3"), "38");
        // With both screens in the tree, the next round's lookups by name could find the old
        // labels.
        ui->removeFromParent();
    }
}

TEST_F(ResultScreenTest, ButtonsLeaveOrRestartOrOpenTheWrongList) {
    struct Case {
        const char* button;
        std::vector<int> exits;
        bool stays;
    };
    // Button_5 leaves with code 0 and Button_7 with code 1. Button_6 reports nothing and keeps the
    // screen, as it just opens the list on top.
    for (const Case& c : {Case{"Button_5", {0}, false}, Case{"Button_7", {1}, false}, Case{"Button_6", {}, true}}) {
        side.exits.clear();
        rozodor::ResultUI* ui = Show();
        // Two of the buttons take the screen out of its parent, and its parent and children are
        // read after that.
        ui->retain();
        ASSERT_TRUE(engine::testing::tap(c.button)) << c.button;
        engine::testing::runPasses(1);
        EXPECT_EQ(side.exits, c.exits) << c.button;
        EXPECT_EQ(ui->getParent() != nullptr, c.stays) << c.button;
        // A second tap after leaving reaches nobody.
        if (!c.stays) {
            // The screen is no longer shown, so the handler is called directly with the button.
            // The recorded codes must stay at the single one from the first tap.
            ui->OnButtonClick(ui->findChildByName(c.button));
            EXPECT_EQ(side.exits, c.exits) << c.button;
        } else {
            ui->removeFromParent();
        }
        ui->release();
        engine::testing::runPasses(1);
    }
}

TEST_F(ResultScreenTest, TheWrongListShowsEachSumWithItsAnswerAndClosesItself) {
    // The empty list is a case of its own: the button still opens the list, with no items in it.
    for (const auto& wrong : {std::vector<question_t>{{1, "7 + 8 = ?", "15"}, {2, "13 − 6 = ?", "7"}},
                              std::vector<question_t>{}}) {
        side.wrong = wrong;
        rozodor::ResultUI* ui = Show();
        ASSERT_TRUE(engine::testing::tap("Button_6"));
        engine::testing::runPasses(1);
        auto* list = dynamic_cast<engine::ui::ListView*>(engine::testing::findNode("ListView_1"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isClippingEnabled());
        ASSERT_EQ(list->getItems().size(), wrong.size());
        for (size_t i = 0; i < wrong.size(); ++i) {
            // Items stand in the order of the wrong answers, so index i is compared with entry i.
            engine::Node* item = list->getItem(static_cast<ssize_t>(i));
            EXPECT_EQ(item->getContentSize().width, 760);
            EXPECT_EQ(item->getContentSize().height, 80);
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(item->findChildByName("Text_3"))->getString(), wrong[i].question);
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(item->findChildByName("Text_3_0"))->getString(), wrong[i].answer);
        }
        // The path names the list's own Button_1. Closing the list has to leave the result screen
        // in place and report no exit code.
        ASSERT_TRUE(engine::testing::tap("ks_errorlist/Button_1"));
        engine::testing::runPasses(1);
        EXPECT_EQ(engine::testing::findNode("ListView_1"), nullptr);
        EXPECT_NE(ui->getParent(), nullptr) << "the result screen stays";
        EXPECT_TRUE(side.exits.empty());
        ui->removeFromParent();
        engine::testing::runPasses(1);
    }
}

}  // namespace
