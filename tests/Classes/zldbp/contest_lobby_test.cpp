// The grade and subject choice, the lobby with its pages, play-count check, names and marquee, and the rank
// popup, over the shipped layouts and room table (grade 6: seven 数学 rooms from 601, two 语文, one 英语).
#include <gtest/gtest.h>

#include <map>

#include "ContestTestKit.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "util/AppSettings.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Lobby.h"
#include "zldbp/Rank.h"
#include "zldbp/SelectGradeSubject.h"

namespace {

using namespace contesttest;
using zldbp::Lobby;
using zldbp::Rank;
using zldbp::SelectGradeSubject;

// Both replies report success and differ only in UserCount, so the count alone decides between
// leaving and entering.
const char* const kUsedUp = R"({"ResultCode":1,"ResultMessage":"","Value":{"UserCount":0}})";
const char* const kTwoLeft = R"({"ResultCode":1,"ResultMessage":"","Value":{"UserCount":2}})";

bool Selected(const char* row, int tag) {
    auto* box = engine::testing::find<engine::ui::CheckBox>(std::string(row) + "/#" + std::to_string(tag));
    // A box that is not found counts as not selected, so a false result does not prove that the
    // box exists.
    return box && box->isSelected();
}

bool Shown(const char* name) {
    engine::Node* node = engine::testing::findNode(name);
    // False for an absent node as well as a hidden one. Only the node's own flag is read; a hidden
    // parent is not noticed.
    return node && node->isVisible();
}

// ---- choice

class ChoiceTest : public ContestFixture {
protected:
    void Open(int grade, int subject) {
        // A 0 for grade or subject means that nothing was chosen before.
        state = new SelectGradeSubject(&parent, grade, subject);
        state->OnInit();
        engine::testing::runPasses(2);
    }
    void TearDown() override {
        // The state ends before the base TearDown() empties the scene and detaches the delegates.
        // Tests that ended it themselves set the pointer to null.
        if (state) state->OnShutdown();
        state = nullptr;
        ContestFixture::TearDown();
    }
    NiPointer<SelectGradeSubject> state;
};

TEST_F(ChoiceTest, KeysAreWrittenAsTheChildChooses) {
    struct Case {
        int subject;  // 0: none tapped
        int grade;
        bool lobby;
    };
    // Grade 6 has rooms for subjects 2 and 1 but none for 4; the third row taps no subject, and
    // grade 2 has no rooms for subject 2. Rows without a room to offer stay here with a dialog.
    const Case cases[] = {{2, 6, true}, {4, 6, false}, {0, 6, false}, {1, 6, true}, {2, 2, false}};
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.subject) + "/" + std::to_string(c.grade);
        // Removed in each round, so that a read of -1 means that this round wrote nothing. The
        // guide key stays, so the guide is over from the second round on.
        store->deleteValueForKey(zldbp::kGradeKey);
        store->deleteValueForKey(zldbp::kSubjectKey);
        host::EngineJavaHelper::Clear();
        parent.calls.clear();
        Open(0, 0);
        if (c.subject) {
            ASSERT_TRUE(engine::testing::tap("Node_1/#" + std::to_string(c.subject))) << where;
        }
        ASSERT_TRUE(engine::testing::tap("Node_2/#" + std::to_string(c.grade))) << where;
        engine::testing::runPasses(1);
        // The subject is stored as soon as it is tapped, the grade only when the lobby can open.
        // After 4/6 the store therefore holds subject 4 and no grade.
        EXPECT_EQ(store->getIntegerForKey(zldbp::kSubjectKey, -1), c.subject ? c.subject : -1) << where;
        EXPECT_EQ(store->getIntegerForKey(zldbp::kGuideKey, -1), 0) << where;
        if (c.lobby) {
            EXPECT_EQ(store->getIntegerForKey(zldbp::kGradeKey, -1), c.grade) << where;
            EXPECT_EQ(parent.calls, Strings{"ChangeState StartLobby " + std::to_string(c.grade) + " " +
                                            std::to_string(c.subject)}) << where;
            EXPECT_TRUE(Messages().empty()) << where;
        } else {
            EXPECT_EQ(store->getIntegerForKey(zldbp::kGradeKey, -1), -1) << where;
            EXPECT_TRUE(parent.calls.empty()) << where;
            EXPECT_EQ(Messages(), Strings{SelectGradeSubject::kNoRoomsText}) << where;
        }
        // TearDown() would end only the last state, so each round ends its own.
        state->OnShutdown();
        state = nullptr;
    }
}

TEST_F(ChoiceTest, TheChoiceGivenIsSelectedAndASecondTapChoosesAgain) {
    // Marks the guide as finished. While it runs no grade is ticked, as the next test shows, and
    // the check of the given grade would fail.
    engine::KeyValueStore::getInstance()->setIntegerForKey(zldbp::kGuideKey, 0);
    Open(2, 3);
    for (int tag = 1; tag <= 4; ++tag) EXPECT_EQ(Selected("Node_1", tag), tag == 3) << tag;
    for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(Selected("Node_2", tag), tag == 2) << tag;
    ASSERT_TRUE(engine::testing::tap("Node_1/#2"));
    ASSERT_TRUE(engine::testing::tap("Node_2/#6"));
    // The parent only writes the request down, so the screen is still open for a second tap, which
    // has to send the same request again.
    ASSERT_TRUE(engine::testing::tap("Node_2/#6")) << "the selected box, tapped again";
    EXPECT_EQ(parent.calls, (Strings{"ChangeState StartLobby 6 2", "ChangeState StartLobby 6 2"}));
}

TEST_F(ChoiceTest, TheGuidePointsAtTheSubjectsThenTheGradesOnceForGood) {
    // Grade 3 is passed in and the guide key is absent, so the guide runs and holds back the tick
    // for the grade.
    Open(3, 0);
    EXPECT_TRUE(Shown("kemu"));
    EXPECT_FALSE(Shown("nianji"));
    for (int tag = 1; tag <= 6; ++tag) EXPECT_FALSE(Selected("Node_2", tag)) << "no grade while the guide runs";
    engine::Node* hand = engine::testing::findNode("kemu/FileNode_1/Image_1");
    ASSERT_NE(hand, nullptr);
    // Kept by value, as the position of the node changes while time advances.
    const engine::Vec2 start = hand->getPosition();
    engine::testing::advance(0.2);
    EXPECT_NE(hand->getPosition().y, start.y) << "the pointer moves";

    ASSERT_TRUE(engine::testing::tap("Node_1/#4"));
    EXPECT_FALSE(Shown("kemu"));
    EXPECT_TRUE(Shown("nianji"));
    ASSERT_TRUE(engine::testing::tap("Node_2/#2"));  // no rooms: the guide ends all the same
    EXPECT_FALSE(Shown("nianji"));
    state->OnShutdown();
    // A new state reads what the first one stored, so neither pointer may come back.
    Open(0, 0);
    EXPECT_FALSE(Shown("kemu"));
    EXPECT_FALSE(Shown("nianji"));
}

// ---- lobby

class LobbyTest : public ContestFixture {
protected:
    // The defaults open the seven rooms 601 to 607 with no last room. The id 10001 comes back
    // later in the play-count request.
    void Open(int grade = 6, int subject = 2, int lastRoom = 0) {
        lobby = new Lobby(&parent, grade, subject, lastRoom, "10001");
        lobby->OnInit();
        engine::testing::runPasses(2);
        // Fetched at each open, as a test that opens several lobbies would otherwise keep pointing
        // at the screen of an ended one.
        ui = lobby->GetScreen();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        if (lobby) lobby->OnShutdown();
        lobby = nullptr;
        ContestFixture::TearDown();
    }
    engine::ui::PageView* Pages() const { return ui->GetWrap()->GetPageView(); }
    engine::Node* RoomButton(int room, const char* which) const {
        engine::Node* node = ui->GetNodeByRoomId(room);
        // Null for a room that is not on the pages; TapRoom() passes that on to the handler as it
        // is.
        return node ? node->getChildByName(which) : nullptr;
    }
    // Calls the handler directly and so goes around touch handling. Button_2 asks to enter a room,
    // while Button_1 opens its rank list.
    void TapRoom(int room) { ui->OnRoomButtonClick(RoomButton(room, "Button_2")); }
    // The rank reply of kind 2 for that type.
    static void MyRank(int type, int rank) {
        PacketBase packet(0x146600, 0);
        packet.GetBody().PutInt(2);
        packet.GetBody().PutInt(type);
        packet.GetBody().PutInt(rank);
        // With rank -1 the body ends after the rank; otherwise one more int follows. The type is
        // not the room number: type 303 belongs to room 603.
        if (rank != -1) packet.GetBody().PutInt(100);
        RankingCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
    }
    static void RankList(int type, const std::vector<std::pair<int, int>>& pairs) {
        PacketBase packet(0x146600, 0);
        CUtlBuffer& b = packet.GetBody();
        b.PutInt(1);
        b.PutInt(type);
        b.PutInt(0);
        // The count goes ahead of the pairs, each of which is a user id followed by a score.
        b.PutInt(static_cast<int>(pairs.size()));
        for (const auto& p : pairs) {
            b.PutInt(p.first);
            b.PutInt(p.second);
        }
        // Goes to the handler of the shared look-up and not to the lobby, since that is where the
        // request came from.
        RankingCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
    }
    // The site-id reply to the look-up sent last.
    void SiteIds(const std::vector<std::pair<int, std::string>>& sites) {
        ASSERT_FALSE(wire.packets.empty());
        const std::string last = wire.packets.back();
        // Checked first, because the fixed offsets on the next line fit only this head.
        ASSERT_EQ(last.rfind("125300/0 ", 0), 0u) << last;
        // The head takes 9 characters and the first int 8 hex digits, so the serial starts at 17.
        // Only its low byte is read: 03000000 gives 3, and the result is right for serials below
        // 256.
        const int serial = static_cast<int>(std::stoul(last.substr(9 + 8, 2), nullptr, 16));
        PacketBase packet(0x145300, 0);
        CUtlBuffer& b = packet.GetBody();
        b.PutInt(6);
        // The serial of the request is sent back, which ties this reply to the look-up that is
        // waiting.
        b.PutInt(serial);
        b.PutInt(static_cast<int>(sites.size()));
        for (const auto& s : sites) {
            b.PutInt(s.first);
            b.PutUTF(s.second);
        }
        CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
    }
    Strings Sent(const std::string& prefix) const {
        Strings out;
        for (const std::string& p : parent.packets) {
            // A prefix test, so "305001/1" would also take in a sub number such as 10. Callers
            // compare the whole packet text to rule that out.
            if (p.rfind(prefix, 0) == 0) out.push_back(p);
        }
        return out;
    }

    NiPointer<Lobby> lobby;
    Lobby::UI* ui = nullptr;
};

TEST_F(LobbyTest, SevenRoomsMakeThreePagesWithTheLastRoomsPageCurrent) {
    struct Case {
        int lastRoom;
        ssize_t page;
        const char* indicator;
    };
    // Three rooms fill a page, so the index is (room - 601) / 3: 604 gives 1 and 607 gives 2. A
    // last room of 0 opens the first page, and the indicator counts from one.
    const Case cases[] = {{0, 0, "1/3"}, {602, 0, "1/3"}, {607, 2, "3/3"}, {604, 1, "2/3"}};
    for (const Case& c : cases) {
        // Both lists are emptied before the open, because opening itself sends the requests
        // counted below.
        parent.packets.clear();
        wire.packets.clear();
        Open(6, 2, c.lastRoom);
        engine::ui::PageView* pages = Pages();
        ASSERT_EQ(pages->getPages().size(), 3u);
        // Seven rooms in threes leave one for the last page.
        const size_t counts[] = {3, 3, 1};
        for (size_t p = 0; p < 3; ++p) {
            const auto& rooms = pages->getPages()[p]->getChildren();
            ASSERT_EQ(rooms.size(), counts[p]) << p;
            // The slots are 281 points apart: 155, 436, 717.
            const float xs[] = {155, 436, 717};
            for (size_t r = 0; r < rooms.size(); ++r) {
                EXPECT_EQ(rooms[r]->getPosition(), engine::Vec2(xs[r], 0)) << p << " " << r;
                // Tags run on across the pages: page 2, slot 0 gives 601 + 6 = 607.
                EXPECT_EQ(rooms[r]->getTag(), 601 + static_cast<int>(p * 3 + r));
            }
        }
        EXPECT_EQ(TextOf(pages->getPages()[2]->getChildren()[0], "Text_5"), "数学七号厅");
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.lastRoom;
        EXPECT_EQ(TextOf(ui->GetRoot(), "Text_1"), c.indicator) << c.lastRoom;
        // Player counts are asked for through the parent and own ranks through the shared look-up,
        // hence two lists. Both follow the room order and start with the first room: 601 here and
        // type 301 there.
        EXPECT_EQ(Sent("305001/7").size(), 7u);
        EXPECT_EQ(Sent("305001/7").front(), "305001/7 " + IntHex(601));
        EXPECT_EQ(wire.packets.size(), 7u) << "one own-rank request per room";
        EXPECT_EQ(wire.packets.front(), "126600/2 " + IntHex(301));
        lobby->OnShutdown();
        lobby = nullptr;
    }
}

TEST_F(LobbyTest, NoRoomsMakeNoPagesAndAskNothing) {
    // Subject 4 has no rooms at grade 6, the same pair that the choice screen answers with a
    // dialog.
    Open(6, 4);
    EXPECT_TRUE(Pages()->getPages().empty());
    EXPECT_EQ(TextOf(ui->GetRoot(), "Text_1"), "1/1") << "the layout's text";
    EXPECT_TRUE(parent.packets.empty());
    EXPECT_TRUE(wire.packets.empty());
}

TEST_F(LobbyTest, RanksAndPlayerCountsReachTheirRooms) {
    Open();
    struct Case {
        int rank;
        const char* text;
    };
    for (const Case& c : {Case{-1, "未参与"}, Case{0, "未参与"}, Case{3, "3"}}) {
        MyRank(303, c.rank);
        EXPECT_EQ(TextOf(ui->GetNodeByRoomId(603), "Text_1"), c.text) << c.rank;
        // The label shows -1 and 0 alike, but the stored value stays as received.
        EXPECT_EQ(ui->GetMyRank(603), c.rank);
    }
    // The replies for type 303 must not touch another room's label.
    EXPECT_EQ(TextOf(ui->GetNodeByRoomId(601), "Text_1"), "未参与");
    PacketBase count(zldbp::opcode::kLobbyReply, zldbp::sub::kRoomPlayerNum);
    count.GetBody().PutInt(605);
    count.GetBody().PutInt(42);
    lobby->OnPacketArrived(count);
    EXPECT_EQ(TextOf(ui->GetNodeByRoomId(605), "Text_4"), "42");
    // A room that is not listed gives -1, the same value as a reported rank of -1.
    EXPECT_EQ(ui->GetMyRank(999), -1);

    // The popup of room 603 shows the child's rank there.
    ui->OnRankButtonClick(RoomButton(603, "Button_1"));
    ASSERT_NE(lobby->GetRankPopup(), nullptr);
    EXPECT_EQ(TextOf(engine::testing::findNode("zjili_paihang"), "Text_1"), "3");
    EXPECT_EQ(TextOf(engine::testing::findNode("zjili_paihang"), "Text_6"), "数学三号厅");
    // Opening the popup asks for the list of type 303, the type that belongs to room 603.
    EXPECT_EQ(wire.packets.back(), "126600/1 " + IntHex(303) + IntHex(0) + IntHex(50));
}

TEST_F(LobbyTest, ThePlayCountDecidesTheRoom) {
    struct Case {
        const char* name;
        httptest::RecordingTransport::Answer answer;
        const char* exit;  // the parent's call, or ""
        bool entered;
        bool tip;
    };
    // Leaving takes a readable reply with a count of 0. A reply that cannot be read, reports
    // another code or lacks the count just drops the room, and only a failed transfer brings up
    // the tip.
    const Case cases[] = {
        {"used up", httptest::RecordingTransport::Reply(200, kUsedUp), "ChangeState Exit 1 0", false, false},
        {"two left", httptest::RecordingTransport::Reply(200, kTwoLeft), "", true, false},
        {"code 0", httptest::RecordingTransport::Reply(200, R"({"ResultCode":0,"ResultMessage":"x","Value":""})"), "",
         false, false},
        {"not JSON", httptest::RecordingTransport::Reply(200, "<html>"), "", false, false},
        {"no count", httptest::RecordingTransport::Reply(200, R"({"ResultCode":1,"ResultMessage":"","Value":{}})"),
         "", false, false},
        {"failure", httptest::RecordingTransport::Failure("down"), "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.calls.clear();
        // Drops the recorded calls of the previous row, so that the request count below covers
        // this row alone.
        m_transport->Clear();
        Open();
        parent.packets.clear();
        m_transport->Always("GetUserCanPlayGameCount", c.answer);
        TapRoom(602);
        // The room is held only between the tap and the answer; after either outcome it is back at
        // -1.
        EXPECT_EQ(lobby->GetPendingRoom(), 602);
        ASSERT_TRUE(RunUntilTransfersDone());
        engine::testing::runPasses(2);
        const auto asked = Requests("GetUserCanPlayGameCount");
        // A failing request is sent three times in all before it is given up; a reply that arrives
        // is not asked for again, even when it is of no use.
        ASSERT_EQ(asked.size(), c.answer.error.empty() ? 1u : 3u);
        EXPECT_EQ(asked[0].url.rfind("http://api.test/base?json=", 0), 0u);
        // The percent-encoded form of "userId":"10001".
        EXPECT_NE(asked[0].url.find("%22userId%22%3A%2210001%22"), std::string::npos) << asked[0].url;
        EXPECT_EQ(lobby->GetPendingRoom(), -1);
        EXPECT_EQ(parent.calls, c.exit[0] ? Strings{c.exit} : Strings{});
        EXPECT_EQ(Sent("305001/1"), c.entered ? Strings{"305001/1 " + IntHex(602)} : Strings{});
        EXPECT_EQ(!Tip().empty(), c.tip);
        lobby->OnShutdown();
        lobby = nullptr;
        // Lets a tip run out, so that it cannot be found in a following round.
        engine::testing::advance(3.0);
    }
}

TEST_F(LobbyTest, WithoutTheBaseRootTheRoomIsDroppedWithATip) {
    g_BaseAPIUrl.clear();
    Open();
    TapRoom(601);
    // No transfers have been run yet: the room is dropped inside the tap itself.
    EXPECT_EQ(lobby->GetPendingRoom(), -1);
    EXPECT_FALSE(Tip().empty());
    EXPECT_EQ(m_transport->CallCount(), 0u);
    EXPECT_TRUE(parent.calls.empty()) << "never the used-up code";
}

TEST_F(LobbyTest, TheEntryReplyLeadsToTheRoom) {
    Open();
    PacketBase refused(zldbp::opcode::kLobbyReply, zldbp::sub::kEnterRoom);
    // A refusal carries the 0 alone, with no room behind it.
    refused.GetBody().PutInt(0);
    lobby->OnPacketArrived(refused);
    EXPECT_TRUE(parent.calls.empty());
    PacketBase entered(zldbp::opcode::kLobbyReply, zldbp::sub::kEnterRoom);
    entered.GetBody().PutInt(1);
    // The room comes from the reply and not from a tap; nothing was tapped in this test.
    entered.GetBody().PutInt(604);
    lobby->OnPacketArrived(entered);
    EXPECT_EQ(parent.calls, Strings{"ChangeState StartRoom 604 0"});
}

TEST_F(LobbyTest, APopupOpenedWhileAPlayCountIsPendingKeepsBothRepliesApart) {
    Open();
    m_transport->Always("GetUserCanPlayGameCount", httptest::RecordingTransport::Reply(200, kTwoLeft));
    m_transport->Always("FecthUserInformation", httptest::RecordingTransport::Reply(200, "1|s2:李小红,s3:张伟"));
    TapRoom(601);
    TapRoom(602);  // ignored: one room at a time
    ui->OnRankButtonClick(RoomButton(601, "Button_1"));
    // The order matters: the list names the users, which makes the popup ask for their site ids,
    // and SiteIds() takes its serial from that request. The names are fetched only after its
    // reply.
    RankList(301, {{10002, 90}, {10003, 80}, {10004, 70}});
    SiteIds({{10003, "s3"}, {10002, "s2"}});
    ASSERT_TRUE(RunUntilTransfersDone());
    engine::testing::runPasses(2);
    EXPECT_EQ(Requests("GetUserCanPlayGameCount").size(), 1u);
    const auto names = Requests("FecthUserInformation");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].url, "http://127.0.0.1:8080/newserver/FecthUserInformation.aspx");
    // The reply listed 10003 first, yet s2 leads, because the ids are sorted by user id.
    EXPECT_EQ(names[0].body, "userid=s2,s3");
    EXPECT_EQ(Sent("305001/1"), Strings{"305001/1 " + IntHex(601)});
    ASSERT_NE(lobby->GetRankPopup(), nullptr);
    // Items keep the order of the rank list; the late names are filled in without moving them.
    const auto& items = lobby->GetRankPopup()->GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "李小红");
    EXPECT_EQ(items[1].name, "张伟");
    EXPECT_EQ(items[2].name, "") << "no site id came for 10004";
}

TEST_F(LobbyTest, ClosingThePopupCancelsOnlyTheNames) {
    Open();
    m_transport->Always("GetUserCanPlayGameCount", httptest::RecordingTransport::Reply(200, kTwoLeft));
    m_transport->Always("FecthUserInformation", httptest::RecordingTransport::Reply(200, "1|s2:李小红"));
    TapRoom(601);
    ui->OnRankButtonClick(RoomButton(601, "Button_1"));
    RankList(301, {{10002, 90}});
    SiteIds({{10002, "s2"}});
    // Both transfers are still open at this point, so closing the popup has to pick out the right
    // one.
    ASSERT_TRUE(engine::testing::tap("zjili_paihang/Button_1"));
    EXPECT_EQ(lobby->GetRankPopup(), nullptr);
    ASSERT_TRUE(RunUntilTransfersDone());
    engine::testing::runPasses(2);
    EXPECT_EQ(Sent("305001/1"), Strings{"305001/1 " + IntHex(601)}) << "the play count still decided";
    // An empty map asks for no names.
    ui->OnRankButtonClick(RoomButton(601, "Button_1"));
    // The empty list is still followed by a look-up, which SiteIds() needs as the last packet. Its
    // empty reply adds no name request, so the count stays at 1.
    RankList(301, {});
    SiteIds({});
    EXPECT_EQ(Requests("FecthUserInformation").size(), 1u);
}

TEST_F(LobbyTest, NameRepliesInBothFormsAndTheirBody) {
    struct Case {
        const char* reply;
        std::map<std::string, std::string> names;
    };
    // The flag before the bar has to be 1, with or without ret= in front, and a percent-encoded
    // reply is decoded first. In the fifth row abc has no colon and is skipped, while d keeps only
    // what stands before its second colon.
    const Case cases[] = {
        {"1|a:甲,b:乙", {{"a", "甲"}, {"b", "乙"}}},
        {"ret=1|a:甲", {{"a", "甲"}}},
        {"ret%3D1%7Ca%3A%E7%94%B2", {{"a", "甲"}}},
        {"0|a:甲", {}},
        {"1|abc,d:丁:x", {{"d", "丁"}}},
        {"1", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zldbp::ReadNames(c.reply), c.names) << c.reply;

    CUtlMap<int, std::string, unsigned short> sites(0, 0, [](const int& a, const int& b) { return a < b; });
    EXPECT_EQ(zldbp::NamesBody(sites), "");
    sites.Insert(10002, "s2");
    sites.Insert(10001, "a&b=c");
    // The map sorts by user id, so 10001 comes first although it went in second. & and = are
    // encoded, as they would otherwise split the form body.
    EXPECT_EQ(zldbp::NamesBody(sites), "userid=a%26b%3Dc,s2");
}

TEST_F(LobbyTest, TheMarqueeGreetsThenAnnouncesTheLastMatchingWinner) {
    const std::pair<const char*, bool> robots[] = {{"1", true},  {"05", true},  {"09", true},   {"", true},
                                                   {"5", false}, {"10", false}, {"10001", false}};
    // 05 is a robot and 5 is not, so the text decides and not its numeric value. An empty id
    // counts as a robot too.
    for (const auto& r : robots) EXPECT_EQ(zldbp::IsRobot(r.first), r.second) << r.first;

    Open();
    engine::Node* speaker = engine::testing::findNode("FileNode_4");
    ASSERT_NE(speaker, nullptr);
    EXPECT_FALSE(speaker->isVisible());
    engine::testing::advance(1.1);
    EXPECT_EQ(TextOf(engine::testing::findNode("Panel_lamp"), "Text_5"), Lobby::UI::kGreeting);
    EXPECT_TRUE(speaker->isVisible());

    // The same answer goes to every request and names user 10002, so it can match the lamps of
    // 10002 but not the one of user 5.
    m_transport->Always("FindUserInfoByID", httptest::RecordingTransport::Reply(200, "1|10002|李小红|x"));
    for (const char* robot : {"1", "05"}) ui->AddLamp1(robot, 601, 2, 11);
    ui->AddLamp1("10002", 999, 1, 1);  // no such room
    ui->AddLamp1("10002", 601, 3, 9);
    ui->AddLamp1("10002", 602, 5, 12);
    ui->AddLamp1("5", 601, 1, 1);
    const auto asked = Requests("FindUserInfoByID");
    // Six calls make three requests: the two robots and the unknown room drop out, and 10002 is
    // asked for once per room, 601 and 602.
    ASSERT_EQ(asked.size(), 3u);
    const std::string root = AppSettings::Get(AppSettings::kInterfaceServiceRoot);
    EXPECT_EQ(asked[0].url, root + "/GameGroupInterface/FindUserInfoByID.ashx?userid=10002");
    EXPECT_EQ(asked[2].url, root + "/GameGroupInterface/FindUserInfoByID.ashx?userid=5");
    ASSERT_TRUE(RunUntilTransfersDone());
    engine::testing::runPasses(1);
    auto* label = engine::testing::find<engine::ui::Text>("Panel_lamp/Text_5");
    ASSERT_NE(label, nullptr);
    // The lamp for room 602 with 5 and 12 was the last one added for 10002, so it replaces the
    // earlier one from room 601.
    EXPECT_EQ(label->getString(), "祝贺李小红在“数学二号厅”5号房间中技高一筹，最高连对12。");
    // Half the width, cut to a whole number. The text starts around h + 900, with some slack for
    // the pass that has already moved it, and ends exactly at h - 240.
    const int h = static_cast<int>(label->getContentSize().width / 2);
    EXPECT_NEAR(label->getPosition().x, h + 900, 30.0);
    // The 1140 points take more than 5.5 seconds and are done by 6.1.
    engine::testing::advance(5.5);
    EXPECT_TRUE(speaker->isVisible());
    engine::testing::advance(0.6);
    EXPECT_FLOAT_EQ(label->getPosition().x, static_cast<float>(h - 240));
    EXPECT_FALSE(speaker->isVisible()) << "hidden when the text has passed";
}

TEST_F(LobbyTest, ARoomTappedWhileThePageIsDraggedIsIgnored) {
    Open();
    m_transport->Always("GetUserCanPlayGameCount", httptest::RecordingTransport::Reply(200, kTwoLeft));
    engine::Node* button = RoomButton(601, "Button_2");
    // Taken before the touch begins, because a drag may move the page and the button with it.
    const engine::Vec2 at = engine::testing::worldCenter(button);
    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    engine::testing::touch(engine::EventTouch::Phase::Moved, at + engine::Vec2(11, 0));
    engine::testing::touch(engine::EventTouch::Phase::Ended, at + engine::Vec2(11, 0));
    engine::testing::runPasses(1);
    EXPECT_TRUE(Requests("GetUserCanPlayGameCount").empty()) << "a drag of 11 points";
    // The same spot without a move sends the request, so it was the drag that held it back before.
    engine::testing::tapAt(at);
    engine::testing::runPasses(1);
    EXPECT_EQ(Requests("GetUserCanPlayGameCount").size(), 1u);
}

TEST_F(LobbyTest, TheEndedLobbysScreenDoesNothing) {
    Open();
    m_transport->Always("", httptest::RecordingTransport::Reply(200, kTwoLeft));
    lobby->OnShutdown();
    lobby = nullptr;
    // Opening the lobby has already sent requests, which would hide whether the taps below send
    // more.
    parent.calls.clear();
    parent.packets.clear();
    for (const char* selector : {"#601/Button_2", "#601/Button_1", "Button_6", "Button_3"}) {
        // Whether the tap finds a target is not checked; what matters is that nothing comes of it.
        engine::testing::tap(selector);
        engine::testing::runPasses(1);
    }
    ASSERT_TRUE(RunUntilTransfersDone());
    EXPECT_TRUE(parent.calls.empty());
    EXPECT_TRUE(parent.packets.empty());
    EXPECT_EQ(engine::testing::findNode("zjili_paihang"), nullptr);
}

TEST_F(LobbyTest, WinnerNoticesAndMalformedBodies) {
    Open();
    PacketBase kind2(zldbp::opcode::kLobbyReply, zldbp::sub::kWinner);
    kind2.GetBody().PutInt(2);
    lobby->OnPacketArrived(kind2);
    // The greeting is there without any wait, although on opening it takes about a second to
    // appear.
    EXPECT_EQ(TextOf(engine::testing::findNode("Panel_lamp"), "Text_5"), Lobby::UI::kGreeting);
    PacketBase kind1(zldbp::opcode::kLobbyReply, zldbp::sub::kWinner);
    kind1.GetBody().PutInt(1);
    kind1.GetBody().PutUTF(std::string("10002"));
    // A full notice has three ints after the id, and this one stops after the room.
    kind1.GetBody().PutInt(601);
    lobby->OnPacketArrived(kind1);  // cut short: nothing recorded
    EXPECT_TRUE(ui->GetLamps().empty());
    PacketBase full(zldbp::opcode::kLobbyReply, zldbp::sub::kWinner);
    full.GetBody().PutInt(1);
    full.GetBody().PutUTF(std::string("10002"));
    for (int v : {601, 3, 9}) full.GetBody().PutInt(v);
    lobby->OnPacketArrived(full);
    ASSERT_EQ(ui->GetLamps().size(), 1u);
    // The room number has already been turned into its name when the lamp is recorded, before any
    // reply about the user has come in.
    EXPECT_EQ(ui->GetLamps()[0].roomName, "数学一号厅");
}

// ---- rank popup

struct Closer : Rank::IDelegate {
    // Counts instead of setting a flag, so that a second report would be seen.
    void OnRankUIClosed() override { ++closed; }
    int closed = 0;
};

class RankTest : public ContestFixture {
protected:
    void SetUp() override {
        ContestFixture::SetUp();
        // The scene holds the popup, while closer belongs to the fixture and so outlives it: the
        // base TearDown() empties the scene first.
        rank = Rank::create(&closer);
        ASSERT_NE(rank, nullptr);
        scene->addChild(rank);
        engine::testing::runPasses(1);
    }
    engine::Node* Row(int i) const {
        auto* list = engine::testing::find<engine::ui::ListView>("ListView_1");
        engine::ui::Widget* entry = list ? list->getItem(i) : nullptr;
        // A list entry only wraps the row; the labels and medals are children of the node found by
        // this tag.
        return entry ? entry->getChildByTag(Rank::kRowTag) : nullptr;
    }
    static std::vector<Rank::item_t> Five() {
        std::vector<Rank::item_t> items;
        // Users 10001 to 10005 with scores 500 down to 460; names and site ids start out empty.
        for (int i = 0; i < 5; ++i) items.push_back({10001 + i, "", "", 500 - i * 10});
        return items;
    }
    Closer closer;
    Rank* rank = nullptr;
};

TEST_F(RankTest, MedalsForTheFirstThreeAndPlacesFromTheFourth) {
    rank->UpdateList(Five());
    for (int i = 0; i < 5; ++i) {
        engine::Node* row = Row(i);
        ASSERT_NE(row, nullptr) << i;
        for (int m = 1; m <= 3; ++m) {
            // Row 0 shows medal_1 alone, and from index 3 on no medal matches. The place label
            // takes over there, starting with 4.
            EXPECT_EQ(row->getChildByName("medal_" + std::to_string(m))->isVisible(), m == i + 1) << i << " " << m;
        }
        EXPECT_EQ(TextOf(row, "Text_3"), i < 3 ? "" : std::to_string(i + 1)) << i;
        EXPECT_EQ(TextOf(row, "Text_2"), std::to_string(500 - i * 10));
        EXPECT_EQ(row->getParent()->getContentSize(), engine::Size(539, 65));
        // Half the entry's width: 539 / 2 = 269.5.
        EXPECT_EQ(row->getPosition(), engine::Vec2(269.5f, 1));
    }
    rank->SetMyRank(0);
    EXPECT_EQ(TextOf(engine::testing::findNode("zjili_paihang"), "Text_1"), Rank::kNotRanked);
    rank->SetMyRank(7);
    EXPECT_EQ(TextOf(engine::testing::findNode("zjili_paihang"), "Text_1"), "7");
}

TEST_F(RankTest, NamesArriveLateByPositionAndAMissingSiteIdKeepsItsNameEmpty) {
    rank->UpdateList(Five());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(Row(i), "Text_1"), "");
    CUtlMap<int, std::string, unsigned short> sites(0, 0, [](const int& a, const int& b) { return a < b; });
    sites.Insert(10001, "a");
    sites.Insert(10003, "c");
    sites.Insert(10005, "e");
    // Has to come before the names, because a name is found through the site id: 10003 leads to c
    // and on to its name. 10002 has no site id, so the name offered for b goes unused, and 10005
    // has the id e but no name came for it.
    rank->UpdateSid(sites);
    rank->UpdateName(std::map<std::string, std::string>{{"a", "甲"}, {"c", "丙"}, {"b", "乙"}});
    const char* names[] = {"甲", "", "丙", "", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(Row(i), "Text_1"), names[i]) << i;
}

TEST_F(RankTest, ClosingTellsTheDelegateOnce) {
    rank->onClick(nullptr);
    rank->onClick(nullptr);  // a second press in the same pass: the popup is held to its end
    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(engine::testing::findNode("zjili_paihang"), nullptr);
    // The popup may be released in this pass, so rank must not be used after it.
    engine::testing::runPasses(1);
}

TEST_F(RankTest, ItsCloseButtonClosesIt) {
    // Presses the real button, where the test above calls the handler itself; this covers the link
    // between the two.
    ASSERT_TRUE(engine::testing::tap("zjili_paihang/Button_1"));
    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(engine::testing::findNode("zjili_paihang"), nullptr);
}

}  // namespace
