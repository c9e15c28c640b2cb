// The contest table over the shipped layouts: its readers of the 0x145003 bodies, the seats and their rows in
// order of score, the countdowns on the server's clock, the questions with their media, the penalty and the
// combo, the results, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "ContestTestKit.h"
#include "SpewCapture.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "util/IconNode.h"
#include "util/SoundNode.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Table.h"

namespace {

using namespace contesttest;
using zldbp::Table;

// Small offsets such as kServer + 60 still fit the signed 32-bit numbers of a record, whose limit
// is 2147483647.
constexpr int kServer = 1800000000;  // the server's clock runs far from the device's

// Hex digits in pairs, spaces between groups ignored.
void Bytes(CUtlBuffer& out, const std::string& hex) {
    // Stops when fewer than two characters are left, so a lone last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ') {
            // Together with the loop's += 2 this moves on by one: a space at 8 sets i to 7, and
            // the next round starts at 9. At index 0 the unsigned i wraps round and comes back to
            // 1.
            --i;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16));
        out.Put(&byte, 1);
    }
}

// The parts of a seat that the tests vary; PutRecord writes fixed numbers for its other three
// values.
struct SeatRow {
    std::string userId;
    int score;
};
// One tail entry. It also serves for seats that are no robots, whose name and icon are then not
// written.
struct Robot {
    std::string userId;
    std::string name;
    int icon;
};

// A table record on the server's clock `now`; the tail entry of a seat is the given one at its place, or its
// own id (a robot without a given entry gets an empty name and icon 0).
void PutRecord(CUtlBuffer& b, int state, int start, const std::vector<SeatRow>& seats,
               const std::vector<Robot>& tail = {}, int now = kServer) {
    // Order of the record: table value, state, server time, start time, seat count, the seats, a
    // second value, the tail. Each seat is an id and four numbers, the score second. The fixed 7,
    // 1, 2, 3 and 9 are fillers.
    b.PutInt(7);
    b.PutInt(state);
    b.PutInt(now);
    b.PutInt(start);
    b.PutInt(static_cast<int>(seats.size()));
    for (const SeatRow& s : seats) {
        b.PutUTF(s.userId);
        b.PutInt(1);
        b.PutInt(s.score);
        b.PutInt(2);
        b.PutInt(3);
    }
    b.PutInt(9);
    // The tail has exactly one entry for each seat, because the reader takes its length from the
    // seat count; given entries beyond the seats are not written.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const Robot entry = i < tail.size() ? tail[i] : Robot{seats[i].userId, "", 0};
        b.PutUTF(entry.userId);
        // Nothing in the body says whether a name and icon follow, the id alone decides. Writer
        // and reader must therefore agree on IsRobot, or everything after the entry is read at the
        // wrong place.
        if (zldbp::IsRobot(entry.userId)) {
            b.PutUTF(entry.name);
            b.PutInt(entry.icon);
        }
    }
}

// Stands in for the module as the source of the child's own data. Seat "10001" is therefore the
// child in the tests below; avatar can be changed before the first record arrives.
struct Me : Table::IMyDelegate {
    std::string GetUserId() override { return "10001"; }
    std::string GetMyName() override { return "测试同学"; }
    std::string GetAvatar() override { return avatar; }
    std::string avatar = "http://a.test/me.png";
};

// Fixture for the table tests. The helpers build server messages and hand them straight to
// OnPacketArrived, so the effect is there when they return; what the table sends or asks of its
// parent collects in parent.packets and parent.calls, and the screen is read by node path. Timers
// and moves go on only through runPasses and advance.
class TableTest : public ContestFixture {
protected:
    void SetUp() override {
        ContestFixture::SetUp();
        // A fixed root lets the look-up URLs be compared in full.
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, "http://iface.test");
        // The benchmark is static state, so it is cleared before and after a test; otherwise a
        // table could start on the clock of another one.
        TimeUtil::ClearBenchmark();
        SoundConfigUtil::InitFmodSystem();
        table = new Table(&parent, &me);
        table->OnInit();
        engine::testing::runPasses(2);
        // A borrowed pointer: the fixture neither owns nor releases the screen.
        ui = table->GetScreen();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        // One test shuts the table down itself and clears the pointer.
        if (table) table->OnShutdown();
        table = nullptr;
        TimeUtil::ClearBenchmark();
        ContestFixture::TearDown();
    }

    // Every table message has the same opcode; the sub-command tells the reader which body to
    // expect, and fill writes that body.
    void Send(unsigned sub, const std::function<void(CUtlBuffer&)>& fill) {
        PacketBase packet(zldbp::opcode::kSeatReply, sub);
        fill(packet.GetBody());
        table->OnPacketArrived(packet);
    }
    // Sends a plain record, sub-command 202. A start of 0 stands for the usual one, three seconds
    // ahead of the server's clock.
    void State(int state, const std::vector<SeatRow>& seats, const std::vector<Robot>& tail = {}, int start = 0) {
        Send(202, [&](CUtlBuffer& b) { PutRecord(b, state, start ? start : kServer + 3, seats, tail); });
    }
    // Sends the game start, sub-command 204: a record in state 1 with the end time behind it. The
    // start is fixed at kServer, so a later now means that part of the game has already gone by.
    void Start(const std::vector<SeatRow>& seats, int end = kServer + 60, int now = kServer) {
        Send(204, [&](CUtlBuffer& b) {
            PutRecord(b, 1, kServer, seats, {}, now);
            b.PutInt(end);
        });
    }
    // Sends the reply to a question request. -2 means that no index is written, which leaves -1
    // free to be sent as a real, invalid index.
    void Exam(int code, int index = -2) {
        Send(206, [&](CUtlBuffer& b) {
            b.PutInt(code);
            if (index != -2) b.PutInt(index);
        });
    }
    // 1 is a right answer and 0 a wrong one; the table ignores other numbers.
    void Verdict(int verdict) {
        Send(207, [&](CUtlBuffer& b) { b.PutInt(verdict); });
    }
    void Questions(const std::string& json) {
        Send(210, [&](CUtlBuffer& b) { b.PutUTF(json); });
    }
    static std::string SimpleList() {
        return R"({"value":[{"Question":"12 × 3 = ?","AnswerList":["36","34","38","32"]},)"
               R"({"Question":"4 × 7 = ?","AnswerList":["","28","","32"]}]})";
    }
    Strings Sent() const { return parent.packets; }
    // Null when the id has no seat, so tests that use the result directly rely on the seat being
    // there.
    engine::Node* Row(const std::string& userId) const {
        zldbp::Seat* seat = table->GetSeat(userId);
        return seat ? seat->GetNode() : nullptr;
    }
    // Returns "<missing>" for a path without a node or a node without text, so that neither is
    // taken for an empty label.
    std::string Shown(const char* path) const {
        engine::Node* node = engine::testing::findNode(path, ui);
        std::string text;
        if (!node || !engine::testing::nodeText(node, &text)) return "<missing>";
        return text;
    }
    // A missing node counts as not visible, so an expected false does not prove that the node
    // exists.
    bool Visible(const char* path) const {
        engine::Node* node = engine::testing::findNode(path, ui);
        return node && node->isVisible();
    }
    // Counts the actions on a row; 0 means that it stands still.
    static int Running(engine::Node* node) {
        return static_cast<int>(
            engine::Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node));
    }

    // Picture and sound URLs the file cache fetched.
    size_t Downloads(const std::string& part) const {
        // These calls belong to the file cache's own transport. The name look-ups go through
        // m_transport and are counted with Requests.
        size_t n = 0;
        for (const auto& call : downloads.transport->Calls()) n += call.url.find(part) != std::string::npos;
        return n;
    }

    filecachetest::InlineDownloads downloads;
    // Declared before the table, which is given its address, so it is destroyed after it.
    Me me;
    NiPointer<Table> table;
    Table::UI* ui = nullptr;
};

// ---- readers

TEST(TableRecordTest, AHandWrittenRecordWithARobotsTail) {
    // value 7, state 0, server time 1000, start 1003; "01" {1, 0, 2, 3} and "10001" {0, 5, 0, 0}; value 9;
    // the tail: "01" 小熊猫 icon 2, then "10001" alone.
    CUtlBuffer body;
    // Numbers are four bytes, low byte first: e8030000 is 0x3e8, 1000. A text has a two-byte
    // length in front that counts bytes, not characters, so the robot's three characters take
    // 0900, nine bytes in UTF-8.
    Bytes(body, 
        "07000000 00000000 e8030000 eb030000 02000000"
        "0200 3031 01000000 00000000 02000000 03000000"
        "0500 3130303031 00000000 05000000 00000000 00000000"
        "09000000"
        "0200 3031 0900 e5b08fe7868ae78cab 02000000"
        "0500 3130303031");
    zldbp::TableRecord record;
    ASSERT_TRUE(zldbp::ReadTableRecord(body, record));
    // Nothing left over proves that the entry of "10001" was read as a bare id, without a name and
    // icon.
    EXPECT_EQ(body.GetBytesRemaining(), 0);
    EXPECT_EQ(record.tableValue, 7);
    EXPECT_EQ(record.state, 0);
    EXPECT_EQ(record.serverTime, 1000);
    EXPECT_EQ(record.startTime, 1003);
    ASSERT_EQ(record.seats.size(), 2u);
    EXPECT_EQ(record.seats[0].userId, "01");
    EXPECT_EQ(record.seats[0].values[3], 3);
    // Score is the second of a seat's four values, here the 5 in {0, 5, 0, 0}.
    EXPECT_EQ(record.seats[1].Score(), 5);
    EXPECT_EQ(record.secondValue, 9);
    ASSERT_EQ(record.tail.size(), 2u);
    EXPECT_TRUE(record.tail[0].robot);
    EXPECT_EQ(record.tail[0].name, "小熊猫");
    EXPECT_EQ(record.tail[0].icon, 2);
    EXPECT_FALSE(record.tail[1].robot);
}

// Counts come from the server and are checked against the bytes that are really there. ffffffff is
// -1, ffffff7f is 2147483647. In the row with two seats the second one begins at 09000000: its
// length reads as 9 with only six bytes left, so the whole record is refused.
TEST(TableRecordTest, CountsAndTailsTheBodyCannotHoldAreRefused) {
    const std::string head = "07000000 01000000 e8030000 eb030000";
    const std::string seat10 = "0200 3130 00000000 04000000 00000000 00000000";
    struct Case {
        const char* what;
        std::string hex;
        bool read;
    };
    const Case cases[] = {
        {"the id \"10\" has no name in the tail", head + "01000000" + seat10 + "09000000 0200 3130", true},
        {"a negative count", head + "ffffffff 09000000", false},
        {"a count far beyond the body", head + "ffffff7f" + seat10 + "09000000 0200 3130", false},
        {"two seats, one in the body", head + "02000000" + seat10 + "09000000 0200 3130", false},
        {"the tail cut short", head + "01000000 0200 3031 00000000 00000000 00000000 00000000 09000000 0200 3031 0300",
         false},
        {"no second value", head + "01000000" + seat10, false},
        {"no seats at all", head + "00000000 09000000", true},
    };
    for (const Case& c : cases) {
        CUtlBuffer body;
    Bytes(body, c.hex);
        zldbp::TableRecord record;
        // A mark that no body here contains. A reader that filled the record as it went would have
        // replaced it by the time it found the body too short.
        record.tableValue = -5;
        EXPECT_EQ(zldbp::ReadTableRecord(body, record), c.read) << c.what;
        if (!c.read) {
            EXPECT_EQ(record.tableValue, -5) << c.what << ": left as it was";
        }
    }
    // The game start adds its end time, which must be there.
    CUtlBuffer start;
    // An empty record followed by the end time: 2c040000 is 0x42c, 1068.
    Bytes(start, head + "00000000 09000000 2c040000");
    zldbp::TableRecord record;
    int end = 0;
    ASSERT_TRUE(zldbp::ReadGameStart(start, record, end));
    EXPECT_EQ(end, 1068);
    CUtlBuffer noEnd;
    Bytes(noEnd, head + "00000000 09000000");
    EXPECT_FALSE(zldbp::ReadGameStart(noEnd, record, end));
}

// The index is read only behind code 0, where it must be present. Any other code stands alone and
// leaves the index at -1, so "01000000" is a full reply while "00000000" is cut short.
TEST(TableRecordTest, QuestionVerdictAndEndReplies) {
    struct ExamCase {
        const char* hex;
        bool read;
        int code;
        int index;
    };
    const ExamCase exams[] = {
        {"00000000 04000000", true, 0, 4}, {"ffffffff", true, -1, -1}, {"01000000", true, 1, -1},
        {"00000000", false, 0, -1},        {"", false, 0, -1},
    };
    for (const ExamCase& c : exams) {
        CUtlBuffer body;
    Bytes(body, c.hex);
        zldbp::ExamReply reply;
        EXPECT_EQ(zldbp::ReadReqExam(body, reply), c.read) << c.hex;
        if (c.read) {
            EXPECT_EQ(reply.code, c.code) << c.hex;
            EXPECT_EQ(reply.index, c.index) << c.hex;
        }
    }
    CUtlBuffer verdict;
    Bytes(verdict, "01000000");
    int v = 0;
    EXPECT_TRUE(zldbp::ReadVerdict(verdict, v));
    EXPECT_EQ(v, 1);

    // n = 2: "01" scored 40, "10001" 70; m = 1: "02".
    CUtlBuffer end;
    // Each result is an id and five numbers, the score second: 28000000 is 40 and 46000000 is 70.
    // Each leaver is an id and one number.
    Bytes(end, 
        "02000000 0200 3031 00000000 28000000 00000000 00000000 00000000"
        "0500 3130303031 00000000 46000000 00000000 00000000 00000000"
        "01000000 0200 3032 00000000");
    zldbp::EndGame game;
    ASSERT_TRUE(zldbp::ReadEndGame(end, game));
    ASSERT_EQ(game.results.size(), 2u);
    EXPECT_EQ(game.results[1].userId, "10001");
    EXPECT_EQ(game.results[1].score, 70);
    EXPECT_EQ(game.leavers, Strings{"02"});
    // In order: a negative count, two results announced with one present, far more leavers than
    // the body holds, and no leaver count at all.
    for (const char* bad : {"ffffffff", "02000000 0200 3031 00000000 28000000 00000000 00000000 00000000",
                            "00000000 ffffff7f 0200 3032 00000000", "00000000"}) {
        CUtlBuffer body;
    Bytes(body, bad);
        zldbp::EndGame read;
        EXPECT_FALSE(zldbp::ReadEndGame(body, read)) << bad;
    }
}

// The last element has "&nbsp" between a brace and a quote, which is no JSON. The text must
// therefore be cleaned before it is parsed, not each string afterwards.
TEST(TableRecordTest, TheQuestionListLosesEveryNbspAndItsSwfPictures) {
    std::vector<Table::exam_t> list;
    ASSERT_TRUE(zldbp::ParseExamList(
        R"({"value":[{"Question":"25&nbsp+&nbsp17 = ?","AnswerList":["42","&nbsp4&&nbspnbsp1","43","44","45"]},)"
        R"({"Question":"这是什么？ http://p.test/pic/pear.swf","AnswerList":["梨"]},)"
        R"({"Question":"no answers"},{"AnswerList":["x"]},{"Question":3,"AnswerList":["x"]},)"
        R"({&nbsp"Question":"q","AnswerList":["a",7]}]})",
        list));
    // Of the six elements one lacks its answers, one lacks its question and one has a number for a
    // question; the first two and the last remain.
    ASSERT_EQ(list.size(), 3u) << "the elements without both members are skipped";
    EXPECT_EQ(list[0].question, "25+17 = ?");
    // Traced: "&nbsp4&&nbspnbsp1" becomes "4&&nbspnbsp1", then "4&nbsp1", then "41". A single pass
    // would stop one step too early.
    EXPECT_EQ(list[0].answers[1], "41") << "also an \"&nbsp\" that forms when another is taken out";
    EXPECT_EQ(list[0].answers[3], "44") << "the first four answers";
    EXPECT_EQ(list[1].question, "这是什么？ http://p.test/pic/pear.png");
    // Places without an answer are empty texts, and the table hides the buttons that would show
    // them.
    EXPECT_EQ(list[1].answers[1], "");
    EXPECT_EQ(list[2].answers[1], "") << "an answer that is no text is empty";
    for (const char* bad : {"", "not json", "[1,2]", R"({"values":[]})", R"({"value":{}})"}) {
        // The list starts with two old entries to show that a failed parse empties it, unlike the
        // record reader, which leaves its target alone.
        list.assign(2, Table::exam_t());
        EXPECT_FALSE(zldbp::ParseExamList(bad, list)) << bad;
        EXPECT_TRUE(list.empty()) << bad;
    }
}

TEST(TableRecordTest, AvatarTextsOfTheNameReplyAndOfRobots) {
    struct Case {
        const char* reply;
        bool read;
        const char* name;
        const char* avatar;
    };
    const Case cases[] = {
        {"1|10004|陈静|x|x|x|希望小学|4|1班|http://h.test/avatar/10004.png", true, "陈静",
         "http://h.test/avatar/10004.png"},
        {"1|10004|陈静|https://h.test/a.png", true, "陈静", "https://h.test/a.png"},
        {"1|10004|陈静", true, "陈静", ""},                      // three items: the name is no picture
        {"1|10004|陈静|vevizodizidi/icon/1.png", true, "陈静", ""},  // a server's path is never a local file
        {"1|10004|陈静|/etc/passwd", true, "陈静", ""},
        {"1|10004|陈静|x|ftp://h.test/a.png", true, "陈静", ""},
        {"0|10004|陈静|http://h.test/a.png", false, "", ""},
        {"1|10004", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string userId, name, avatar;
        EXPECT_EQ(zldbp::ReadPlayerInfo(c.reply, userId, name, avatar), c.read) << c.reply;
        EXPECT_EQ(name, c.name) << c.reply;
        EXPECT_EQ(avatar, c.avatar) << c.reply;
    }
    EXPECT_EQ(zldbp::RobotIcon(5), "vevizodizidi/icon/5.png");
    for (const char* url : {"http://a.test/1.png", "https://a.test/1.png"}) EXPECT_TRUE(zldbp::IsPictureUrl(url)) << url;
    for (const char* local : {"vevizodizidi/icon/2.png", "p.png", "xhttp://a.test", ""}) {
        EXPECT_FALSE(zldbp::IsPictureUrl(local)) << local;
    }
}

TEST(TableRecordTest, AQuestionIsCutAtItsFirstUrl) {
    struct Case {
        const char* text;
        const char* caption;
        const char* url;
        bool sound;
    };
    const Case cases[] = {
        {"12 × 3 = ?", "12 × 3 = ?", "", false},
        {"数一数：图中有几个苹果？ http://p.test/pic/apples.png", "数一数：图中有几个苹果？", "http://p.test/pic/apples.png",
         false},
        {"看图|http://p.test/pic/cat.png", "看图", "http://p.test/pic/cat.png", false},
        {"http://p.test/pic/cat.png", "", "http://p.test/pic/cat.png", false},
        {"听一听 http://p.test/snd/cat.mp3", "听一听", "http://p.test/snd/cat.mp3", true},
        {"cat.mp3 的图：http://p.test/pic/cat.png", "cat.mp3 的图", "http://p.test/pic/cat.png", true},
        {"听一听：http://p.test/a http://p.test/b.mp3", "听一听", "http://p.test/a http://p.test/b.mp3", true},
    };
    for (const Case& c : cases) {
        const zldbp::QuestionMedia media = zldbp::CutQuestion(c.text);
        EXPECT_EQ(media.caption, c.caption) << c.text;
        EXPECT_EQ(media.url, c.url) << c.text;
        EXPECT_EQ(media.sound, c.sound) << c.text;
    }
}

// ---- seats

TEST_F(TableTest, SeatsTakeTheirNamesFromTheModuleTheRobotTailOrTheLookUp) {
    me.avatar = "my/own.png";  // a launch avatar may be a local file
    // The second id holds an '&', which the request must send as %26; left as it is, it would end
    // the userid value after "2". Its reply names a local path as avatar, which must come out
    // empty.
    m_transport->Always("userid=10004", httptest::RecordingTransport::Reply(
                                            200, "1|10004|陈静|x|x|x|希望小学|4|1班|http://h.test/avatar/10004.png"));
    m_transport->Always("userid=2%264", httptest::RecordingTransport::Reply(200, "1|2&4|乙|/etc/passwd"));
    // One seat for each source: "10001" from the delegate, "01" and "02" from the tail, "10004"
    // and "2&4" by look-up. "10" has none and stays without a name.
    State(0, {{"10001", 0}, {"01", 0}, {"10", 0}, {"10004", 0}, {"02", 0}, {"2&4", 0}},
          {{"10001", "", 0}, {"01", "小熊猫", 2}, {"10", "", 0}, {"10004", "", 0}, {"02", "小海豚", 5}, {"2&4", "", 0}});
    ASSERT_TRUE(RunUntilTransfersDone());
    struct Case {
        const char* userId;
        const char* name;
        const char* avatar;
    };
    const Case cases[] = {
        {"10001", "测试同学", "my/own.png"},          {"01", "小熊猫", "vevizodizidi/icon/2.png"},
        {"10", "", ""},                               {"10004", "陈静", "http://h.test/avatar/10004.png"},
        {"02", "小海豚", "vevizodizidi/icon/5.png"}, {"2&4", "乙", ""},
    };
    for (const Case& c : cases) {
        zldbp::Seat* seat = table->GetSeat(c.userId);
        ASSERT_NE(seat, nullptr) << c.userId;
        EXPECT_EQ(seat->GetName(), c.name) << c.userId;
        EXPECT_EQ(seat->GetAvatar(), c.avatar) << c.userId;
        EXPECT_EQ(TextOf(seat->GetNode(), "Text_8"), c.name) << c.userId;
        // The avatar is the child with tag 1 under the frame; a seat without an avatar gets no
        // such child.
        auto* icon = seat->GetNode()->getChildByName("Image_2")->getChildByTag(1);
        EXPECT_EQ(icon != nullptr, *c.avatar != '\0') << c.userId;
        if (icon) {
            EXPECT_EQ(icon->getPosition(), engine::Vec2(53, 53)) << c.userId;
        }
    }
    // Local pictures load at once; the URLs through the file cache.
    EXPECT_FALSE(Row("01")->getChildByName("Image_2")->getChildByTag(1)->getChildren().empty());
    const auto asked = Requests("FindUserInfoByID");
    ASSERT_EQ(asked.size(), 2u) << "neither the child, the robots nor \"10\" are looked up";
    EXPECT_EQ(asked[0].url, "http://iface.test/GameGroupInterface/FindUserInfoByID.ashx?userid=10004");
    EXPECT_EQ(asked[1].url, "http://iface.test/GameGroupInterface/FindUserInfoByID.ashx?userid=2%264");
    EXPECT_EQ(Downloads("h.test/avatar/10004.png"), 1u);
}

TEST_F(TableTest, ARobotsNameGoesOnlyToTheSeatOfItsId) {
    // The tail lists the robots the other way round: each still gets its own name.
    State(0, {{"01", 0}, {"02", 0}, {"10001", 0}}, {{"02", "小海豚", 5}, {"01", "小熊猫", 2}, {"10001", "", 0}});
    // Tail entries are matched by id. Matched by position, "01" and "02" would have swapped names
    // here.
    EXPECT_EQ(table->GetSeat("01")->GetName(), "小熊猫");
    EXPECT_EQ(table->GetSeat("02")->GetName(), "小海豚");
    testsupport::SpewCapture log;
    // A tail naming a robot that is not at the table renames nobody.
    State(0, {{"01", 0}, {"02", 0}}, {{"03", "小狐狸", 1}, {"02", "新名字", 6}});
    // The unknown "03" costs one warning and the rest of the tail is still used: "02" gets its new
    // name, while "01", which the tail leaves out, keeps the old one.
    EXPECT_EQ(log.Texts(SPEW_WARNING), Strings{"contest: a robot 03 that is not at the table\n"});
    EXPECT_EQ(table->GetSeat("01")->GetName(), "小熊猫");
    EXPECT_EQ(table->GetSeat("02")->GetName(), "新名字");
    EXPECT_EQ(table->GetSeat("03"), nullptr);
}

TEST_F(TableTest, RowsFollowTheScoresWhilePlaying) {
    State(0, {{"A", 0}, {"B", 0}, {"C", 0}});
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(Running(Row(id)), 0) << "no row moves in state 0";
    // A row stands at y = 431 - 120 * order, so the third one is at 191. In state 0 rows are put
    // in place at once, without a move.
    EXPECT_EQ(Row("C")->getPosition(), engine::Vec2(118, 191));
    State(1, {{"A", 10}, {"B", 30}, {"C", 20}});
    struct Place {
        const char* id;
        int order;
        float y;
    };
    // The move is sampled on its way and again at 0.55 s, when it is over and the positions can be
    // compared exactly.
    engine::testing::advance(0.25);
    EXPECT_GT(Row("B")->getPositionY(), 191.0f);
    EXPECT_LT(Row("B")->getPositionY(), 431.0f) << "half way after 0.25 s";
    engine::testing::advance(0.3);
    for (const Place& p : {Place{"B", 0, 431}, Place{"C", 1, 311}, Place{"A", 2, 191}}) {
        EXPECT_EQ(table->GetSeat(p.id)->GetOrder(), p.order) << p.id;
        EXPECT_EQ(Row(p.id)->getPosition(), engine::Vec2(118, p.y)) << p.id;
        // The tag follows the order too, so it has to be renewed whenever the rows change places.
        EXPECT_EQ(Row(p.id)->getTag(), p.order) << p.id;
        EXPECT_EQ(TextOf(Row(p.id), "Text_2"), std::to_string(p.id[0] == 'A' ? 10 : p.id[0] == 'B' ? 30 : 20));
    }
    State(1, {{"A", 10}, {"B", 30}, {"C", 20}});
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(Running(Row(id)), 0) << id << ": the same scores move nothing";
    // A tie keeps the order the seats had: C and A both at 30 stay C before A.
    State(1, {{"A", 30}, {"B", 20}, {"C", 30}});
    engine::testing::advance(0.6);
    // The order before this record was B, C, A. B drops to 20 and goes last; C and A are equal and
    // keep their places to each other, though the record lists A first.
    EXPECT_EQ(table->GetSeat("C")->GetOrder(), 0);
    EXPECT_EQ(table->GetSeat("A")->GetOrder(), 1);
    EXPECT_EQ(table->GetSeat("B")->GetOrder(), 2);
}

// A seat is marked when a record in state 1 no longer lists it. In state 0 a missing seat is left
// unmarked.
TEST_F(TableTest, OnlyAPlayingTableMarksTheSeatsThatLeft) {
    State(0, {{"10001", 0}, {"01", 0}, {"02", 0}});
    State(0, {{"10001", 0}, {"01", 0}});
    // The seat and its row stay in the table although the record has dropped them; the check
    // relies on that.
    EXPECT_FALSE(Row("02")->getChildByName("Image_8")->isVisible()) << "waiting: nobody has escaped";
    State(1, {{"10001", 20}, {"01", 10}, {"02", 0}});
    EXPECT_FALSE(Row("02")->getChildByName("Image_8")->isVisible());
    EXPECT_EQ(Shown("Text_1"), "20") << "the child's own score";
    State(1, {{"10001", 20}, {"01", 10}});
    EXPECT_TRUE(Row("02")->getChildByName("Image_8")->isVisible());
    EXPECT_FALSE(Row("01")->getChildByName("Image_8")->isVisible());
}

TEST_F(TableTest, AMalformedRecordChangesNothingWithOneWarning) {
    State(0, {{"10001", 0}, {"01", 0}}, {{"10001", "", 0}, {"01", "小熊猫", 2}});
    testsupport::SpewCapture log;
    // The body announces 1000 seats and ends within the first.
    Send(202, [](CUtlBuffer& b) {
        b.PutInt(7);
        b.PutInt(1);
        b.PutInt(kServer);
        b.PutInt(kServer);
        b.PutInt(1000);  // seats the body does not hold
        b.PutUTF("03");
    });
    // The record itself is complete, only the end time behind it is missing. Even so nothing of it
    // may be used: no seat "03", no state 1, no question asked.
    Send(204, [](CUtlBuffer& b) { PutRecord(b, 1, kServer, {{"03", 50}}); });  // no end time
    EXPECT_EQ(table->GetSeats().size(), 2u);
    EXPECT_EQ(table->GetState(), 0);
    EXPECT_EQ(Sent(), Strings{}) << "no question asked";
    const Strings warnings = log.Texts(SPEW_WARNING);
    EXPECT_EQ(warnings, (Strings{"contest table: malformed message 0x145003 sub-command 202 dropped\n",
                                 "contest table: malformed message 0x145003 sub-command 204 dropped\n"}));
}

// ---- clock

TEST_F(TableTest, CountdownsFollowTheServersClock) {
    // This record gives the table its server time. From then on the countdown is the start time
    // minus that time and the seconds run since.
    State(0, {{"10001", 0}}, {}, kServer + 3);
    EXPECT_TRUE(table->IsUpdating());
    EXPECT_FALSE(Visible("Text_5")) << "the pre-waiting tip goes";
    engine::testing::advance(0.15);
    EXPECT_TRUE(Visible("FileNode_2"));
    EXPECT_EQ(Shown("FileNode_2/Text_2"), "3");
    // 2.15 seconds have gone by, two of them whole, so 3 - 2 leaves 1.
    engine::testing::advance(2.0);
    EXPECT_EQ(Shown("FileNode_2/Text_2"), "1");
    engine::testing::advance(2.0);
    EXPECT_FALSE(Visible("FileNode_2")) << "hidden once the start is past";

    // The message brings a new server time, kServer + 4, and the end is measured from that: 60 - 4
    // = 56.
    Start({{"10001", 0}}, kServer + 60, kServer + 4);
    EXPECT_EQ(table->GetState(), 1);
    EXPECT_EQ(Sent(), Strings{"305003/206"}) << "the first question at once";
    engine::testing::advance(0.15);
    EXPECT_EQ(Shown("Image_5/Text_3"), "56") << "60 s from the server's start, 4 s of which went by";
    // More than the remaining 56 seconds pass, so the difference is negative by now; the label
    // must stop at 0.
    engine::testing::advance(60.0);
    EXPECT_EQ(Shown("Image_5/Text_3"), "0") << "below 0 nothing changes";
}

TEST_F(TableTest, AFirstRecordAlreadyPlayingStartsTheCountdown) {
    // Joined late: no waiting record ever came.
    Start({{"10001", 0}}, kServer + 30);
    // Updating has to begin with any first record, not only with one in state 0.
    EXPECT_TRUE(table->IsUpdating());
    engine::testing::advance(0.15);
    EXPECT_EQ(Shown("Image_5/Text_3"), "30");
    EXPECT_FALSE(Visible("FileNode_2"));
    EXPECT_FALSE(Visible("Text_5"));
}

// ---- questions

TEST_F(TableTest, TheGameStartResetsTheStreakAndCombosComeFromTheFifthRightAnswer) {
    Questions(SimpleList());
    Start({{"10001", 0}});
    engine::testing::SoundRecorder sounds;
    struct Step {
        int verdict;
        int streak;
        const char* combo;  // nullptr: no combo display
    };
    // A combo shows from the fifth right answer in a row, and a wrong one sets the streak to 0.
    // The last row sends 7, neither right nor wrong: the streak stays 5, no combo shows and no
    // question is asked.
    const Step steps[] = {{1, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr}, {1, 4, nullptr}, {1, 5, "5"},
                          {1, 6, "6"},     {0, 0, nullptr}, {1, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr},
                          {1, 4, nullptr}, {1, 5, "5"},     {7, 5, nullptr}};
    // Starts at 1 because the game start has already asked for the first question.
    int asked = 1;
    for (const Step& s : steps) {
        const std::string where = "step to streak " + std::to_string(s.streak);
        // The combo of the step before may still be showing, so it is put away before each
        // verdict.
        ui->ShowRightAnim(false);
        Verdict(s.verdict);
        EXPECT_EQ(table->GetStreak(), s.streak) << where;
        EXPECT_EQ(Visible("FileNode_1"), s.combo != nullptr) << where;
        if (s.combo) {
            EXPECT_EQ(Shown("FileNode_1/Text_1"), s.combo) << where;
        }
        if (s.verdict == 1) ++asked;
        EXPECT_EQ(Sent().size(), static_cast<std::size_t>(asked)) << where << ": a right answer asks at once";
        if (s.verdict == 0) {
            // Just past the three seconds, so the request that the penalty held back is counted
            // before the next step.
            engine::testing::advance(3.1);  // the penalty ends and asks
            ++asked;
        }
    }
    engine::testing::advance(1.1);
    EXPECT_FALSE(Visible("FileNode_1")) << "a combo shows for a second";
    int right = 0;
    for (const std::string& s : sounds.records()) right += s.find("vevizodizidi/sound/zldbp_right.mp3") != std::string::npos;
    // Six right answers before the wrong one and five after it; neither the 0 nor the 7 plays this
    // sound.
    EXPECT_EQ(right, 11);
    // A new game starts the streak again.
    Start({{"10001", 0}});
    EXPECT_EQ(table->GetStreak(), 0);
}

TEST_F(TableTest, AWrongAnswerCostsThreeSecondsOnTheScreensClock) {
    Questions(SimpleList());
    Start({{"10001", 0}});
    Exam(0, 0);
    // Drops the request made by the game start, so that Sent shows only what the penalty leads to.
    parent.packets.clear();
    engine::testing::SoundRecorder sounds;
    Verdict(0);
    ASSERT_TRUE(Visible("FileNode_3"));
    EXPECT_EQ(Shown("FileNode_3/Text_5"), "3");
    auto* bar = engine::testing::find<engine::ui::LoadingBar>("FileNode_3/LoadingBar_1", ui);
    ASSERT_NE(bar, nullptr);
    Strings labels{Shown("FileNode_3/Text_5")};
    // The limit of 100 seconds ends the loop if the penalty never does; the checks after it then
    // fail instead of the test hanging.
    while (engine::Clock::get().now() < 100 && Visible("FileNode_3")) {
        // One pass at a time, so that no label between 3 and 1 can be skipped.
        engine::testing::runPasses(1);
        if (labels.back() != Shown("FileNode_3/Text_5") && Visible("FileNode_3")) {
            labels.push_back(Shown("FileNode_3/Text_5"));
        }
        if (Sent().empty()) {
            EXPECT_LT(bar->getPercent(), 100.01f);
        }
    }
    EXPECT_EQ(labels, (Strings{"3", "2", "1"}));
    EXPECT_GT(bar->getPercent(), 95.0f) << "near full at the end";
    EXPECT_EQ(Sent(), Strings{"305003/206"}) << "the next question once the three seconds are over";
    ASSERT_FALSE(sounds.records().empty());
    EXPECT_NE(sounds.records()[0].find("zldbp_error.mp3"), std::string::npos);
}

// The request is bracketed: nothing at 2.9 seconds, exactly one by 3.1.
TEST_F(TableTest, TheNextQuestionWaitsTheWholePenalty) {
    Questions(SimpleList());
    Start({{"10001", 0}});
    parent.packets.clear();
    Verdict(0);
    engine::testing::advance(2.9);
    EXPECT_TRUE(Sent().empty());
    engine::testing::advance(0.2);
    EXPECT_EQ(Sent(), Strings{"305003/206"});
}

// Three kinds of question in turn on the same screen, so each must also clear away what the one
// before it showed. The first has two empty answers, the last only two in its list.
TEST_F(TableTest, AQuestionShowsItsTextPictureOrSoundAndItsAnswersAtRandom) {
    Questions(R"({"value":[{"Question":"4 × 7 = ?","AnswerList":["","28","","32"]},)"
              R"({"Question":"数一数：图中有几个苹果？ http://p.test/pic/apples.png","AnswerList":["5个","6个","7个","8个"]},)"
              R"({"Question":"听一听|http://p.test/snd/cat.mp3","AnswerList":["小猫","小狗"]}]})");
    ASSERT_EQ(table->GetQuestions().size(), 3u);
    Start({{"10001", 0}});
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Vesk::SeedRandomEngines(seed);
        // Whatever the draw, the two real answers fill the first two buttons and the empty ones
        // are dropped. Only the order changes with the seed, so the texts are sorted before the
        // comparison.
        Exam(0, 0);
        EXPECT_TRUE(Visible("Text_4"));
        EXPECT_EQ(Shown("Text_4"), "4 × 7 = ?");
        // The label counts from 1: index 0 of three questions is "1/3".
        EXPECT_EQ(Shown("Image_4/Text_2"), "1/3");
        Strings shown{Shown("Button_1/Text"), Shown("Button_2/Text")};
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (Strings{"28", "32"})) << seed;
        EXPECT_FALSE(Visible("Button_3"));
        EXPECT_FALSE(Visible("Button_4"));
        EXPECT_TRUE(engine::testing::find<engine::ui::Button>("Button_1", ui)->isEnabled());
    }
    Vesk::SeedRandomEngines(7);
    // The comma runs the question first and then reads the button it filled.
    const std::string first = (Exam(0, 0), Shown("Button_1/Text"));
    Vesk::SeedRandomEngines(7);
    Exam(0, 0);
    EXPECT_EQ(Shown("Button_1/Text"), first) << "the same seed, the same draw";

    // With media the text moves from Text_4 to the caption in Node_1, and the picture is the child
    // with tag 1 there.
    Exam(0, 1);
    EXPECT_FALSE(Visible("Text_4"));
    EXPECT_EQ(Shown("Node_1/Text_6"), "数一数：图中有几个苹果？");
    EXPECT_NE(dynamic_cast<IconNode*>(engine::testing::findNode("Node_1", ui)->getChildByTag(1)), nullptr);
    EXPECT_FALSE(Visible("Button_12"));
    for (const char* b : {"Button_1", "Button_2", "Button_3", "Button_4"}) EXPECT_TRUE(Visible(b)) << b;
    ASSERT_TRUE(RunUntilTransfersDone());
    EXPECT_EQ(Downloads("p.test/pic/apples.png"), 1u);

    Exam(0, 2);
    EXPECT_EQ(engine::testing::findNode("Node_1", ui)->getChildByTag(1), nullptr) << "the picture goes";
    EXPECT_EQ(Shown("Node_1/Text_6"), "");
    EXPECT_TRUE(Visible("Button_12"));
    EXPECT_EQ(Shown("Button_12/Text_6_0"), "听一听");
    EXPECT_NE(dynamic_cast<SoundNode*>(engine::testing::findNode("Button_12", ui)->getChildByTag(1)), nullptr);
    EXPECT_EQ(Shown("Image_4/Text_2"), "3/3");

    // An index outside the list changes nothing.
    for (int index : {3, -1, 1000}) {
        // 3 is the first index behind the list of three. For a bad index the last question has to
        // stay on the screen untouched.
        Exam(0, index);
        EXPECT_EQ(Shown("Image_4/Text_2"), "3/3") << index;
        EXPECT_TRUE(Visible("Button_12")) << index;
    }
}

// The reply carries the answer's text and not the button's number, because the buttons are filled
// in random order.
TEST_F(TableTest, TappingAnAnswerSendsItsTextAndLocksTheButtons) {
    Questions(SimpleList());
    Start({{"10001", 0}});
    engine::testing::runPasses(1);
    Exam(0, 0);
    parent.packets.clear();
    const std::string text = Shown("Button_3/Text");
    ASSERT_TRUE(engine::testing::tap("text:" + text));
    // The expected body is made by the same writer. PacketText gives "0/0 " in front of it for a
    // packet without opcode and sub-command, and substr(4) takes that off.
    EXPECT_EQ(Sent(), Strings{"305003/207 " + [&] {
                                  PacketBase p(0, 0);
                                  p.GetBody().PutUTF(text);
                                  return PacketText(p).substr(4);
                              }()});
    for (const char* b : {"Button_1", "Button_2", "Button_3", "Button_4"}) {
        EXPECT_FALSE(engine::testing::find<engine::ui::Button>(b, ui)->isEnabled()) << b;
    }
    // The tap still finds its button and reports true; the lock shows only in that nothing more is
    // sent.
    ASSERT_TRUE(engine::testing::tap("text:" + Shown("Button_1/Text")));
    EXPECT_EQ(Sent().size(), 1u) << "locked until the next question";
}

// Both codes other than 0 lead to the same dialog, and its button leaves the table as the exit
// does: first message 203, then the way back to EnterWorld.
TEST_F(TableTest, NoQuestionsShowTheDialogWhoseButtonLeaves) {
    for (int code : {-1, 1}) {
        host::EngineJavaHelper::Clear();
        parent.calls.clear();
        parent.packets.clear();
        Exam(code);
        EXPECT_EQ(Messages(), Strings{Table::kNoQuestionsText}) << code;
        Click(0);
        EXPECT_EQ(parent.packets, Strings{"305003/203"}) << code;
        EXPECT_EQ(parent.calls, Strings{"ChangeState EnterWorld 0 0"}) << code;
    }
}

// ---- results and ways out

TEST_F(TableTest, TheResultsListTheKnownSeatsWithTheLeaversLast) {
    State(0, {{"10001", 0}, {"01", 0}, {"02", 0}, {"10004", 0}},
          {{"10001", "", 0}, {"01", "小熊猫", 2}, {"02", "小海豚", 5}, {"10004", "", 0}});
    // Four results, each an id and five numbers with the score second, then one leaver. "99" never
    // had a seat.
    Send(208, [](CUtlBuffer& b) {
        b.PutInt(4);
        for (const auto& r : std::vector<std::pair<const char*, int>>{{"10001", 50}, {"99", 40}, {"01", 30}, {"10004", 10}}) {
            b.PutUTF(r.first);
            b.PutInt(0);
            b.PutInt(r.second);
            b.PutInt(0);
            b.PutInt(0);
            b.PutInt(0);
        }
        b.PutInt(1);
        b.PutUTF("02");
        b.PutInt(0);
    });
    auto* list = engine::testing::find<engine::ui::ListView>("ListView_1", ui);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getGravity(), engine::ui::ListView::Gravity::TOP);
    // Three known results and the leaver "02", who has no result of his own and is listed with
    // score 0.
    ASSERT_EQ(list->getItems().size(), 4u) << "the unknown \"99\" is left out";
    struct Row {
        const char* name;
        const char* score;
        bool mark;
        const char* place;
        bool stripe;
    };
    // Places count the rows shown, not the results sent: "01" is third in the message but gets "2"
    // since "99" is left out. The first row has the mark instead of a number, and every second row
    // the stripe. "10004" has no name, as no reply to its look-up is set up here.
    const Row rows[] = {{"测试同学", "50", true, "", false},
                        {"小熊猫", "30", false, "2", true},
                        {"", "10", false, "3", false},
                        {"小海豚", "0", false, "4", true}};
    for (std::size_t i = 0; i < 4; ++i) {
        engine::ui::Widget* item = list->getItem(static_cast<ssize_t>(i));
        EXPECT_EQ(item->getContentSize(), engine::Size(559, 91));
        engine::Node* row = item->getChildren().at(0);
        EXPECT_EQ(row->getPosition(), engine::Vec2(279, 45));
        EXPECT_EQ(TextOf(row, "Text_3"), rows[i].name) << i;
        EXPECT_EQ(TextOf(row, "Text_3_0"), rows[i].score) << i;
        EXPECT_EQ(row->getChildByName("Image_12")->isVisible(), rows[i].mark) << i;
        EXPECT_EQ(TextOf(row, "Text_2"), rows[i].place) << i;
        EXPECT_EQ(row->getChildByName("Image_8")->isVisible(), rows[i].stripe) << i;
    }
    // The robot's icon is the table's own local picture; the child's a URL.
    engine::Node* robotPicture = list->getItem(1)->getChildren().at(0)->getChildByName("Node_1")->getChildByTag(1);
    ASSERT_NE(robotPicture, nullptr);
    EXPECT_FALSE(robotPicture->getChildren().empty());
    engine::Node* myPicture = list->getItem(0)->getChildren().at(0)->getChildByName("Node_1")->getChildByTag(1);
    ASSERT_NE(myPicture, nullptr);
    EXPECT_TRUE(myPicture->getChildren().empty()) << "a URL waits for the file cache";

    parent.packets.clear();
    ASSERT_TRUE(engine::testing::tap("zhili_jiesuan/Button_1"));
    EXPECT_EQ(parent.packets, Strings{"305003/203"});
    EXPECT_EQ(parent.calls, Strings{"ChangeState EnterWorld 0 0"});
    // The button can still be pressed, but leaving twice would send 203 again and change the state
    // a second time.
    ASSERT_TRUE(engine::testing::tap("zhili_jiesuan/Button_1"));
    EXPECT_EQ(parent.packets.size(), 1u) << "once";
}

// The first button leaves and the second stays. After the second the exit button must work again,
// so the dialog is opened once more.
TEST_F(TableTest, TheExitButtonAsksFirst) {
    ASSERT_TRUE(engine::testing::tap("Button_11"));
    ASSERT_EQ(host::EngineJavaHelper::Shown().size(), 1u);
    const auto dialog = host::EngineJavaHelper::Shown()[0];
    EXPECT_EQ(dialog.title, "");
    EXPECT_EQ(dialog.message, Table::kExitText);
    EXPECT_EQ(dialog.first, "确定");
    EXPECT_EQ(dialog.second, "取消");
    Click(1);
    EXPECT_TRUE(parent.packets.empty()) << "取消 stays";
    EXPECT_TRUE(parent.calls.empty());
    ASSERT_TRUE(engine::testing::tap("Button_11"));
    Click(0);
    EXPECT_EQ(parent.packets, Strings{"305003/203"});
    EXPECT_EQ(parent.calls, Strings{"ChangeState EnterWorld 0 0"});
}

// Three things are pending at the shutdown: the dialog, the three-second penalty and the look-up
// of "10004". Each comes in later and must find no table to act on.
TEST_F(TableTest, ATableShutDownWithItsDialogOpenHearsNoButtonAndNoTimer) {
    Questions(SimpleList());
    Start({{"10001", 0}, {"10004", 0}});
    Verdict(0);  // the penalty runs
    ASSERT_TRUE(engine::testing::tap("Button_11"));
    table->OnShutdown();
    table = nullptr;
    engine::testing::runPasses(2);  // the table is gone
    parent.packets.clear();
    parent.calls.clear();
    Click(0);
    // Longer than the penalty, so a timer that outlived the table would send its question request
    // here.
    engine::testing::advance(4.0);
    ASSERT_TRUE(RunUntilTransfersDone());
    EXPECT_TRUE(parent.packets.empty());
    EXPECT_TRUE(parent.calls.empty());
    // The screen is still there after the table, so its button handlers are called directly; they
    // must not reach back to the table that is gone.
    ui->OnOptionClick(engine::testing::findNode("Button_1", ui));
    ui->OnExitClick(nullptr);
    EXPECT_TRUE(parent.packets.empty());
}

}  // namespace
