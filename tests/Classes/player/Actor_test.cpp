/*
 * Feeds the actor hand-built byte records and packets and checks what it stores and what it sends.
 * The builders at the top write the log-in record and the player record in the order the actor
 * reads them, so a field added on one side has to be added on the other. Outgoing packets end up
 * in the recording owner, while notices come in through the packet handlers of the actor and its
 * managers. Clock, current player, chat sender and stage are shared with other classes, so several
 * tests also check that the actor takes hold of them and lets go again.
 */
#include "player/Actor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PlayerTestKit.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "network/NetworkHelperNatives.h"
#include "network/PacketHandlerManager.h"
#include "stage/BasicStage.h"
#include "stage/Player.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/TaskUtil.h"
#include "util/TimeUtil.h"

using namespace playertest;

namespace {

// Four little-endian bytes per int.
Bytes I(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        // The cast to unsigned makes the shift well defined for negative values too: -1 gives four
        // ff bytes, and 300 gives 2c 01 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
    }
    return out;
}

class Owner : public Actor::IService {
public:
    // Keeps a comparable record of each packet in the order sent, so a whole exchange can be
    // checked with one comparison.
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }
    std::vector<Sent> sent;
};

// The log-in record: user id text, a text, gender, the six school texts (the fifth is the grade id), the coin
// count, a text, a number, two more texts.
Bytes LogInRecord(const std::string& name = "10001") {
    return Utf(name) + Utf("t2") + Utf("1") + Utf("广州市") + Utf("天河区") + Utf("实验小学") + Utf("三班") +
           Utf("3") + Utf("学生") + Utf("120") + Utf("login") + Utf("7") + Utf("t13") + Utf("t14");
}

// The player block of user 10001 "小明", a boy whose avatar has no body (so the boy's default), one armour
// item and no magic item, title 2, position (300, 400), facing "rd"; buddy flag as given.
Bytes PlayerBlock(int buddy, const std::string& name = "小明") {
    // The gender is a single byte between the name and the integers, so everything behind it lies
    // off a four-byte grid.
    Bytes block = I({10001}) + Utf("x") + Utf(name) + Hex("01") +
                  I({5, 1, 20100001, 0, 1, 2, 3, 0}) +  // avatar id, armour n and items, magic m, values, body
                  I({2, 9, 300, 400}) + Utf("rd") + I({buddy});
    // The flag itself is written in either case; the text and the 13 numbers follow only when it
    // is 1.
    if (buddy == 1) {
        block = block + Utf("buddy") + I({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    }
    return block;
}

// What follows the player block: four ints, a text, grade 2, the server time, gold 500, a dropped int, seven
// ints, three ints, one int, a dropped int, a counted list of two, love 60, three ints.
Bytes RecordTail(int listCount = 2, int serverTime = 1800000000) {
    return I({11, 12, 13, 14}) + Utf("rec") + I({2, serverTime, 500, 99, 21, 22, 23, 24, 25, 26, 27, 31, 32, 33, 28, 98}) +
           I({listCount, 41, 42}) + I({60, 51, 52, 53});
}

class ActorTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The server time and the current player live in the process, so a record read in one test
        // would otherwise show up in the next.
        TimeUtil::ClearBenchmark();
        Game::Instance()->Reset();
    }
    void InitData(Actor& actor, const Bytes& bytes) {
        // Each call reads from a new buffer, so a record cannot run on into the bytes of an
        // earlier one.
        Reading in(bytes);
        actor.InitData(in.buffer);
    }
    engine::testing::EngineScope engine;
    Owner owner;
};

TEST_F(ActorTest, LogInRecordFillsTheAccount) {
    NiPointer<Actor> actor = new Actor(&owner);
    Reading in(LogInRecord());
    actor->DeserializeLogInfo(10001, in.buffer);
    Player* player = actor->GetPlayer();
    // The number comes from the argument and the text from the record; the two are stored
    // separately.
    EXPECT_EQ(actor->GetUserId(), 10001);
    EXPECT_EQ(actor->GetUserIdText(), "10001");
    EXPECT_EQ(actor->logInTexts[0], "t2");
    EXPECT_EQ(player->GetGender(), 1);
    const char* school[] = {"广州市", "天河区", "实验小学", "三班", "3", "学生"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(actor->GetSchoolInfo().texts[i], school[i]) << i;
    EXPECT_EQ(actor->GetGradeId(), "3");
    EXPECT_EQ(actor->GetTyb(), 120);
    EXPECT_EQ(player->GetLogInText(), "login");
    EXPECT_EQ(player->GetLogInValue(0), 7);
    // The record's single number, 7, goes into both slots.
    EXPECT_EQ(player->GetLogInValue(1), 7);
    EXPECT_EQ(actor->logInTexts[1], "t13");
    EXPECT_EQ(actor->logInTexts[2], "t14");
}

TEST_F(ActorTest, AnOverLongLogInTextIsSteppedOver) {
    NiPointer<Actor> actor = new Actor(&owner);
    // A value is set first, to show that a text that is too long empties the field and does not
    // leave the old one.
    actor->SetUserIdText("before");
    Reading in(LogInRecord(std::string(129, 'n')));
    actor->DeserializeLogInfo(5, in.buffer);
    EXPECT_EQ(actor->GetUserIdText(), "");   // the field stays empty
    EXPECT_EQ(actor->logInTexts[0], "t2");   // and the rest reads in step
    EXPECT_EQ(actor->GetGradeId(), "3");
    EXPECT_EQ(actor->logInTexts[2], "t14");

    // A record cut short keeps what it did not reach.
    Reading cut(Utf("77") + Utf("t2"));
    actor->DeserializeLogInfo(6, cut.buffer);
    EXPECT_EQ(actor->GetUserIdText(), "77");
    EXPECT_EQ(actor->GetGradeId(), "3");
}

TEST_F(ActorTest, PlayerRecordFillsEveryFieldAndAsksForThePlayerData) {
    NiPointer<Actor> actor = new Actor(&owner);
    InitData(*actor, PlayerBlock(1) + RecordTail());
    ASSERT_TRUE(actor->IsDataReady());
    Player* player = actor->GetPlayer();
    EXPECT_EQ(player->GetId(), 10001);
    EXPECT_EQ(player->GetName(), "小明");
    EXPECT_EQ(player->GetGender(), 1);
    EXPECT_EQ(player->GetAvatar()->GetAvatarId(), 5);
    EXPECT_EQ(player->GetAvatar()->GetArmourItems().Count(), 1);
    EXPECT_EQ(player->GetAvatar()->GetArmourItems()[0], 20100001);
    EXPECT_EQ(player->GetAvatar()->GetMagicItems().Count(), 0);
    EXPECT_EQ(player->GetAvatar()->GetValue(2), 3);
    EXPECT_EQ(player->GetAvatar()->GetBodyItemId(), 10600127);  // a boy without a body
    EXPECT_EQ(player->GetTitle(), 2);
    // The 9 that follows the title in the player block lands in slot 0.
    EXPECT_EQ(player->GetLogInValue(0), 9);
    EXPECT_EQ(player->GetX(), 300);
    EXPECT_EQ(player->GetY(), 400);
    EXPECT_EQ(player->GetAvatar()->GetFacing(), "rd");
    EXPECT_EQ(player->GetBuddyInfo().text, "buddy");
    EXPECT_EQ(player->GetBuddyInfo().values[12], 13);
    // The values sit in the order read, not in one run: 11 to 14 come before the text, 21 to 27
    // after the gold, 28 behind the triple and 51 to 53 after the love value. The dropped 99 and
    // 98 must not appear.
    const int values[15] = {11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28, 51, 52, 53};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(actor->recordValues[i], values[i]) << i;
    EXPECT_EQ(actor->recordText, "rec");
    // No grade file has been saved here, so the record's own grade stands.
    EXPECT_EQ(actor->GetGrade(), 2);
    EXPECT_EQ(TimeUtil::GetUnixTime(), 1800000000);
    EXPECT_EQ(actor->GetGold(), 500);
    EXPECT_EQ(std::vector<int>(actor->recordTriple.begin(), actor->recordTriple.end()), (std::vector<int>{31, 32, 33}));
    EXPECT_EQ(std::vector<int>(actor->recordList.begin(), actor->recordList.end()), (std::vector<int>{41, 42}));
    EXPECT_EQ(actor->GetLove(), 60);
    // The four requests go out once the record has been accepted, in this order and without a
    // body.
    const std::vector<Sent> requests = {
        {0x125914, 0, {}}, {0x125700, 0, {}}, {0x125F00, 2, {}}, {0x125E00, 1, {}}};
    EXPECT_EQ(owner.sent, requests);

    // A second record (another world) reads nothing and sends nothing.
    InitData(*actor, PlayerBlock(0, "小红") + RecordTail(2, 1900000000));
    EXPECT_EQ(player->GetName(), "小明");
    EXPECT_EQ(owner.sent.size(), 4u);
    EXPECT_EQ(TimeUtil::GetUnixTime(), 1800000000);
}

TEST_F(ActorTest, BuddyFlagZeroEndsTheBlock) {
    NiPointer<Actor> actor = new Actor(&owner);
    InitData(*actor, PlayerBlock(0) + RecordTail());
    EXPECT_EQ(actor->GetPlayer()->GetBuddyInfo().text, "");
    EXPECT_EQ(actor->recordValues[0], 11);
    EXPECT_EQ(actor->GetLove(), 60);
}

TEST_F(ActorTest, GirlsDefaultBodyAndAGivenBody) {
    NiPointer<Actor> actor = new Actor(&owner);
    Bytes girl = PlayerBlock(0);
    // 4 bytes of id, 2 + 1 for "x", 2 for the length of the name and 6 for its two characters put
    // the gender at offset 15.
    girl[4 + 3 + 2 + 6] = 0;  // the gender byte behind "x" and "小明"
    InitData(*actor, girl + RecordTail());
    EXPECT_EQ(actor->GetPlayer()->GetGender(), 0);
    EXPECT_EQ(actor->GetPlayer()->GetAvatar()->GetBodyItemId(), 10600128);
}

TEST_F(ActorTest, MalformedRecords) {
    struct Case {
        const char* what;
        Bytes record;
    };
    // The bad counts sit early and late in the record. The last two rows fail when the name, time
    // and gold have already been read, and still none of these may reach the actor.
    const Case cases[] = {
        {"negative armour count", I({10001}) + Utf("x") + Utf("n") + Hex("01") + I({5, -1, 0, 1, 2, 3, 0}) +
                                      I({2, 9, 300, 400}) + Utf("rd") + I({0}) + RecordTail()},
        {"armour count beyond the body", I({10001}) + Utf("x") + Utf("n") + Hex("01") + I({5, 100000, 0})},
        {"magic count beyond the body", I({10001}) + Utf("x") + Utf("n") + Hex("01") + I({5, 0, 0x7fffffff, 1})},
        {"list count below 0", PlayerBlock(0) + RecordTail(-1)},
        {"list count beyond the body", PlayerBlock(0) + RecordTail(1000)},
    };
    for (const Case& c : cases) {
        // Each row has its own owner, so the four requests of the good record are counted from
        // zero.
        Owner quiet;
        NiPointer<Actor> actor = new Actor(&quiet);
        // A name put in beforehand shows that a refused record leaves the player as he was, not
        // emptied.
        actor->GetPlayer()->SetName("kept");
        InitData(*actor, c.record);
        EXPECT_FALSE(actor->IsDataReady()) << c.what;
        EXPECT_TRUE(quiet.sent.empty()) << c.what;
        EXPECT_EQ(actor->GetPlayer()->GetName(), "kept") << c.what;
        EXPECT_EQ(actor->GetPlayer()->GetId(), 0) << c.what;
        EXPECT_EQ(actor->GetGold(), 0) << c.what;
        // Without an accepted record no server time is set, and the function gives the device's
        // own time.
        EXPECT_EQ(TimeUtil::GetUnixTime(), TimeUtil::getTime()) << c.what;
        // Still ready for a good record.
        InitData(*actor, PlayerBlock(0) + RecordTail());
        EXPECT_TRUE(actor->IsDataReady()) << c.what;
        EXPECT_EQ(quiet.sent.size(), 4u) << c.what;
        // The good record has just set the server time; the next row expects it to be unset.
        TimeUtil::ClearBenchmark();
    }
}

TEST_F(ActorTest, AnOverLongNameIsSteppedOverAndTheRecordReadsInStep) {
    NiPointer<Actor> actor = new Actor(&owner);
    // A name of 129 bytes is more than the field takes. Its length still says how far to step, so
    // the position and the buddy block behind it come out right.
    InitData(*actor, PlayerBlock(1, std::string(129, 'm')) + RecordTail());
    ASSERT_TRUE(actor->IsDataReady());
    EXPECT_EQ(actor->GetPlayer()->GetName(), "");
    EXPECT_EQ(actor->GetPlayer()->GetX(), 300);
    EXPECT_EQ(actor->GetPlayer()->GetBuddyInfo().values[0], 1);
    EXPECT_EQ(actor->GetLove(), 60);
}

TEST_F(ActorTest, AShortRecordReadsZeros) {
    NiPointer<Actor> actor = new Actor(&owner);
    // The body ends after the second number. Missing values read as 0, and so does the list count,
    // which makes an empty list; that is why this record is accepted while a count that does not
    // fit is refused.
    InitData(*actor, PlayerBlock(0) + I({11, 12}));
    EXPECT_TRUE(actor->IsDataReady());
    EXPECT_EQ(actor->recordValues[1], 12);
    EXPECT_EQ(actor->recordValues[2], 0);
    EXPECT_EQ(actor->GetGold(), 0);
    EXPECT_EQ(owner.sent.size(), 4u);
}

TEST_F(ActorTest, GradeFile) {
    struct Case {
        const char* what;
        bool file;
        engine::ValueMap map;
        int grade;
    };
    // With no file or an empty map the record's grade 2 stays. A map with entries but no grade
    // gives 0, the text "6" is turned into 6, and the text "x" gives 0.
    const Case cases[] = {
        {"no file", false, {}, 2},
        {"grade 4", true, {{"grade", engine::Value(4)}}, 4},
        {"an empty map", true, {}, 2},
        {"no grade entry", true, {{"other", engine::Value(5)}}, 0},
        {"grade as text", true, {{"grade", engine::Value(std::string("6"))}}, 6},
        {"grade not a number", true, {{"grade", engine::Value(std::string("x"))}}, 0},
    };
    for (const Case& c : cases) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string path = files->getWritablePath() + "/grade.save";
        // Removes the file of the row before, so that the "no file" state does not depend on the
        // order of the rows.
        std::remove(path.c_str());
        if (c.file) {
            ASSERT_TRUE(files->writeValueMapToFile(c.map, path)) << c.what;
        }
        Owner quiet;
        NiPointer<Actor> actor = new Actor(&quiet);
        InitData(*actor, PlayerBlock(0) + RecordTail());
        EXPECT_EQ(actor->GetGrade(), c.grade) << c.what;
        TimeUtil::ClearBenchmark();
    }
}

TEST_F(ActorTest, KickAndOtherNotices) {
    engine::testing::JavaCallRecorder java;
    // Notes calls to the Java side's close, which takes one string and returns nothing.
    java.record(network::kNetworkHelperClass, "close", "(Ljava/lang/String;)V");
    NiPointer<Actor> actor = new Actor(&owner);
    for (uint32_t opcode : {0x145A92u, 0x145A93u}) {
        // Both notices carry two numbers and must neither mark the actor as kicked nor close the
        // connection.
        Incoming in(opcode, 3, Hex("01000000 02000000"));
        actor->GetPacketHandler()->OnPacketArrived(in.packet);
    }
    EXPECT_FALSE(actor->IsKicked());
    EXPECT_EQ(java.count("close"), 0u);
    // The opcode alone is enough: the body is empty.
    Incoming kick(0x145A8E, 0, Bytes{});
    actor->GetPacketHandler()->OnPacketArrived(kick.packet);
    EXPECT_TRUE(actor->IsKicked());
    const auto closes = java.callsTo("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(closes[0].args[0]), "def");
    // A kick closes the connection without a packet to the server.
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(ActorTest, RegistersItsEightHandlersInOrder) {
    NiPointer<Actor> actor = new Actor(&owner);
    PacketHandlerManager manager;
    // A handler that is not the actor's, put in first, shows that the eight are added behind it
    // and that removal leaves it in place.
    NiPointer<PacketHandler> before = new PacketHandler();
    manager.AddHandler(before);
    actor->AddToPacketHandlerManager(manager);
    const PacketHandler* expected[] = {
        before,
        actor->GetPacketHandler(),
        actor->GetPackageManager().GetPacketHandler(),
        actor->GetTaskManager().GetPacketHandler(),
        actor->GetTitleManager().GetPacketHandler(),
        actor->GetAchievementManager().GetPacketHandler(),
        RankingCmdUtil::Instance()->GetPacketHandler(),
        CommonCmdUtil::Instance()->GetPacketHandler(),
        ChatCmdUtil::Instance()->GetPacketHandler(),
    };
    // One handler from before plus the actor's eight.
    ASSERT_EQ(manager.Count(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(manager.GetHandler(i), expected[i]) << i;
    actor->RemoveFromPacketHandlerManager(manager);
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.GetHandler(0), before);
}

TEST_F(ActorTest, MovementPackets) {
    NiPointer<Actor> actor = new Actor(&owner);
    // The start point of both movement packets below.
    actor->GetPlayer()->SetPos(300, 400);
    // Sets the target and sends nothing by itself; the first packet expected below comes from this
    // call or the next only in the order listed.
    actor->MoveTo(10, 20);
    EXPECT_EQ(actor->GetPlayer()->GetTargetX(), 10);
    EXPECT_EQ(actor->GetPlayer()->GetTargetY(), 20);
    // The tablet packet shifts start and target alike by -64 and +112: (300, 400) becomes (236,
    // 512) and (10, 20) becomes (-54, 132).
    actor->SendStartMovingOfIPad(10, 20);
    actor->StopMoving();
    // This packet carries whole numbers, not floats, so -2 goes out as fe ff ff ff.
    actor->SendUpdatePosition(1, -2, 3);
    const std::vector<Sent> expected = {
        // 300.0, 400.0, 10.0, 20.0 as floats
        {0x125A04, 0, Hex("00009643 0000c843 00002041 0000a041")},
        // 236.0, 512.0, -54.0, 132.0: the tablet layout
        {0x125A04, 0, Hex("00006c43 00000044 000058c2 00000443")},
        {0x125A05, 0, {}},
        {0x125A07, 0, Hex("01000000 feffffff 03000000")},
    };
    EXPECT_EQ(owner.sent, expected);
}

TEST_F(ActorTest, TitlesAndBodiesOfTheOwnAListedAndAnUnlistedPlayer) {
    NiPointer<Actor> actor = new Actor(&owner);
    actor->SetUserId(10001);
    actor->GetPlayer()->GetAvatar()->SetBodyItemId(10600127);
    NiPointer<BasicStage> stage = new BasicStage(nullptr, 100006);
    NiPointer<Player> other = new Player(nullptr);
    // A bare player has to be given his avatar before a body can be set on it.
    other->InitAvatar();
    other->SetId(20);
    other->GetAvatar()->SetBodyItemId(10600128);
    stage->GetPlayerManager().AddPlayer(other);

    // Without a stage only the own figure changes.
    actor->OnUpdateTitle(20, 3);
    actor->PlayerChangeAvatar(20, 20100001);
    EXPECT_EQ(other->GetTitle(), 0);
    EXPECT_EQ(other->GetShownBodyId(), 10600128);

    actor->SetStage(stage);
    actor->OnUpdateTitle(20, 3);
    actor->OnUpdateTitle(21, 4);     // not listed
    actor->OnUpdateTitle(10001, 5);  // the own player is not in the list
    EXPECT_EQ(other->GetTitle(), 3);
    EXPECT_EQ(actor->GetPlayer()->GetTitle(), 0);

    actor->PlayerChangeAvatar(20, 20100001);
    // For another player the shown body changes and the avatar's own body stays, so there is
    // something to go back to.
    EXPECT_EQ(other->GetShownBodyId(), 20100001);
    EXPECT_EQ(other->GetAvatar()->GetBodyItemId(), 10600128);
    actor->PlayerChangeAvatar(21, 20100002);  // not listed: nothing
    actor->PlayerChangeAvatar(10001, 10600086);
    // For the own player the avatar's body itself is replaced, and the shown one with it.
    EXPECT_EQ(actor->GetPlayer()->GetAvatar()->GetBodyItemId(), 10600086);
    EXPECT_EQ(actor->GetPlayer()->GetShownBodyId(), 10600086);

    // Through the managers' notices.
    Incoming title(0x145F00, 1, Hex("14000000 06000000"));
    actor->GetTitleManager().GetPacketHandler()->OnPacketArrived(title.packet);
    EXPECT_EQ(other->GetTitle(), 6);
    Incoming body(0x145918, 20, Hex("14000000 00000000"));  // item 0: back to its own body
    actor->GetPackageManager().GetPacketHandler()->OnPacketArrived(body.packet);
    EXPECT_EQ(other->GetShownBodyId(), 10600128);
}

TEST_F(ActorTest, StageBindingAndRemoval) {
    NiPointer<Actor> actor = new Actor(&owner);
    actor->SetUserId(10001);
    NiPointer<BasicStage> stage = new BasicStage(nullptr, 100006);
    // Held by a pointer of the test's own, so the player can still be compared after the stage has
    // dropped him.
    NiPointer<Player> own = actor->GetPlayer();
    stage->GetPlayerManager().AddPlayer(own);
    actor->SetStage(stage);
    EXPECT_EQ(stage->GetPlayerManager().GetPlayer(10001), own);
    // Takes the player off the stage's list and clears the actor's stage, which makes a second
    // call do nothing.
    actor->RemoveFromScene();
    EXPECT_FALSE(stage->GetPlayerManager().GetPlayer(10001));
    EXPECT_EQ(actor->GetStage(), nullptr);
    actor->RemoveFromScene();  // no stage: nothing
}

TEST_F(ActorTest, WithoutAnOwnerPacketsGoNowhere) {
    NiPointer<Actor> actor = new Actor();
    // The record is read as usual; its four requests are dropped because nobody is there to send
    // them.
    InitData(*actor, PlayerBlock(0) + RecordTail());
    EXPECT_TRUE(actor->IsDataReady());
    actor->MoveTo(1, 2);
    // The managers send through the actor, so their packets must cope with the missing owner as
    // well.
    actor->GetTaskManager().SendTaskComplete(3);
}

TEST_F(ActorTest, ChatSenderIsWithdrawnWhenTheActorGoes) {
    NiPointer<Actor> first = new Actor(&owner);
    // The constructor makes the new actor the chat sender, replacing the one before.
    EXPECT_EQ(ChatCmdUtil::Instance()->GetDelegate(), static_cast<ChatCmdUtil::IDelegate*>(first));
    Owner second;
    NiPointer<Actor> next = new Actor(&second);
    // The destructor may withdraw only itself. Clearing the sender without a comparison would cut
    // off the newer actor.
    first = nullptr;  // not the current sender any more: the next one stays
    EXPECT_EQ(ChatCmdUtil::Instance()->GetDelegate(), static_cast<ChatCmdUtil::IDelegate*>(next));
    ChatCmdUtil::Instance()->SendPublicChat("hi");
    EXPECT_EQ(second.sent.size(), 1u);
    next = nullptr;
    // This time the actor that goes is the current sender, so none is left.
    EXPECT_EQ(ChatCmdUtil::Instance()->GetDelegate(), nullptr);
    ChatCmdUtil::Instance()->SendPublicChat("nobody");  // dropped
}

TEST_F(ActorTest, TheCurrentPlayersTasksAreWhatTaskUtilReads) {
    NiPointer<Actor> actor = new Actor(&owner);
    Game::Instance()->SetPlayer(actor);
    // The utility reads the same object as the actor, not a copy, so a list that arrives later is
    // seen at once.
    EXPECT_EQ(TaskUtil::GetTaskState(), actor->GetTaskState());
    // Two counted lists of one pair each: task 2 with 0 in the first, task 3 with 5 in the second.
    // Being in the second list is what makes task 3 done.
    Incoming list(0x145700, 0, Hex("01000000 | 02000000 00000000 | 01000000 | 03000000 05000000"));
    actor->GetTaskManager().OnPacketArrived(list.packet);
    EXPECT_TRUE(TaskUtil::IsTaskDone(3));
    EXPECT_FALSE(TaskUtil::IsTaskDone(2));
    TaskUtil::CompleteTask(2);
    // Completing a task sends its number to the server through the actor's owner.
    EXPECT_EQ(owner.sent.back(), (Sent{0x125700, 2, Hex("02000000")}));
    // Cleared before the actor goes out of scope, after which the utility has no state to read.
    Game::Instance()->SetPlayer(nullptr);
    EXPECT_EQ(TaskUtil::GetTaskState(), nullptr);
}

TEST(GameTimeTest, DailyOnlineTime) {
    engine::testing::EngineScope engine;
    // Entered 30 s ago with 100 s already counted today: 100 + 30 = 130.
    GameTime::mEnterTime = TimeUtil::GetUnixTime() - 30;
    EXPECT_EQ(GameTime(100).GetDailyOnlineTime(), 130);
    // The entry time is static, so it is put back for whatever runs next.
    GameTime::mEnterTime = 0;
}

}  // namespace
