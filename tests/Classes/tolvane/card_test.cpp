// The picture-word cards in both generations, over the devserver's book files (short real readings).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "HubFixture.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/reading/CardPageUI2.h"

namespace {

using tolvane::reading::CardPage;
using tolvanetest::ReadingSoundTest;

// The letter count picks among three shapes of entry: -1 leaves the "letter" key out, 0 writes an
// empty list, and n writes n objects. Item("小河", 1, 2) names c1.mp3 and c1.png for the word, then
// c1_l0 and c1_l1 for its letters.
std::string Item(const std::string& title, int card, int letters) {
    std::string list;
    for (int j = 0; j < letters; ++j) {
        // The remainder keeps letter names within _l0 to _l2, so the fourth letter of a
        // four-letter item names _l0 again.
        const std::string name = "c" + std::to_string(card) + "_l" + std::to_string(j % 3);
        list += std::string(j ? "," : "") + "{\"img\":\"" + name + ".png\",\"audio\":\"" + name + ".mp3\"}";
    }
    const std::string c = "c" + std::to_string(card);
    return "{\"title\":\"" + title + "\",\"sound\":\"" + c + ".mp3\",\"img\":\"" + c + ".png\"" +
           (letters >= 0 ? ",\"letter\":[" + list + "]" : std::string()) + "}";
}

// Joins the entries with commas, and none before the first, so an empty vector gives a valid empty
// list. The "version" key is written just for the second generation.
std::string Cards(const std::vector<std::string>& items, bool second) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) list += (i ? "," : "") + items[i];
    return std::string("{\"id\":2,") + (second ? "\"version\":1," : "") + "\"dir\":\"card\",\"list\":[" + list + "]}";
}

// "c1_l0" for ".../card/c1_l0.mp3"; "" for other sounds.
std::string Reading(const std::string& record) {
    // Cuts the name out by position: 6 is the length of "/card/" and 4 that of ".mp3", so
    // "/card/c1_l0.mp3" becomes "c1_l0". The "reading2" check is needed because effects such as
    // reading2/card/bingbing.mp3 have the same folder name in their path.
    const std::string::size_type at = record.find("/card/");
    if (at == std::string::npos || record.find("reading2") != std::string::npos) return "";
    std::string name = record.substr(at + 6);
    return name.substr(0, name.size() - 4);
}

// Holds one page at a time together with the parsed JSON it was built from. The page is given a
// pointer to m_entry, so a page must be closed before that tree is refilled; Open does this
// itself, which lets one test open several lists in a loop.
class CardTest : public ReadingSoundTest {
protected:
    // The page is shut down before the base fixture's own teardown runs, not after it.
    void TearDown() override {
        Close();
        ReadingSoundTest::TearDown();
    }
    // Clearing the pointer makes a second call do nothing, so OnShutdown runs once per page even
    // when Open and TearDown both come here.
    void Close() {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
    }
    // Parent changes are emptied here, so a test can expect exactly one after each Open. The
    // transport's recorded calls are not emptied, so StarsSent counts over every Open in the same
    // test.
    void Open(const std::string& json, int book) {
        Close();
        m_parent.changes.clear();
        m_entry = boost::property_tree::ptree();
        std::istringstream in(json);
        // read_json throws on malformed text, so a mistake in a test's JSON fails here, before a
        // page exists.
        boost::property_tree::read_json(in, m_entry);
        // The reply is registered before OnInit because a list with a single first-generation card
        // already earns its star on entry.
        m_transport->Always("NewQRLMReadUserStarAdd", httptest::RecordingTransport::Reply(200, "{}"));
        m_page = new CardPage(&m_parent, &m_entry,
                              testsupport::SourcePath("tools/devserver/data/reading/books/" + std::to_string(book) + "/"),
                              book, "u1");
        m_page->OnInit();
        engine::testing::runPasses(2);
    }
    // Each comparison adds 0 or 1, so this is the number of recorded requests whose address
    // carries both typeid=3 and star=3.
    int StarsSent() const {
        int sent = 0;
        for (const auto& call : m_transport->Calls()) sent += call.url.find("typeid=3&star=3") != std::string::npos;
        return sent;
    }
    // Order and repeats are kept and other sounds are dropped, so comparing with an exact list
    // also proves that no further word or letter was read.
    std::vector<std::string> Readings(const engine::testing::SoundRecorder& sounds) const {
        std::vector<std::string> out;
        for (const std::string& r : sounds.records()) {
            if (!Reading(r).empty()) out.push_back(Reading(r));
        }
        return out;
    }
    static bool Heard(const engine::testing::SoundRecorder& sounds, const std::string& part) {
        // A local copy makes begin and end belong to the same vector, whatever records() returns.
        const auto records = sounds.records();
        return std::any_of(records.begin(), records.end(),
                           [&](const std::string& r) { return r.find(part) != std::string::npos; });
    }

    // Declared before m_page and therefore destroyed after it, so the tree the page points to
    // outlives the test's reference to the page.
    boost::property_tree::ptree m_entry;
    NiPointer<CardPage> m_page;
};

// ---- first generation ----

class FirstCardTest : public CardTest {
protected:
    // The cast gives null when the page holds the other generation's screen, which is why the tabs
    // test asserts on it before going on.
    CardPage::UI* Screen() const { return dynamic_cast<CardPage::UI*>(m_page->GetUI()); }
    engine::Node* Node(const std::string& path) const {
        return Screen()->findChildByName("huiben_zika")->getChildByPath(path);
    }
    // Calls the click handler directly with the tab's img0 node, so no touch or hit test is
    // involved and a tab can be chosen in the middle of a slide.
    void Choose(int i) { Screen()->OnClickItem(Node("node" + std::to_string(i) + "/img0")); }
};

// The third case has four titles but three cards shown, so it covers the upper limit as well as
// the layout.
TEST_F(FirstCardTest, AtMostThreeCardsAndTheirTabsCentredByTheirWords) {
    struct Case {
        std::vector<std::string> titles;
        int shown;
    } cases[] = {{{"熊"}, 1}, {{"小河", "木头桥"}, 2}, {{"蝌蚪", "青蛙", "荷叶", "小鱼"}, 3}};
    const float w = 1136;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> items;
        for (size_t i = 0; i < c.titles.size(); ++i) items.push_back(Item(c.titles[i], static_cast<int>(i % 3), -1));
        Open(Cards(items, false), 13);
        ASSERT_NE(nullptr, Screen());
        // Words are 32 points a character; each tab 60 wider, 40 between them, the row centred.
        std::vector<float> widths;
        float row = 0;
        for (int i = 0; i < c.shown; ++i) {
            // The division by 3 turns bytes into characters, as each of these Chinese characters
            // takes three bytes in UTF-8. "小河" has 6 bytes, so 2 characters, and its tab is 64 +
            // 60 = 124 wide.
            widths.push_back(32.0f * (c.titles[static_cast<size_t>(i)].size() / 3) + 60);
            row += widths.back() + (i ? 40 : 0);
        }
        // For "小河" and "木头桥" the widths are 124 and 156 and the row is 124 + 40 + 156 = 320. It
        // starts at 568 - 160 = 408, so the tab centres are 408 + 62 = 470 and 572 + 78 = 650.
        float left = w / 2 - row / 2;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i < c.shown, Node("node" + std::to_string(i))->isVisible()) << i;
            // A hidden tab has no entry in widths, so the index below would run past the end
            // without this.
            if (i >= c.shown) continue;
            EXPECT_FLOAT_EQ(left + widths[static_cast<size_t>(i)] / 2, Node("node" + std::to_string(i))->getPositionX()) << i;
            EXPECT_FLOAT_EQ(widths[static_cast<size_t>(i)], Node("node" + std::to_string(i) + "/img0")->getContentSize().width);
            left += widths[static_cast<size_t>(i)] + 40;
        }
        EXPECT_TRUE(Node("node0/img1")->isVisible());
        EXPECT_EQ(1, Screen()->GetShownCount());
    }
}

TEST_F(FirstCardTest, TabsSlideTheCardsAndTheStarComesOnceWithTheLastUnseenCard) {
    Open(Cards({Item("蝌蚪", 0, -1), Item("青蛙", 1, -1), Item("荷叶", 2, -1)}, false), 13);
    const float w = 1136;
    // The content node serves as the card's identity: the same pointer after a tab press means
    // that no slide was started.
    engine::Node* first = Screen()->GetContent();
    Choose(0);
    EXPECT_EQ(first, Screen()->GetContent()) << "the current card's tab changes nothing";

    // Going straight to the third card leaves the second unseen, so no star may be sent yet
    // although the last tab has been opened.
    Choose(2);
    engine::Node* third = Screen()->GetContent();
    // The slide removes the card from its parent when it is out, and this extra reference keeps
    // the node readable until then. It is paired with the release further down.
    third->retain();  // to look at it once it has gone
    EXPECT_NE(first, third);
    EXPECT_FLOAT_EQ(1.5f * w, third->getPositionX()) << "a later card comes from the right";
    EXPECT_TRUE(Node("node2/img1")->isVisible());
    EXPECT_FALSE(Node("node0/img1")->isVisible());
    engine::testing::advance(0.25);
    const float halfway = third->getPositionX();
    EXPECT_LT(halfway, 1.5f * w);
    EXPECT_GT(halfway, w / 2);
    EXPECT_EQ(0, StarsSent());

    // Mid-slide, an earlier card: the sliding card leaves to the right from where it is.
    Choose(1);
    EXPECT_FLOAT_EQ(-w / 2, Screen()->GetContent()->getPositionX()) << "an earlier card comes from the left";
    engine::testing::runPasses(1);
    // Compared with the halfway position and not with the centre: the interrupted card must go on
    // from where it was, without first jumping to its resting place.
    EXPECT_GT(third->getPositionX(), halfway);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1, StarsSent()) << "every card has been shown";
    engine::testing::advance(0.6);
    EXPECT_FLOAT_EQ(w / 2, Screen()->GetContent()->getPositionX());
    EXPECT_EQ(nullptr, third->getParent()) << "gone once out";
    third->release();
    // The first card has been seen before, so returning to it must leave the count of requests at
    // one.
    Choose(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1, StarsSent());
    m_page->OnAction("key_back");
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ(3, m_parent.changes[0].b);
}

TEST_F(FirstCardTest, TheHornIsIgnoredWhileTheWordIsRead) {
    // Created before Open so that the reading at entry is recorded too; it is the first "c0" in
    // both lists below.
    engine::testing::SoundRecorder sounds;
    Open(Cards({Item("蝌蚪", 0, -1), Item("青蛙", 1, -1)}, false), 13);
    EXPECT_EQ(std::vector<std::string>{"c0"}, Readings(sounds));
    ASSERT_TRUE(engine::testing::tap("zika/btn"));
    EXPECT_EQ(std::vector<std::string>{"c0"}, Readings(sounds));
    // Gives the first reading time to end. The next tap is then accepted and adds a second "c0",
    // where the earlier tap added nothing.
    engine::testing::advance(0.7);
    ASSERT_TRUE(engine::testing::tap("zika/btn"));
    EXPECT_EQ((std::vector<std::string>{"c0", "c0"}), Readings(sounds));
}

TEST_F(FirstCardTest, LeavingBeforeTheStarReportsNoneAndBackActsOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int stars;
    } cases[] = {{"two cards, one seen", {Item("蝌蚪", 0, -1), Item("青蛙", 1, -1)}, 0},
                 {"one card: seen at entry", {Item("蝌蚪", 0, -1)}, 3},
                 {"no card", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Cards(c.items, false), 13);
        EXPECT_EQ(c.items.empty(), Screen()->GetContent() == nullptr);
        m_page->OnAction("key_back");
        // The second press must not report another change, which the exact count below checks.
        m_page->OnAction("key_back");
        ASSERT_EQ(1u, m_parent.changes.size());
        EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
        EXPECT_EQ(2, m_parent.changes[0].a);
        EXPECT_EQ(c.stars, m_parent.changes[0].b);
    }
}

// ---- second generation ----

class SecondCardTest : public CardTest {
protected:
    // Brings the screen to the state the drag helpers need: the enter animation is over, the
    // pieces are at rest and the tutorial no longer takes the touches. It returns void because
    // gtest's ASSERT macros require that.
    void OpenPages(const std::vector<std::string>& items) {
        Open(Cards(items, true), 12);
        ASSERT_NE(nullptr, Screen());
        engine::testing::advance(0.55);
        ASSERT_EQ(nullptr, Screen()->getChildByName("enter_action"));
        engine::testing::advance(0.5);  // the pieces have dropped in
        engine::testing::tapAt(engine::Vec2(5, 5));  // the card tutorial, shown once
    }
    CardPage::UI2* Screen() const { return dynamic_cast<CardPage::UI2*>(m_page->GetUI()); }
    engine::Node* Page() const { return Screen()->GetContentNode(); }
    // Looked up on the current page at every call, so after a swipe the same index means a piece
    // of the new page. With an empty list Page() is null and this must not be called.
    engine::Node* Piece(int j) const { return Page()->getChildByName("FileNode_" + std::to_string(j)); }
    engine::Vec2 TargetAt(int j) const { return Page()->getChildByName("Image_" + std::to_string(j))->getPosition(); }
    static void Drag(const engine::Vec2& from, const engine::Vec2& to) {
        // The drag goes through the midpoint, so the piece gets two moves before it is let go.
        engine::testing::drag(from, {from + (to - from) * 0.5f, to});
    }
    // Node positions are passed on as touch points, which fits once the page has come to rest.
    // Tests therefore let time pass between a swipe and the next placing.
    void Place(int j) { Drag(Piece(j)->getPosition(), TargetAt(j)); }
    void PlaceAll(int n) {
        for (int j = 0; j < n; ++j) Place(j);
    }
    // A negative dx leads to the next page, a positive one back. The start point lies clear of the
    // pieces, so the drag is not taken for one of theirs.
    static void Swipe(float dx) { engine::testing::drag(engine::Vec2(600, 60), {engine::Vec2(600 + dx, 60)}); }
};

TEST_F(SecondCardTest, APieceSnapsOnlyOntoItsOwnTargetAndAPlacedPieceReadsItsLetter) {
    OpenPages({Item("木头桥", 2, 3), Item("熊", 0, 1)});
    struct Case {
        const char* what;
        engine::Vec2 to;  // where piece 0 is dropped; (0, 0): its own target
        bool placed;
    } cases[] = {{"another piece's target", TargetAt(1), false},
                 {"empty space", engine::Vec2(600, 60), false},
                 {"its own target", engine::Vec2(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::SoundRecorder sounds;
        Drag(Piece(0)->getPosition(), c.to == engine::Vec2() ? TargetAt(0) : c.to);
        EXPECT_EQ(c.placed ? TargetAt(0) : CardPage::UI2::Home(0), Piece(0)->getPosition());
        EXPECT_EQ(c.placed, Heard(sounds, "reading2/card/bingbing.mp3"));
        EXPECT_TRUE(Heard(sounds, "card/c2_l0.mp3")) << "a piece taken up reads its letter";
        // The turn takes a moment, so the angle is checked later than the position: 0 on the
        // target, -27 back at home.
        engine::testing::advance(0.2);
        EXPECT_FLOAT_EQ(c.placed ? 0 : -27, Piece(0)->getRotation());
        EXPECT_EQ(c.placed ? 1 : 0, Screen()->GetPlaced());
    }
    // Placed, it is no longer dragged: a tap reads its letter.
    engine::testing::SoundRecorder sounds;
    // A drag of 60 points that starts on the placed piece. It must stay put, read its letter once
    // and not be counted as placed again.
    Drag(TargetAt(0), TargetAt(0) + engine::Vec2(60, 0));
    EXPECT_EQ(TargetAt(0), Piece(0)->getPosition());
    EXPECT_EQ(std::vector<std::string>{"c2_l0"}, Readings(sounds));
    EXPECT_EQ(1, Screen()->GetPlaced());
}

// The cases stand on either side of the limit: 129 points still count as a press and 131 do not.
// The movement is straight up, so the distance equals the case's value.
TEST_F(SecondCardTest, PressingThePictureAndMovingFurtherThan130PointsReadsNothing) {
    OpenPages({Item("熊", 0, 1)});
    engine::Node* picture = Page()->getChildByName("Node");
    struct Case {
        float move;
        bool read;
    } cases[] = {{0, true}, {129, true}, {131, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        engine::testing::SoundRecorder sounds;
        const engine::Vec2 at = picture->getPosition();
        engine::testing::touch(engine::EventTouch::Phase::Began, at);
        // The inner node rests at (0, 10) and drops by 10 while pressed; it must come back up
        // whether or not the word is read.
        EXPECT_EQ(engine::Vec2(0, 0), picture->getChildByName("Node_1")->getPosition()) << "pressed down";
        engine::testing::touch(engine::EventTouch::Phase::Moved, at + engine::Vec2(0, c.move));
        engine::testing::touch(engine::EventTouch::Phase::Ended, at + engine::Vec2(0, c.move));
        EXPECT_EQ(c.read ? std::vector<std::string>{"c0"} : std::vector<std::string>{}, Readings(sounds));
        EXPECT_EQ(engine::Vec2(0, 10), picture->getChildByName("Node_1")->getPosition());
    }
}

TEST_F(SecondCardTest, SwipesTurnOnlyToUnlockedPagesAndTheIntroPlaysOnce) {
    OpenPages({Item("熊", 0, 1), Item("小河", 1, 2), Item("木头桥", 2, 3)});
    const float w = 1136;
    engine::Node* container = Screen()->findChildByName("container");
    Swipe(-51);
    engine::testing::advance(0.2);
    EXPECT_FLOAT_EQ(0, container->getPositionX()) << "page 2 is locked";
    PlaceAll(1);
    EXPECT_EQ(2, Screen()->GetUnlocked());
    struct Step {
        float dx;
        int page;
    } steps[] = {{-50, 0}, {-51, 1}, {-51, 1}, {51, 0}, {50, 0}, {-51, 1}};
    // Starts after the first page's piece is placed, so the list checked at the end holds just
    // what the swipes cause. Page 1 is entered twice, yet "c1" is expected once.
    engine::testing::SoundRecorder sounds;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        Swipe(s.dx);
        engine::testing::advance(0.2);
        EXPECT_EQ(s.page, Screen()->GetSettled());
        EXPECT_FLOAT_EQ(-w * s.page, container->getPositionX());
        EXPECT_EQ(s.page, Screen()->GetCurrentIndex());
    }
    EXPECT_EQ(std::vector<std::string>{"c1"}, Readings(sounds)) << "the newest page's intro, once";
    EXPECT_TRUE(Screen()->findChildByName("Node_1")->getChildByName("Image_7")->isVisible());
}

TEST_F(SecondCardTest, TheLastPageSendsTheStarOnceAndOpensTheEndWindow) {
    OpenPages({Item("熊", 0, 1), Item("小河", 1, 2)});
    PlaceAll(1);
    Swipe(-60);
    // Covers both the turn of the page and the dropping in of its pieces, which must be at rest
    // before PlaceAll takes their positions.
    engine::testing::advance(1.0);
    PlaceAll(2);
    ASSERT_NE(nullptr, Screen()->GetEndUI());
    EXPECT_EQ(3, m_page->GetStars());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1, StarsSent());
    // Its button leaves through the exit animation, with the star.
    engine::testing::advance(1.1);
    engine::testing::tapAt(engine::Vec2(760, 270));
    engine::testing::advance(0.6);
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ(2, m_parent.changes[0].a);
    EXPECT_EQ(3, m_parent.changes[0].b);
}

TEST_F(SecondCardTest, TheHintPointsAtWhatToDoNext) {
    OpenPages({Item("熊", 0, 1), Item("小河", 1, 2)});
    engine::Node* back = Screen()->findChildByName("Button_1");
    EXPECT_EQ(CardPage::UI2::Home(0), Screen()->GetGuidePos()) << "a piece at home";
    Drag(Piece(0)->getPosition(), engine::Vec2(300, 560));  // dropped elsewhere: home again
    EXPECT_EQ(CardPage::UI2::Home(0), Screen()->GetGuidePos());
    PlaceAll(1);
    // The guide position also works as a code: GuideUI shows the swipe hint for (0, 0) and no hint
    // at all for (-100, -100), as its own tests check.
    EXPECT_EQ(engine::Vec2(0, 0), Screen()->GetGuidePos()) << "a page before the newest: the swipe hint";
    Swipe(-60);
    // Long enough for the page to turn but too short for the pieces to land, so the back button is
    // the fallback target.
    engine::testing::advance(0.15);
    EXPECT_EQ(back->getPosition(), Screen()->GetGuidePos()) << "the pieces still dropping in";
    engine::testing::advance(0.5);
    EXPECT_EQ(CardPage::UI2::Home(0), Screen()->GetGuidePos());
    PlaceAll(2);
    EXPECT_EQ(engine::Vec2(-100, -100), Screen()->GetGuidePos()) << "the end window not yet ready";
    engine::testing::advance(1.1);
    EXPECT_EQ(engine::Vec2(760, 270), Screen()->GetGuidePos());
    // The hand shows 5 s after the last touch.
    engine::testing::advance(5.1);
    ASSERT_NE(nullptr, Screen()->GetGuide());
    EXPECT_FALSE(Screen()->GetGuide()->GetContent()->getChildren().empty());
}

TEST_F(SecondCardTest, WordsWithoutPiecesOrWithMoreThanThreeCanBeFinished) {
    OpenPages({Item("熊", 0, 0), Item("小河", 1, 4)});
    // With nothing to place, the first word unlocks the second page at once; otherwise no action
    // of the child could ever open it.
    EXPECT_EQ(2, Screen()->GetUnlocked()) << "a word without pieces is done once shown";
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(Piece(j)->isVisible()) << j;
    Swipe(-60);
    engine::testing::advance(1.0);
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(Piece(j)->isVisible()) << j;
    // The item lists four letters but three are kept, matching the three pieces a page has.
    // Placing those three is thus enough to finish the word.
    EXPECT_EQ(3u, m_page->ReadCards()[1].letterImages.size());
    PlaceAll(3);
    EXPECT_NE(nullptr, Screen()->GetEndUI());
}

TEST_F(SecondCardTest, AnEmptyListHasNoPagesAndBackLeaves) {
    OpenPages({});
    EXPECT_EQ(nullptr, Page());
    EXPECT_FALSE(Screen()->findChildByName("Node_0")->isVisible());
    // With no page to turn to, the swipe must simply have no effect, and leaving must still work
    // afterwards.
    Swipe(-60);
    engine::testing::advance(0.3);
    m_page->OnAction("key_back");
    engine::testing::advance(0.6);
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ(0, m_parent.changes[0].b);
}

}  // namespace

namespace {

using tolvanetest::HubTest;

TEST_F(HubTest, TheHubStartsTheCardsAlsoFromTheFirstGenerationQuizsNextButton) {
    // The book's reply is set up before the hub is opened, and the hub before the state change
    // that creates the card page.
    AnswerBook(13);
    Open(13);
    m_hub->ChangeState("StartReadingCardPage", 0, 0);
    auto* cards = dynamic_cast<CardPage*>(m_hub->GetChild());
    ASSERT_NE(nullptr, cards);
    EXPECT_FALSE(cards->IsSecondGeneration());
    EXPECT_EQ(3u, cards->ReadCards().size()) << "of four items";
}

}  // namespace
