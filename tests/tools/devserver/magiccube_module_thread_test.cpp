// The magic-cube quiz service over loopback with a raw client, read with the app's own scene-command
// readers: the countdown on entering, three questions judged by where the child walked (right, no answer,
// wrong), the likes, the results with the residents and the child's bonus, the avatar changes, the next
// countdown; a grade room's exam list first; leaving the room ends the game; the absence notice recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "MagicCubeModule.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "StageModule.h"
#include "magiccube/MagicCubeStage.h"

namespace devserver {
namespace {

using testkit::Ints;
using testkit::TestClient;

// Copies each float's four bytes as they lie in memory, so they go out in the host's own byte
// order. memcpy does this without breaking the aliasing rules.
std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        out.append(bytes, 4);
    }
    return out;
}

// Puts a frame's body into a buffer with a read position, so successive reads take successive
// fields. The bytes are copied, so the frame may be a temporary, as in Body(Command(...)).
struct Body {
    explicit Body(const Frame& frame) {
        if (!frame.body.empty()) buffer.Put(frame.body.data(), static_cast<int>(frame.body.size()));
    }
    CUtlBuffer buffer;
};

// Holds a running server and one client logged in as player 10001. Server text reaches records_
// from another thread, so both the hook and Recorded take mutex_.
class MagicCubeModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is set before Start, so it is in place before any connection can cause a
        // record.
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        server_.Find<MagicCubeModule>()->SetTimes(1, 1, 20);
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        // The id goes to the next connection, so this must come before the client is made.
        server_.Find<PlayerDataModule>()->BindNextConnection(10001);
        client_ = std::make_unique<TestClient>(server_.SocketPort());
        // The token comes ahead of the frames and has to be read off first.
        ASSERT_FALSE(client_->ReadToken().empty());
    }
    // The socket thread records into this fixture: it stops before the fixture's members go.
    void TearDown() override { server_.Stop(); }
    // The next frame that is no walk of another player; it must be a scene command of that sub-command.
    Frame Command(std::uint32_t sub) {
        Frame frame;
        // Takes one frame and checks it, so calls must follow the order in which the server sends;
        // a command left unread would fail the next call.
        EXPECT_TRUE(client_->Read(frame)) << sub;
        EXPECT_EQ(frame.opcode, magiccube::kSceneCmd);
        EXPECT_EQ(frame.subCommand, sub);
        return frame;
    }
    // Goes through the entry requests one at a time, reading the answer to each before sending the
    // next. Afterwards the stream stands just before the room's first scene command, so Command
    // can follow directly.
    void EnterRoom(int scene) {
        // The dungeon handshake puts the session there.
        client_->Send(0x126501, 1, Ints({scene}));
        Frame frame;
        ASSERT_TRUE(client_->Read(frame));
        ASSERT_EQ(frame.opcode, 0x146501u);
        client_->Send(0x126502, 0);
        ASSERT_TRUE(client_->Read(frame));
        ASSERT_EQ(frame.opcode, 0x146502u);
        client_->Send(0x125A01, 0);
        ASSERT_TRUE(client_->Read(frame));
        ASSERT_EQ(frame.subCommand, static_cast<std::uint32_t>(scene));
        client_->Send(0x125A02, 0);
        ASSERT_TRUE(client_->Read(frame));
        ASSERT_EQ(frame.opcode, 0x145A02u);
        // 0x125A02 is answered by two frames; if the second stayed unread it would be taken for
        // the first scene command.
        ASSERT_TRUE(client_->Read(frame));
        ASSERT_EQ(frame.opcode, 0x145A8Du);
        EXPECT_EQ(frame.subCommand, 2u) << "the room's two residents";
    }
    // A question, read as the stage reads it.
    magiccube::Question Ask(int index) {
        Body body(Command(magiccube::kCmdQuestion));
        magiccube::Question question;
        EXPECT_TRUE(magiccube::ReadQuestion(body.buffer, &question));
        EXPECT_EQ(question.index, index);
        EXPECT_EQ(question.total, 3);
        // Nothing may be left over, so a field that the server writes and the reader does not know
        // would fail here.
        EXPECT_EQ(body.buffer.GetBytesRemaining(), 0);
        return question;
    }
    // The last two floats are the place the child walks to, and the answer is judged by it. The
    // first two stay the same in every call.
    void Walk(float x, float y) { client_->Send(0x125A04, 0, Floats({568, 520, x, y})); }
    int Liked() {
        Body body(Command(magiccube::kCmdZan));
        return body.buffer.GetInt();
    }
    // Looks once and does not wait, so a test first reads a frame that shows the server has come
    // past the recorded step.
    bool Recorded(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& r : records_) {
            if (r == text) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so records_ and mutex_ would go before server_;
    // without the Stop in TearDown the hook could still use them.
    Server server_;
    std::unique_ptr<TestClient> client_;
    std::mutex mutex_;
    std::vector<std::string> records_;
};

TEST_F(MagicCubeModuleTest, AGameInTheQuizRoomJudgedByWhereTheChildWalked) {
    EnterRoom(100013);
    const int before = static_cast<int>(std::time(nullptr));
    Body countdown(Command(magiccube::kCmdCountdown));
    // The start time comes first in the body and the time it is counted from second, so the two
    // reads must keep this order.
    const int start = countdown.buffer.GetInt();
    const int benchmark = countdown.buffer.GetInt();
    EXPECT_GE(benchmark, before);
    EXPECT_EQ(start, benchmark + 1);

    magiccube::Question first = Ask(1);
    // Three texts precede the answers, so seven texts mean four answers, and answer 3, the right
    // one, is texts[5].
    ASSERT_EQ(first.texts.Count(), 7);
    EXPECT_EQ(first.texts[2], "3 + 4 = ?");
    EXPECT_EQ(first.texts[5], "7");
    EXPECT_EQ(first.serial, 1);
    EXPECT_GE(first.endTime, benchmark + 1);
    // Into answer 3's area (120,420 to 420,620).
    Walk(250, 500);
    EXPECT_EQ(Liked(), 3);
    EXPECT_TRUE(Recorded("magic-cube: question 1 by 10001: right"));

    magiccube::Question second = Ask(2);
    EXPECT_EQ(second.texts.Count(), 6) << "three answers";
    EXPECT_EQ(second.serial, 2);
    // No walk is sent for this question: the child still stands at 250, 500 from the first one,
    // and that is judged as no answer.
    EXPECT_EQ(Liked(), 1);
    EXPECT_TRUE(Recorded("magic-cube: question 2 by 10001: no answer")) << "the child stayed where it was";

    Ask(3);
    Walk(600, 200);  // answer 2's area; the right one is 3
    // The right answer brought three likes as well, so the likes only tell an answer from none;
    // the record tells right from wrong.
    EXPECT_EQ(Liked(), 3);
    EXPECT_TRUE(Recorded("magic-cube: question 3 by 10001: wrong"));

    Body results(Command(magiccube::kCmdResult));
    CUtlVector<MagicCubeResultUI::result_t> lines;
    ASSERT_TRUE(magiccube::ReadResults(results.buffer, &lines));
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0].userId, 10001);
    // One right answer out of three questions gives the 30.
    EXPECT_EQ(lines[0].score, 30);
    EXPECT_EQ(lines[0].bonus, 10);
    EXPECT_EQ(lines[1].userId, 10008);
    EXPECT_EQ(lines[2].userId, 10009);
    EXPECT_EQ(lines[1].bonus + lines[2].bonus, 0);

    Body avatars(Command(magiccube::kCmdAvatars));
    std::vector<magiccube::AvatarChange> changes;
    ASSERT_TRUE(magiccube::ReadAvatarChanges(avatars.buffer, &changes));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].userId, 10008) << "a player in the room";
    EXPECT_EQ(changes[1].userId, 10019) << "and one who is not";
    Command(magiccube::kCmdCountdown);

    // Leaving: to the hub, and no more of the game.
    client_->Send(0x125A03, 0, Ints({2, 100013}));
    Frame change;
    ASSERT_TRUE(client_->Read(change));
    EXPECT_EQ(change.opcode, 0x145A0Cu);
    EXPECT_EQ(change.subCommand, 100006u);
    client_->Send(0x125A01, 0);
    Frame query;
    ASSERT_TRUE(client_->Read(query));
    // The frame after the scene change must be the answer to 0x125A01; a command from the old game
    // would stand in its place.
    EXPECT_EQ(query.opcode, 0x145A01u) << "no question after the countdown";
    EXPECT_EQ(query.subCommand, 100006u);
}

TEST_F(MagicCubeModuleTest, AGradeRoomSendsItsExamListFirstAndTheNoticeIsRecorded) {
    EnterRoom(100007);
    Body list(Command(magiccube::kCmdExamList));
    CUtlVector<MagicCubeGradeStage::exam_info_t> exams;
    ASSERT_TRUE(magiccube::ReadExamList(list.buffer, &exams));
    ASSERT_EQ(exams.Count(), 2);
    EXPECT_EQ(exams[0].examId, 501);
    EXPECT_EQ(exams[1].answers.Count(), 3);
    Command(magiccube::kCmdCountdown);
    // The test reads no reply to the notice, so 0x125A01 is sent behind it as a marker: once that
    // is answered, the notice has been handled and its record can be looked up.
    client_->Send(0x50005, 0);
    ASSERT_TRUE(client_->Send(0x125A01, 0));
    Frame frame;
    // The countdown goes on meanwhile, so scene commands may arrive before the marker's answer and
    // are skipped.
    do {
        ASSERT_TRUE(client_->Read(frame));
    } while (frame.opcode != 0x145A01u);
    EXPECT_TRUE(Recorded("magic-cube foreground notice from 10001"));
}

TEST_F(MagicCubeModuleTest, TheAnimatedRoomGivesGoldWalksItsResidentsAndWaitsTwentySecondsForTheNextGame) {
    EnterRoom(100015);
    Command(magiccube::kCmdCountdown);
    // Scene commands in order, the residents' walks counted apart.
    int walks = 0;
    // Does the work of Command but steps over 0x145A04 frames and counts them, since they can
    // arrive between any two scene commands.
    auto next = [&](std::uint32_t sub) {
        Frame frame;
        do {
            EXPECT_TRUE(client_->Read(frame)) << sub;
            if (frame.opcode == 0x145A04u) ++walks;
        } while (frame.opcode == 0x145A04u);
        EXPECT_EQ(frame.opcode, magiccube::kSceneCmd);
        EXPECT_EQ(frame.subCommand, sub);
        return frame;
    };
    Body first(next(magiccube::kCmdQuestion));
    magiccube::Question question;
    ASSERT_TRUE(magiccube::ReadQuestion(first.buffer, &question));
    // Ask cannot be used in this room, as it demands a total of three.
    EXPECT_EQ(question.total, 2) << "the room's own number of questions";
    // Into answer 3's area (80,380 to 380,580).
    Walk(230, 480);
    next(magiccube::kCmdZan);
    // A braced list is evaluated from left to right, so the two frames are read in the order they
    // were sent.
    const int gold[] = {Body(next(magiccube::kCmdGold)).buffer.GetInt(), Body(next(magiccube::kCmdGold)).buffer.GetInt()};
    EXPECT_EQ(gold[0], 0) << "after the first question";
    EXPECT_EQ(gold[1], 30) << "for the right answer";
    EXPECT_EQ(walks, 2) << "each resident walks to an answer";

    next(magiccube::kCmdQuestion);
    next(magiccube::kCmdZan);  // no answer: no gold
    // No gold command may come before the results; one for the unanswered question would fail this
    // check on the sub-command.
    next(magiccube::kCmdResult);
    next(magiccube::kCmdAvatars);
    Body countdown(next(magiccube::kCmdCountdown));
    const int start = countdown.buffer.GetInt();
    // The start is read in a statement of its own, because the order of two reads within one
    // subtraction would be left open.
    EXPECT_EQ(start - countdown.buffer.GetInt(), 20);
    // Two residents walk once for each of the two questions.
    EXPECT_EQ(walks, 4);
    EXPECT_TRUE(Recorded("magic-cube: gold 30 to 10001"));
}

TEST(MagicCubeAreaTest, EdgesCountInEitherCornerOrder) {
    const std::vector<int> area = {120, 420, 420, 620};
    const std::vector<int> reversed = {420, 620, 120, 420};
    for (const auto& a : {area, reversed}) {
        EXPECT_TRUE(MagicCubeModule::InArea(a, 120, 420));
        EXPECT_TRUE(MagicCubeModule::InArea(a, 420, 620));
        EXPECT_FALSE(MagicCubeModule::InArea(a, 119.5f, 500));
        // The half matters: cut to a whole number, 620.5 would become 620 and count as inside, so
        // the comparison has to be made in floats.
        EXPECT_FALSE(MagicCubeModule::InArea(a, 300, 620.5f));
    }
    // An area needs four numbers; with three the answer is false and no fourth is read.
    EXPECT_FALSE(MagicCubeModule::InArea({1, 2, 3}, 2, 2));
}

}  // namespace
}  // namespace devserver
