/*
 * Drives the quiz's question, result and HUD windows on a running scene and checks what they show
 * and what their delegates hear. A question window takes its content from a scripted source as it
 * opens, then waits on engine passes for a download or on Update for the countdown. A result
 * window sends one name look-up as it opens and stays empty until the test delivers the reply,
 * which also starts its timer. Taps go through the scene by widget path, so a window has to be on
 * the scene before it can be tapped. A recurring rule is that a window reports its end once and
 * that a removed window reports nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/ui/ImageFiles.h"
#include "MagicCubeViewKit.h"
#include "SpewCapture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "fmod/fmod.hpp"

namespace {

using engine::testing::advance;
using engine::testing::runPasses;
using engine::testing::tap;
using magiccubetest::Strings;
using Result = MagicCubeResultUI::result_t;

// Fixture for question windows fed by one scripted delegate. The texts go in a fixed order: sound
// URL, picture URL, question, then the answers, with an empty string where there is no sound or
// picture.
class QuestionWindowTest : public magiccubetest::MagicCubeTest {
protected:
    // The base set-up comes first because it resets the server-time correction that Now() reads.
    // Ten seconds leaves room for tests that do not care about the countdown.
    void SetUp() override {
        MagicCubeTest::SetUp();
        source_.endTime = static_cast<int>(Now() + 10);
    }
    // The source is filled before the window is made, since the window already shows its texts
    // when this returns. The scene holds the window afterwards; a test that wants it gone calls
    // removeFromParent.
    MagicCubeQuestionUI* Open(const Strings& texts) {
        source_.Set(texts);
        MagicCubeQuestionUI* window = MagicCubeQuestionUI::createUI(&source_);
        EXPECT_NE(window, nullptr);
        if (window) scene_->addChild(window);
        return window;
    }
    // The button has to exist in the layout, because the look-up result is used unchecked. Unused
    // buttons are hidden, not absent, so a hidden one can be looked up too.
    static engine::ui::Text* AnswerText(MagicCubeQuestionUI* window, int i) {
        return dynamic_cast<engine::ui::Text*>(
            window->GetRoot()->findChildByName("btn" + std::to_string(i))->getChildByName("txt"));
    }
    static std::string Bytes(const std::string& path) { return engine::FileUtils::getInstance()->getStringFromFile(path); }

    // Windows keep a pointer to this source, and a second Open in the same test replaces its
    // texts.
    magiccubetest::QuestionSource source_;
};

// The font depends on the byte length of the answer, not on its character count. 18 and 19 bytes
// keep size 34, while 20 bytes drop to 28, so the last two answers sit on either side of the
// limit.
TEST_F(QuestionWindowTest, AnswersShowOnTheirButtonsInAFontByTheirLength) {
    // Six Chinese characters are 18 bytes.
    const std::string answers[] = {"一二三四五六", std::string(19, 'a'), std::string(20, 'b')};
    MagicCubeQuestionUI* window = Open({"", "", "哪一个最长？", answers[0], answers[1], answers[2]});
    EXPECT_EQ(Text(window, "txtQuestion"), "第1/3题      哪一个最长？");
    const float sizes[] = {34, 34, 28};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(window, "btn" + std::to_string(i)));
        EXPECT_EQ(AnswerText(window, i)->getString(), answers[i - 1]);
        EXPECT_FLOAT_EQ(AnswerText(window, i)->getFontSize(), sizes[i - 1]);
    }
    EXPECT_FALSE(Shown(window, "btn4"));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Shown(window, "button" + std::to_string(i)));
    EXPECT_FALSE(Shown(window, "btnSound"));
    // The time stays blank until the first Update.
    EXPECT_EQ(Text(window, "txtTime"), "");
    EXPECT_EQ(downloads_->transport->CallCount(), 0u);
}

// Five texts are the least that make a question: sound, picture, question and two answers. With
// four, even the sound URL is left alone, which the two passes would otherwise give a chance to be
// fetched.
TEST_F(QuestionWindowTest, FewerThanFiveTextsLeaveTheWindowEmpty) {
    MagicCubeQuestionUI* window = Open({"http://cdn.test/q.mp3", "", "一个答案", "6"});
    EXPECT_EQ(Text(window, "txtQuestion"), "");
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Shown(window, "btn" + std::to_string(i)));
    runPasses(2);
    EXPECT_EQ(downloads_->transport->CallCount(), 0u);
}

// An answer button reports its own number; closing and running out of time both report 0.
TEST_F(QuestionWindowTest, TheDelegateHearsOneAnswerWhateverEndsTheWindow) {
    const struct {
        const char* name;
        int expected;
    } cases[] = {{"btn2", 2}, {"btnClose", 0}, {"timeout", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source_.answers.clear();
        source_.endTime = static_cast<int>(Now() + 2);
        MagicCubeQuestionUI* window = Open({"", "", "3 + 4 = ?", "6", "7", "8", "9"});
        // A zero step is enough to write the time, taken from the clock and not from the step: the
        // end lies 2 seconds ahead, so "2".
        window->Update(0);
        EXPECT_EQ(Text(window, "txtTime"), "2");
        if (std::string(c.name) == "timeout") {
            // Moves the clock 1.2 seconds past the end. The updates that follow go on after the
            // time has run out, so a second report would show up in the answers.
            engine_.clock().setWallTime(static_cast<double>(source_.endTime) + 1.2);
            for (int i = 0; i < 5; ++i) window->Update(0.1f);
        } else {
            ASSERT_TRUE(tap(std::string("CubeQUI/") + c.name));
            // These taps still land on the buttons, as the window stays on the scene after its
            // answer, but they must add nothing to the answers.
            ASSERT_TRUE(tap("CubeQUI/btn1"));
            ASSERT_TRUE(tap("CubeQUI/btnClose"));
            window->Update(0.1f);
        }
        EXPECT_EQ(source_.answers, std::vector<int>{c.expected});
        // The window lets go of its delegate once it has reported, so nothing later can reach it.
        EXPECT_EQ(window->GetDelegate(), nullptr);
        window->removeFromParent();
    }
}

TEST_F(QuestionWindowTest, AClickWithoutASenderIsIgnored) {
    MagicCubeQuestionUI* window = Open({"", "", "3 + 4 = ?", "6", "7"});
    window->onClickAnswer(nullptr);
    EXPECT_TRUE(source_.answers.empty());
    EXPECT_EQ(window->GetDelegate(), &source_);
}

TEST_F(QuestionWindowTest, APictureIsFetchedAsPngAndFittedUnderTheQuestion) {
    const struct {
        int w;
        int h;
    } cases[] = {{1900, 320}, {100, 640}, {475, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const std::string url = "http://cdn.test/pic" + std::to_string(c.w);
        const std::vector<unsigned char> png = uitest::gradientPng(c.w, c.h, 3);
        // The reply waits under the .png address while the window is given a .swf one, so the
        // picture arrives only if the extension is swapped.
        downloads_->transport->Push(url + ".png", engine::network::RecordingTransport::Reply(
                                                      200, std::string(png.begin(), png.end())));
        MagicCubeQuestionUI* window = Open({"", url + ".swf", "看图", "甲", "乙"});
        runPasses(3);
        // The transport is shared by all the cases and its calls add up, hence the lower bound
        // here and the look at the latest call below.
        ASSERT_GE(downloads_->transport->CallCount(), 1u);
        EXPECT_EQ(downloads_->transport->Calls().back().url, url + ".png");
        engine::Node* picture = window->getChildByTag(MagicCubeQuestionUI::kMediaTag);
        ASSERT_NE(picture, nullptr);
        // The picture fits a box 950 wide and 320 high with its proportions kept. 1900x320 halves
        // to 950x160 at x 0; 100x640 halves to 50x320 at x 450; 475x80 is enlarged twice to
        // 950x160.
        const float scale = std::min(320.0f / c.h, 950.0f / c.w);
        EXPECT_FLOAT_EQ(picture->getScaleX(), scale);
        EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 1));
        EXPECT_FLOAT_EQ(picture->getPositionX(), (950 - c.w * scale) / 2);
        const float questionY = window->GetRoot()->findChildByName("txtQuestion")->getPositionY();
        EXPECT_FLOAT_EQ(picture->getPositionY(), questionY - 40);
        // The downloaded file is removed once the picture has been made from it.
        EXPECT_FALSE(Cached(url + ".png"));
        EXPECT_EQ(Text(window, "txtQuestion"), "第1/3题      看图");
        window->removeFromParent();
    }
}

TEST_F(QuestionWindowTest, APictureThatCannotBeMadeIsNamedInTheQuestion) {
    const std::string url = "http://cdn.test/broken.png";
    // With the bad bytes already in the cache no download is needed, so the failure shows as soon
    // as the window is open, without a pass. The bad file is dropped as well.
    Cache(url, "GIF89a, not a png");
    testsupport::SpewCapture spew;
    MagicCubeQuestionUI* window = Open({"", url, "看图", "甲", "乙"});
    EXPECT_EQ(Text(window, "txtQuestion"), "第1/3题      看图\n找不到图片：\nhttp://cdn.test/broken.png");
    EXPECT_EQ(window->getChildByTag(MagicCubeQuestionUI::kMediaTag), nullptr);
    EXPECT_FALSE(Cached(url));
    const Strings logged = spew.Texts(SPEW_MESSAGE);
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "======================================================Question\n"),
              logged.end());
}

TEST_F(QuestionWindowTest, TheSoundGoesBeforeThePictureAndReplaysUntilTheWindowCloses) {
    const std::string sound = "http://cdn.test/q.mp3";
    const std::string mp3 = engine::FileUtils::getInstance()->getStringFromFile(
        testsupport::SourcePath("res/sound/button_click.mp3"));
    ASSERT_FALSE(mp3.empty());
    Cache(sound, mp3);
    engine::testing::SoundRecorder sounds;
    Strings stopped;
    const int stopObserver =
        FMOD::standin::AddStopObserver([&](const FMOD::standin::PlayRecord& r) { stopped.push_back(r.path); });
    // Sound and picture are both given, but only the sound is cached, so a transport call would
    // mean that the picture was asked for.
    MagicCubeQuestionUI* window = Open({sound, "http://cdn.test/pic.swf", "听一听", "对", "错"});
    const std::string file = tsly::GetFilePath(sound);
    EXPECT_EQ(window->GetSoundFile(), file);
    ASSERT_EQ(sounds.records().size(), 1u);
    EXPECT_EQ(sounds.records()[0], file);
    EXPECT_TRUE(Shown(window, "btnSound"));
    EXPECT_EQ(window->getChildByTag(MagicCubeQuestionUI::kMediaTag), nullptr);
    EXPECT_TRUE(Cached(sound)) << "kept for the replay";

    // The replay stops the running sound before starting it again: two starts and one stop so far.
    ASSERT_TRUE(tap("CubeQUI/btnSound"));
    EXPECT_EQ(sounds.records().size(), 2u);
    EXPECT_EQ(stopped, Strings{file});

    window->removeFromParent();
    runPasses(2);
    EXPECT_EQ(stopped.size(), 2u) << "the window's end stops the sound";
    EXPECT_FALSE(Cached(sound));
    EXPECT_EQ(downloads_->transport->CallCount(), 0u) << "the picture is not fetched";
    FMOD::standin::RemoveStopObserver(stopObserver);
}

TEST_F(QuestionWindowTest, AWindowGoneBeforeItsDownloadHearsNothing) {
    const std::string url = "http://cdn.test/slow.png";
    const std::vector<unsigned char> png = uitest::gradientPng(10, 10, 3);
    downloads_->transport->Push(url, engine::network::RecordingTransport::Reply(200, std::string(png.begin(), png.end())));
    MagicCubeQuestionUI* first = Open({"", url, "看图", "甲", "乙"});
    // The next question's window takes the place of the first while its picture is on the way.
    engine::AutoreleasePool::getInstance()->clear();
    // With the pool emptied just before, no pending autorelease keeps the first window alive past
    // this call, so it must not be used again. Its download is still to be answered in the passes
    // below.
    first->removeFromParent();
    MagicCubeQuestionUI* second = Open({"", "", "下一题", "甲", "乙"});
    runPasses(3);
    EXPECT_EQ(second->getChildByTag(MagicCubeQuestionUI::kMediaTag), nullptr);
}

// Fixture for result windows; the test itself is their delegate and counts the requests to leave.
class ResultWindowTest : public magiccubetest::MagicCubeTest, public MagicCubeResultUI::IDelegate {
protected:
    void ExitMagicCubeScene() override { ++exits_; }

    // Builds results from {user id, score} or {user id, score, bonus}; a missing bonus is 0.
    static CUtlVector<Result> Lines(const std::vector<std::vector<int>>& lines) {
        CUtlVector<Result> out;
        for (const auto& l : lines) {
            Result r;
            // Just the input position, counted from 0. The window puts the real rank in its place:
            // user 31 goes in first with 0 and comes out fourth in the rows test.
            r.place = out.Count();
            r.userId = l[0];
            r.score = l[1];
            r.bonus = l.size() > 2 ? l[2] : 0;
            out.AddToTail(r);
        }
        return out;
    }
    MagicCubeResultUI* Open(const CUtlVector<Result>& results) {
        MagicCubeResultUI* window = MagicCubeResultUI::createUI(results, this);
        EXPECT_NE(window, nullptr);
        if (window) scene_->addChild(window);
        return window;
    }
    // Each row as "rank name score total", from its labels.
    static Strings Rows(MagicCubeResultUI* window) {
        Strings rows;
        for (engine::ui::Widget* row : window->GetListView()->getItems()) {
            std::string line;
            for (engine::Node* child : row->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    // An empty label still adds its separating space, so a row without a name
                    // reads "3  70 70" with two spaces.
                    line += (line.empty() ? "" : " ") + label->getString();
                }
            }
            rows.push_back(line);
        }
        return rows;
    }

    int exits_ = 0;
};

// Equal scores share a rank and the next lower score skips the places they took: 90, 80, 80, 70
// rank 1, 2, 2, 4.
TEST_F(ResultWindowTest, ScoresSortHighestFirstWithSharedRanks) {
    const struct {
        std::vector<int> scores;
        std::vector<int> sorted;
        std::vector<int> ranks;
    } cases[] = {
        {{90, 80, 80, 70}, {90, 80, 80, 70}, {1, 2, 2, 4}},
        {{50, 70, 70}, {70, 70, 50}, {1, 1, 3}},
        {{10, 20, 30, 30, 30}, {30, 30, 30, 20, 10}, {1, 1, 1, 4, 5}},
        {{5}, {5}, {1}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scores.size());
        CUtlVector<Result> lines;
        for (int s : c.scores) {
            Result r;
            r.score = s;
            // Each score and bonus add up to 100, so if bonuses counted, all lines would tie for
            // first.
            r.bonus = 100 - s;  // bonuses do not count
            lines.AddToTail(r);
        }
        MagicCubeResultUI::SortAndRank(lines);
        std::vector<int> sorted, ranks;
        for (const Result& r : lines) {
            sorted.push_back(r.score);
            ranks.push_back(r.place);
        }
        EXPECT_EQ(sorted, c.sorted);
        EXPECT_EQ(ranks, c.ranks);
    }
}

TEST_F(ResultWindowTest, RowsComeWithTheNamesAndShowTheBonusBesideTheScore) {
    MagicCubeResultUI* window = Open(Lines({{31, 60, 5}, {32, 80}, {33, 80, 10}, {34, 70}}));
    ASSERT_EQ(wire_.lookups.size(), 1u);
    EXPECT_EQ(wire_.lookups[0].kind, CommonCmdUtil::KIND_PLAYER_NAME);
    // One look-up asks for all the players, already in sorted order. 32 and 33 tie at 80 and keep
    // their given order, although 33 has the higher total.
    EXPECT_EQ(wire_.lookups[0].ids, (std::vector<int>{32, 33, 34, 31}));
    EXPECT_TRUE(Rows(window).empty()) << "no rows before the names";
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}, {32, "李小红", 0}, {33, "张伟", 1}});
    // 34's name is not in the reply: it stays empty.
    EXPECT_EQ(Rows(window), (Strings{"1 李小红 80 80", "1 张伟 80 90(80+10)", "3  70 70", "4 王小明 60 65(60+5)"}));
    const auto& items = window->GetListView()->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getContentSize(), engine::Size(740, 50));
        // Even rows lie on the stripe.
        EXPECT_EQ(items[i]->getChildByName("CubeRItem") != nullptr, i % 2 == 0);
    }
    // Only a positive bonus is spelled out; with 0 or -3 the score stands alone.
    EXPECT_EQ(MagicCubeResultUI::TotalText(Result{0, 1, 60, 0, ""}), "60");
    EXPECT_EQ(MagicCubeResultUI::TotalText(Result{0, 1, 60, 5, ""}), "65(60+5)");
    EXPECT_EQ(MagicCubeResultUI::TotalText(Result{0, 1, 60, -3, ""}), "60");
}

TEST_F(ResultWindowTest, TheQuizIsLeftOnceByTheButtonOrFiveSecondsAfterTheNames) {
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton);
        exits_ = 0;
        // Both rounds share the recorded look-ups, so clearing them makes the first entry this
        // round's request.
        wire_.lookups.clear();
        MagicCubeResultUI* window = Open(Lines({{31, 60}}));
        advance(6.0);
        EXPECT_EQ(exits_, 0) << "the timer starts with the names";
        NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}});
        if (byButton) {
            // Half a second before the timer would fire, so the long advance below also shows that
            // the timer adds no second exit after the button.
            advance(4.5);
            ASSERT_TRUE(tap("CubeRUI/btn"));
        } else {
            // 4.9 seconds is just short of the five, and the next 0.2 carries it over.
            advance(4.9);
            EXPECT_EQ(exits_, 0);
            advance(0.2);
        }
        EXPECT_EQ(exits_, 1);
        advance(11.0);
        ASSERT_TRUE(tap("CubeRUI/btn"));
        EXPECT_EQ(exits_, 1);
        EXPECT_TRUE(OnScene(window)) << "it stays until the scene changes";
        window->removeFromParent();
    }
}

// The first window is removed between its look-up and the reply, the second between the reply and
// the end of its five seconds. Neither may call the delegate.
TEST_F(ResultWindowTest, AWindowGoneBeforeItsNamesOrItsTimerHearsNeither) {
    MagicCubeResultUI* early = Open(Lines({{31, 60}}));
    const int request = wire_.lookups.back().requestId;
    early->removeFromParent();
    runPasses(1);
    NamesReply(request, {{31, "王小明", 1}});

    MagicCubeResultUI* timed = Open(Lines({{32, 60}}));
    NamesReply(wire_.lookups.back().requestId, {{32, "李小红", 0}});
    timed->removeFromParent();
    advance(6.0);
    EXPECT_EQ(exits_, 0);
}

using HudTest = magiccubetest::MagicCubeTest;

// The HUD stays on the scene after the first tap, so the second one reaches the button again but
// must not count.
TEST_F(HudTest, TheCloseButtonLeavesOnce) {
    struct Hud : MagicCubeUI::IDelegateCube {
        void ExitMagicCubeScene() override { ++exits; }
        int exits = 0;
    } delegate;
    MagicCubeUI* hud = MagicCubeUI::createUI(&delegate);
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    EXPECT_EQ(hud->GetRoot()->findChildByName("panelH"), nullptr) << "nothing of the world HUD";
    ASSERT_TRUE(tap("btnClose"));
    ASSERT_TRUE(tap("btnClose"));
    EXPECT_EQ(delegate.exits, 1);
}

}  // namespace
