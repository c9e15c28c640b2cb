/*
 * Drives the player info window from its opening through two look-ups, the school record fetched
 * over HTTP and the tab bar, then checks the record parser on its own. A test signs in an actor,
 * opens the window and plays the server by answering a look-up under its recorded request id. The
 * site id answer makes the window send its HTTP request, and the recording transport's reply
 * arrives in later passes. The recorders for look-ups, HTTP calls and actor packets belong to the
 * HudTest fixture, so loops clear the records they count.
 */
#include "stage/ui/PlayerInfoUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestKit.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "stage/ui/SchoolRecord.h"
#include "util/AppSettings.h"
#include "util/ItemIcon.h"
#include "vesk/id_LessFunc.h"

namespace {

using engine::network::RecordingTransport;
using hudtest::AnswerPlayerInfo;
using hudtest::AnswerSiteIds;

constexpr const char* kRoot = "http://iface.test";
// Begins with kRoot, which SetUp stores as the interface service root; the percent-encoded site id
// follows the last equals sign.
constexpr const char* kRecordPath = "http://iface.test/GameGroupInterface/FindUserInfoByID.ashx?userid=";

class PlayerInfoTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, kRoot);
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so kRoot is out of the settings before the base class takes
        // down the HTTP client.
        AppSettings::Reset();
        HudTest::TearDown();
    }

    // The actor is signed in first because the window reads its counters and body from the current
    // player. createUI also puts the window on the running scene and sends both look-ups, so
    // callers neither add it nor wait for a pass before reading the request ids.
    PlayerInfoUI* Open(int body = 0) {
        SignIn(Account(kUser, body));
        PlayerInfoUI* window = PlayerInfoUI::createUI();
        EXPECT_NE(window, nullptr);
        return window;
    }
    static std::string Text(PlayerInfoUI* window, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(window->GetRoot()->findChildByName(name));
        // A missing node must not look like an empty text, since several tests expect an empty
        // string.
        return text ? text->getString() : "<none>";
    }
    static bool Shown(PlayerInfoUI* window, const std::string& name) {
        engine::Node* node = window->GetRoot()->findChildByName(name);
        // False stands for a hidden node as well as a missing one.
        return node && node->isVisible();
    }
    // The site-id answer for the window's look-up, then the passes that deliver the record.
    void AnswerSite(const std::string& siteId) {
        // Answers the latest site look-up, so a window must have been opened before. A failed
        // assertion below leaves this helper only; the calling test goes on.
        AnswerSiteIds(lookups_.Last(CommonCmdUtil::KIND_SITE_NAME).id, {{kUser, siteId}});
        ASSERT_TRUE(engine::testing::runUntilIdle());
    }
    // Cells keep a number in the user data pointer itself, not an address. The step through
    // intptr_t is needed because a pointer can be wider than an int.
    static int Data(engine::Node* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }
};

TEST_F(PlayerInfoTest, OpeningShowsTheBodysPictureAndTheCountersAndAsksForNameAndSite) {
    const struct {
        int body;
        bool male, female;
    } cases[] = {{PlayerInfoUI::kMaleBody, true, false}, {PlayerInfoUI::kFemaleBody, false, true},
                 {0, false, false}, {10600127, false, false}};
    // A body that is neither of the two constants shows no picture at all, rather than falling
    // back to one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The count of two below must belong to this window alone.
        lookups_.sent.clear();
        PlayerInfoUI* window = Open(c.body);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParent(), scene_);
        EXPECT_EQ(Shown(window, "Image_Male"), c.male);
        EXPECT_EQ(Shown(window, "Image_Female"), c.female);
        // The nickname stays empty until its look-up is answered, while the counters come straight
        // from the signed-in account; Text_TYB shows its coins.
        EXPECT_EQ(Text(window, "Text_Nick"), "");
        EXPECT_EQ(Text(window, "Text_Gold"), "880");
        EXPECT_EQ(Text(window, "Text_Love"), "35");
        EXPECT_EQ(Text(window, "Text_TYB"), "15");
        // Asserted, not just expected, because the next lines index both entries. The player
        // look-up goes out before the site look-up.
        ASSERT_EQ(lookups_.sent.size(), 2u);
        EXPECT_EQ(lookups_.sent[0].kind, CommonCmdUtil::KIND_PLAYER_INFO);
        EXPECT_EQ(lookups_.sent[1].kind, CommonCmdUtil::KIND_SITE_NAME);
        for (const hudtest::Lookup& l : lookups_.sent) EXPECT_EQ(l.ids, std::vector<int>{kUser});
        window->onClickClose(nullptr);
        engine::testing::runPasses(1);
    }
}

TEST_F(PlayerInfoTest, TheNicknameIsTheOwnEntryOfTheAnswer) {
    PlayerInfoUI* window = Open();
    const int request = lookups_.Last(CommonCmdUtil::KIND_PLAYER_INFO).id;
    // An answer without the player's own id leaves the nickname alone. In the second answer below
    // the own entry comes last, so taking the first entry would fail.
    AnswerPlayerInfo(request, {{10001, "王小明"}});
    EXPECT_EQ(Text(window, "Text_Nick"), "");
    window = Open();  // a second window: the first answer was used up
    AnswerPlayerInfo(lookups_.Last(CommonCmdUtil::KIND_PLAYER_INFO).id, {{10001, "王小明"}, {kUser, "张伟"}});
    EXPECT_EQ(Text(window, "Text_Nick"), "张伟");

    // A window that has no layout yet ignores an answer.
    struct Bare : PlayerInfoUI {};
    // Built without createUI, so it has no root node. It is handed the player's own entry, which
    // leaves the missing layout as the only reason to ignore the answer.
    Bare bare;
    CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short> players(0, 0, Vesk::id_LessFunc);
    CommonCmdUtil::PlayerInfo info;
    info.name = "张伟";
    players.Insert(kUser, info);
    bare.OnPlayerInfoMap(players);
    EXPECT_EQ(bare.GetRoot(), nullptr);
}

TEST_F(PlayerInfoTest, TheRecordIsAskedForByTheOwnSiteIdEncoded) {
    // Reserved characters must not reach the query as they are: in a&b#c the & would begin another
    // parameter and the # would cut off the rest, so they become %26 and %23. In the third case +,
    // / and the space become %2B, %2F and %20.
    const struct {
        std::vector<std::pair<int, std::string>> sites;
        std::vector<std::string> urls;
    } cases[] = {
        {{{kUser, "yg10003"}}, {std::string(kRecordPath) + "yg10003"}},
        {{{10001, "yg10001"}, {kUser, "a&b#c"}}, {std::string(kRecordPath) + "a%26b%23c"}},
        {{{kUser, "yg+1/2 3"}}, {std::string(kRecordPath) + "yg%2B1%2F2%203"}},
        {{{10001, "yg10001"}}, {}},  // the map lacks the player: nothing is sent
        {{}, {}},
    };
    for (const auto& c : cases) {
        transport_->Clear();
        transport_->Always("", RecordingTransport::Reply(200, ""));
        PlayerInfoUI* window = Open();
        AnswerSiteIds(lookups_.Last(CommonCmdUtil::KIND_SITE_NAME).id, c.sites);
        // The list of URLs is read only when all work has run, so a request sent late would count
        // too.
        ASSERT_TRUE(engine::testing::runUntilIdle());
        EXPECT_EQ(Urls(), c.urls);
        window->onClickClose(nullptr);
    }
}

// Items are counted from 0 and separated by bars: item 6 is the school, and items 7 and 8 are
// joined by 年级, so 3 and 2 give 3年级2. Extra items do no harm, and a record of nothing but bars is
// still long enough, which leaves an empty school and a bare 年级. A shorter record or a status of
// 500 leaves both texts as they were.
TEST_F(PlayerInfoTest, SchoolAndClassComeFromItemsSixToEightOfATenItemRecord) {
    const struct {
        const char* what;
        RecordingTransport::Answer answer;
        const char* school;
        const char* gradeClass;
    } cases[] = {
        {"ten items", RecordingTransport::Reply(200, "0|1|2|3|4|5|S|3|2|9"), "S", "3年级2"},
        {"eleven", RecordingTransport::Reply(200, "1|10003|张伟|x|x|x|阳光小学|3|2班|a.png|more"), "阳光小学", "3年级2班"},
        {"empty items", RecordingTransport::Reply(200, "||||||||||"), "", "年级"},
        {"nine items", RecordingTransport::Reply(200, "0|1|2|3|4|5|S|3|2"), "学校", "班级"},
        {"empty body", RecordingTransport::Reply(200, ""), "学校", "班级"},
        {"refused", RecordingTransport::Reply(500, "0|1|2|3|4|5|S|3|2|9"), "学校", "班级"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts before the window opens, so it covers the look-ups, the request and the reading
        // of the record.
        testsupport::SpewCapture spew;
        transport_->Clear();
        transport_->Always("FindUserInfoByID", c.answer);
        PlayerInfoUI* window = Open();
        // What the layout holds before the record.
        dynamic_cast<engine::ui::Text*>(window->GetRoot()->findChildByName("Text_School"))->setString("学校");
        dynamic_cast<engine::ui::Text*>(window->GetRoot()->findChildByName("Text_Class"))->setString("班级");
        // Has to follow the two setString calls: the record is delivered in here and would
        // otherwise be overwritten by the placeholder texts.
        AnswerSite("yg10003");
        EXPECT_EQ(Text(window, "Text_School"), c.school);
        EXPECT_EQ(Text(window, "Text_Class"), c.gradeClass);
        // The child's school never reaches the log.
        for (const auto& e : spew.Entries()) {
            EXPECT_EQ(e.text.find("阳光小学"), std::string::npos) << e.text;
            // Searched with its bars, because a lone S can occur in ordinary log text.
            EXPECT_EQ(e.text.find("|S|"), std::string::npos) << e.text;
        }
        window->onClickClose(nullptr);
    }
}

// However the window goes before the replies, none of them reaches it afterwards (a use after free
// otherwise).
TEST_F(PlayerInfoTest, AWindowGoneBeforeItsRepliesHearsNone) {
    // The cases cross two ways of losing the window with two moments, before and after the HTTP
    // request is out.
    const struct {
        const char* how;
        bool siteFirst;  // the request is out before the window goes
        bool button;     // the close button, else the scene replaced
    } cases[] = {{"button before the look-ups", false, true},
                 {"button before the record", true, true},
                 {"scene replaced before the look-ups", false, false},
                 {"scene replaced before the record", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        transport_->Clear();
        // A full ten-item record, so that a reply which still reached the window would go on to
        // write its texts.
        transport_->Always("FindUserInfoByID", RecordingTransport::Reply(200, "0|1|2|3|4|5|S|3|2|9"));
        lookups_.sent.clear();
        PlayerInfoUI* window = Open();
        // Both ids are taken while the window lives; they are needed to send it answers once it is
        // gone.
        const int info = lookups_.Last(CommonCmdUtil::KIND_PLAYER_INFO).id;
        const int site = lookups_.Last(CommonCmdUtil::KIND_SITE_NAME).id;
        if (c.siteFirst) {
            AnswerSiteIds(site, {{kUser, "yg10003"}});
            // The request leaves while the site answer is handled. No pass has run since, so its
            // reply is still outstanding when the window goes.
            ASSERT_EQ(transport_->CallCount(), 1u);
        }
        // Counted after the request went out, so the drop by one further down is the window's own
        // request being withdrawn.
        const int pending = HttpRequestUtil::Instance()->GetPendingCount();
        if (c.button) {
            Tap(window->GetRoot()->findChildByName("Button_Close"));
            EXPECT_EQ(Window<PlayerInfoUI>(), nullptr);
        } else {
            // The fixture's pointer has to follow the new scene, as the old one is given up by the
            // replacement.
            scene_ = engine::Scene::create();
            engine::Director::getInstance()->replaceScene(scene_);
        }
        engine::testing::runPasses(2);  // the window is gone
        EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(info), nullptr);
        // Where the site answer came first, this callback was already used up; in the other cases
        // it is the window's going that removed it.
        EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(site), nullptr);
        if (c.siteFirst) {
            EXPECT_EQ(HttpRequestUtil::Instance()->GetPendingCount(), pending - 1);
        }
        // Late answers under the old ids. A site answer that still found its callback would send a
        // request, so the call count must stay at 0, or at the 1 made before the window went.
        AnswerPlayerInfo(info, {{kUser, "张伟"}});
        AnswerSiteIds(site, {{kUser, "yg10003"}});
        ASSERT_TRUE(engine::testing::runUntilIdle());
        EXPECT_EQ(transport_->CallCount(), c.siteFirst ? 1u : 0u);
    }
}

// The tab bar that no button leads to: each tab's panels and cells, the title and body choices.
TEST_F(PlayerInfoTest, TheUnwiredTabsFillTheGridAndChooseTitlesAndBodies) {
    devserver::Account account = Account();
    // The prize item lies in two slots, 7 and 1, so the expected 8 comes out only if counts are
    // summed over the slots.
    devserver::Account::Package package;
    package.id = 1;
    package.slots = 10;
    package.items.push_back({0, PlayerInfoUI::kMedalItem, 3, ""});
    package.items.push_back({1, PlayerInfoUI::kPrizeItem, 7, ""});
    package.items.push_back({2, PlayerInfoUI::kPrizeItem, 1, ""});
    account.packages.push_back(package);
    Actor* actor = SignIn(account);
    // SignIn feeds the actor the log-in and player records; the packages follow here in a packet
    // of their own.
    PacketBase packages(0x145914, 0);
    devserver::EncodePackages(account, packages.GetBody());
    actor->GetPackageManager().OnPacketArrived(packages);
    PlayerInfoUI* window = PlayerInfoUI::createUI();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetNumByIid(PlayerInfoUI::kPrizeItem), 8);

    engine::Node* root = window->GetRoot();
    auto cell = [&](int i) { return root->findChildByName("item" + std::to_string(i)); };
    // The order of the rows matters: tab 1 shows the titles and leaves the cells as they are, so
    // its row repeats the ids and counts that tab 3 filled in just before.
    const struct {
        int tab;
        bool grid, titles;
        std::vector<int> ids;     // cells 0 and 1
        std::vector<int> counts;  // as their icons show them
    } tabs[] = {
        {0, true, false, {PlayerInfoUI::kMaleBody, PlayerInfoUI::kFemaleBody}, {0, 0}},
        {2, true, false, {PlayerInfoUI::kMedalItem, PlayerInfoUI::kPrizeItem}, {3, 8}},
        {3, true, false, {PlayerInfoUI::kPrizeItem, PlayerInfoUI::kMedalItem}, {8, 3}},
        {1, false, true, {PlayerInfoUI::kPrizeItem, PlayerInfoUI::kMedalItem}, {8, 3}},  // the grid stays
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        auto* button = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn" + std::to_string(t.tab)));
        ASSERT_NE(button, nullptr);
        // OnClickTag learns the tab from the button's user data, so the number must be in place
        // before the call.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(t.tab)));
        window->OnClickTag(button);
        EXPECT_EQ(window->GetTab(), t.tab);
        for (int b = 0; b < PlayerInfoUI::kTabCount; ++b) {
            auto* other = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn" + std::to_string(b)));
            // The chosen tab's button is dimmed and takes no touches; choosing another tab must
            // give both back.
            EXPECT_EQ(other->isBright(), b != t.tab) << b;
            EXPECT_EQ(other->isTouchEnabled(), b != t.tab) << b;
        }
        EXPECT_EQ(root->findChildByName("panelGrid")->isVisible(), t.grid);
        EXPECT_EQ(root->findChildByName("panelTitle")->isVisible(), t.titles);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Data(cell(i)), t.ids[i]);
            // Exactly one child: filling a cell again replaces the icon of the former tab instead
            // of stacking a second one on it.
            ASSERT_EQ(cell(i)->getChildrenCount(), 1u);
            auto* icon = dynamic_cast<ItemIcon*>(cell(i)->getChildren().front());
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->GetCountLabel()->getString(), std::to_string(t.counts[i]));
        }
        EXPECT_EQ(Data(cell(2)), 2) << "an empty cell carries its own index";
        EXPECT_EQ(cell(2)->getChildrenCount(), 0u);
    }

    // Title tab: a cell's value picks title 72 + value; a title without a picture leaves the node empty.
    engine::Node* title = root->findChildByName("title");
    // Value 1 picks title 73, which has a picture. Value 6 picks title 78, which has none, and the
    // picture shown before must go as well.
    window->OnClickItem(1);
    ASSERT_EQ(title->getChildrenCount(), 1u);
    window->OnClickItem(6);
    EXPECT_EQ(title->getChildrenCount(), 0u);

    // Body tab: an item id dresses the figure; an empty cell's index does nothing; other tabs do nothing.
    const struct {
        int tab;
        int value;
        bool sent;
    } clicks[] = {{0, PlayerInfoUI::kFemaleBody, true}, {0, 15, false}, {0, 16, true},
                  {2, PlayerInfoUI::kMedalItem, false}, {3, PlayerInfoUI::kMaleBody, false}};
    // The limit lies between 15 and 16: 15 is still taken for the index of an empty cell, 16 for
    // an item id. The last two cases use real item ids, so there it is the tab that stops them.
    for (const auto& k : clicks) {
        SCOPED_TRACE(k.value);
        auto* button = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn" + std::to_string(k.tab)));
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(k.tab)));
        window->OnClickTag(button);
        // Cleared after the tab change, so that only packets from OnClickItem are counted.
        owner_.sent.clear();
        window->OnClickItem(k.value);
        EXPECT_EQ(owner_.sent.size(), k.sent ? 1u : 0u);
        if (k.sent) {
            // The pair holds opcode and sub command, as ActorOwner records them.
            EXPECT_EQ(owner_.sent[0], std::make_pair(0x125918u, 20u));
        }
    }
}

// The item listener: a tap on a grid cell or a title node reaches OnClickItem with its value.
TEST_F(PlayerInfoTest, TheItemListenerTakesTapsInsideItsNodes) {
    SignIn(Account());
    PlayerInfoUI* window = PlayerInfoUI::createUI();
    ASSERT_NE(window, nullptr);
    engine::Node* root = window->GetRoot();
    window->SetContent(0);
    // Has to come after SetContent for this check: it overwrites the body items in the cells, so
    // item1 carries 1 and the first tap sends nothing.
    window->AddItemListner();
    engine::testing::runPasses(1);
    owner_.sent.clear();
    Tap(root->findChildByName("item1"));
    engine::testing::runPasses(1);
    EXPECT_EQ(owner_.sent.size(), 0u) << "AddItemListner gave the cells their indexes back";
    // Fills the cells again with the listener already in place. The value is read when the tap
    // comes, so the same tap now sends the body change.
    window->SetContent(0);
    Tap(root->findChildByName("item1"));
    engine::testing::runPasses(1);
    ASSERT_EQ(owner_.sent.size(), 1u) << "the cell's body item";
    EXPECT_EQ(owner_.sent[0], std::make_pair(0x125918u, 20u));

    window->SetContent(1);
    engine::Node* title = root->findChildByName("title");
    auto* button = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn1"));
    button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(1)));
    // With tab 1 chosen, a tapped node's value picks a title instead of a body; title0 carries 0,
    // hence 72 + 0.
    window->OnClickTag(button);
    engine::testing::runPasses(1);
    Tap(root->findChildByName("title0"));
    engine::testing::runPasses(1);
    EXPECT_EQ(title->getChildrenCount(), 1u) << "title 0 is picture 72";
}

TEST(SchoolRecordTest, SplitKeepsEmptyItemsAndReadingNeedsTen) {
    // A bar at the end opens one more empty item, so this text has four items, and an empty text
    // has one rather than none. Dropping empty items would shift the school away from position 6.
    EXPECT_EQ(SplitSchoolRecord("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SplitSchoolRecord(""), std::vector<std::string>{""});
    SchoolRecord record;
    // Set beforehand to show that a refused record of nine items leaves the caller's struct
    // untouched.
    record.school = "kept";
    EXPECT_FALSE(ReadSchoolRecord("0|1|2|3|4|5|S|3|2", record));
    EXPECT_EQ(record.school, "kept");
    ASSERT_TRUE(ReadSchoolRecord("0|1|2|3|4|5|S|3|2|9", record));
    EXPECT_EQ(record.school, "S");
    EXPECT_EQ(record.gradeClass, "3年级2");
}

}  // namespace
