/*
 * Opens the rank board the way the subject page does and plays the server, the player and the
 * opener around it. Requests end up as strings in a wire object, and replies are built as packets
 * and passed straight to the helpers' handlers, so a test decides what arrives and when. The board
 * registers itself with the rank helper and with name look-ups, and much of the checking is about
 * it letting go again when it is closed or removed. The exam started from the board runs on
 * recorded HTTP replies, and its result goes back through the board to the opener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../http/HttpTestKit.h"
#include "ExamineTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/KongZiBoardUI.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "engine/base/Clock.h"
#include "java/JavaCalls.h"
#include "public/network/packet/PacketBase.h"
#include "util/GameConfigUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ModalAlertDialog.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

using engine::network::RecordingTransport;
using host::EngineJavaHelper;
using Strings = std::vector<std::string>;

namespace {

// The socket module's side of both helpers: every request, as "<opcode> <sub> <ints...>" for ranks and the
// request id for look-ups.
struct Wire : RankingCmdUtil::IPacketDelegate, CommonCmdUtil::IDelegate {
    void SendPacket(PacketBase& packet) override {
        CUtlBuffer& body = packet.GetBody();
        if (packet.GetOpcode() == 0x126600) {
            std::string text = std::to_string(packet.GetSubCmd());
            // The packet has just been written, so reading has to begin at the head again. The
            // loop takes whole ints only: sub-command 1 with 96, 0 and 50 in the body becomes "1
            // 96 0 50".
            body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
            while (body.TellGet() + 4 <= body.TellPut()) {
                text += " " + std::to_string(body.GetInt());
            }
            ranks.push_back(text);
        } else {
            body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
            body.GetInt();  // kind
            // The id is kept because a names reply has to carry the same one to reach the board
            // that asked.
            lookups.push_back(body.GetInt());
        }
    }
    Strings ranks;
    std::vector<int> lookups;
};

struct Opener : KongZiBoardUI::IDelegate {
    // The subject decides which rank type the board asks for, and tests may change it between two
    // boards. The calls are kept in order, so a test sees both what was reported and what was not.
    explicit Opener(int subject = 1) : subject(subject) {}
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    int GetSubject() override { return subject; }
    void OnKongZiDaTiStarted() override { calls.push_back("started"); }
    void OnKongZiBoardClosed() override { calls.push_back("closed"); }
    int subject;
    Strings calls;
};

void RankReply(std::initializer_list<int> ints) {
    PacketBase packet(0x146600, 0);
    for (int v : ints) {
        packet.GetBody().PutInt(v);
    }
    // The packet goes directly to the handler, so the reply has been dealt with when this returns
    // and tests need no waiting.
    RankingCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
}

// A rank list reply of type 96 with these (user id, points) pairs.
void ListReply(const std::vector<std::pair<int, int>>& pairs) {
    PacketBase packet(0x146600, 0);
    CUtlBuffer& b = packet.GetBody();
    // The leading 1 marks a rank list, as the 2 in the other replies marks the player's own rank.
    // The count must match the pairs that follow, and an empty list is sent as a count of 0.
    b.PutInt(1);
    b.PutInt(96);
    b.PutInt(0);
    b.PutInt(static_cast<int>(pairs.size()));
    for (const auto& p : pairs) {
        b.PutInt(p.first);
        b.PutInt(p.second);
    }
    RankingCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
}

void NamesReply(int requestId, const std::vector<std::pair<int, std::string>>& names) {
    PacketBase packet(0x145300, 0);
    CUtlBuffer& b = packet.GetBody();
    b.PutInt(CommonCmdUtil::KIND_PLAYER_INFO);
    b.PutInt(requestId);
    b.PutInt(static_cast<int>(names.size()));
    for (const auto& n : names) {
        // Each entry is the user id, the name and three further ints, which have to be written
        // even though no test looks at them, or the next entry would be read from the wrong place.
        b.PutInt(n.first);
        b.PutUTF(n.second);
        b.PutInt(0);
        b.PutInt(0);
        b.PutInt(1);
    }
    CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
}

// The current player with this numeric user id.
void SetPlayer(int userId) {
    NiPointer<Actor> actor(new Actor());
    actor->SetUserId(userId);
    // The actor keeps the id as a number and as text, and both are set to the same value so that
    // it does not matter which one is compared.
    actor->SetUserIdText(std::to_string(userId));
    Game::Instance()->SetPlayer(actor);
}

std::string TextOf(engine::Node* parent, const std::string& name) {
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(parent, name);
    // "<missing>" keeps a widget that is not there apart from one with an empty text, which is
    // what a row without a nickname is expected to show.
    return text ? text->getString() : "<missing>";
}

bool Shown(engine::Node* parent, const std::string& name) {
    engine::Node* node = ExamineBoardUtil::FindNode(parent, name);
    // A node that does not exist counts as hidden, so an expected false does not prove that the
    // node is there.
    return node && node->isVisible();
}

class KongZiBoardTest : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        // FMOD's time follows the engine clock, converted to milliseconds, so advancing the engine
        // in a test moves the sounds along with it.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        EngineJavaHelper::Clear();
        EngineJavaHelper::Register();
        engine::android::registerNatives();
        scene = examinetest::RunShippedScene();
        home = engine::Node::create();
        scene->addChild(home);
        // The wire must be in place before a board opens, because the rank requests go out while
        // it is being opened.
        RankingCmdUtil::Instance()->SetPacketDelegate(&wire);
        CommonCmdUtil::Instance()->SetDelegate(&wire);
        GameConfigUtil::Clear();
    }
    void TearDown() override {
        // The boards go first, while the helpers and the wire they use still exist. The wire is
        // then taken out of both helpers, which are shared singletons and would otherwise keep a
        // pointer to a member of a destroyed fixture.
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        RankingCmdUtil::Instance()->RemovePacketDelegate(&wire);
        CommonCmdUtil::Instance()->RemoveDelegate(&wire);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        GameConfigUtil::Clear();
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        HttpFixture::TearDown();
    }

    // Opens the board on the home node as the subject page's button does.
    KongZiBoardUI* Open() {
        ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
        // The board is already on the home node when SetDelegate returns, so the node has to be
        // given before it. A board left from an earlier round would break the count of one, which
        // is why loops close each board and run a pass before opening the next.
        agreement->SetAddNode(home);
        agreement->SetDelegate(&opener);
        const std::vector<KongZiBoardUI*> boards = Boards();
        EXPECT_EQ(boards.size(), 1u);
        return boards.empty() ? nullptr : boards.back();
    }
    // The boards on the home node (the busy note goes there too, as the scene's top layer).
    std::vector<KongZiBoardUI*> Boards() const {
        std::vector<KongZiBoardUI*> boards;
        for (engine::Node* child : home->getChildren()) {
            if (auto* board = dynamic_cast<KongZiBoardUI*>(child)) {
                boards.push_back(board);
            }
        }
        return boards;
    }
    // The note is found by its text, and finding it at all counts as shown.
    static bool BusyNoteShown() { return engine::testing::findNode("text:" + std::string(KongZiBoardUI::kBusyNote)); }

    examinetest::RootsScope roots;
    engine::Scene* scene = nullptr;
    engine::Node* home = nullptr;
    Wire wire;
    Opener opener;
};

TEST_F(KongZiBoardTest, EachSubjectAsksForItsRankType) {
    // Subject 7 has no rank type of its own and falls back to 96, the type of subject 1.
    const std::pair<int, int> cases[] = {{1, 96}, {2, 297}, {3, 298}, {7, 96}};
    for (const auto& c : cases) {
        wire.ranks.clear();
        opener.subject = c.first;
        KongZiBoardUI* board = Open();
        ASSERT_NE(board, nullptr);
        const std::string type = std::to_string(c.second);
        // Opening sends two requests of the same type: the list, with 0 and 50 after the type, and
        // the player's own rank, with the type alone.
        EXPECT_EQ(wire.ranks, (Strings{"1 " + type + " 0 50", "2 " + type})) << "subject " << c.first;
        board->OnClickClose();
        engine::testing::runPasses(1);
    }
}

TEST_F(KongZiBoardTest, OpeningShowsTheBoardWaitingForItsRanks) {
    KongZiBoardUI* board = Open();
    ASSERT_NE(board, nullptr);
    // The opener hears about the start during opening, before any reply. The rank texts hold their
    // defaults until one comes.
    EXPECT_EQ(opener.calls, Strings{"started"});
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), "未上榜");
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), "0");
    EXPECT_TRUE(BusyNoteShown());
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), static_cast<RankingCmdUtil::IDelegate*>(board));
}

TEST_F(KongZiBoardTest, WithNoModuleToSendTheRequestsTheBusyNoteEnds) {
    // Without a packet delegate no request leaves and no reply can ever end the note, so the board
    // has to take it down by itself.
    RankingCmdUtil::Instance()->RemovePacketDelegate(&wire);
    KongZiBoardUI* board = Open();
    ASSERT_NE(board, nullptr);
    engine::testing::runPasses(1);
    EXPECT_TRUE(wire.ranks.empty());
    EXPECT_FALSE(BusyNoteShown());
}

TEST_F(KongZiBoardTest, RowsHaveMedalsForTheFirstThreeAndNumbersAfter) {
    // The player is the last of the five, so that the own rank has to come from a row without a
    // medal.
    SetPlayer(10001);
    KongZiBoardUI* board = Open();
    ListReply({{10005, 900}, {10004, 800}, {10003, 700}, {10002, 600}, {10001, 500}});
    EXPECT_FALSE(BusyNoteShown());
    EXPECT_FALSE(Shown(board->GetRoot(), "Sprite_2"));
    const auto& items = board->GetListView()->getItems();
    ASSERT_EQ(items.size(), 5u);
    const char* const medals[] = {"Image_First", "Image_Second", "Image_Third"};
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* row = items[i]->getChildByTag(KongZiBoardUI::kRowTag);
        ASSERT_NE(row, nullptr);
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(Shown(row, medals[m]), static_cast<int>(i) == m) << "row " << i << " " << medals[m];
        }
        // The first three rows show a medal and leave the number empty; numbers start with "4" in
        // the fourth row.
        EXPECT_EQ(TextOf(row, "Text_Rank"), i < 3 ? "" : std::to_string(i + 1)) << i;
        EXPECT_EQ(TextOf(row, "Text_Point"), std::to_string(900 - 100 * i));
        EXPECT_EQ(TextOf(row, "Text_Nick"), "");
    }
    // When the own row is in the list, the rank is its position with words around it. The separate
    // reply for the own rank writes the bare number, as "12" in another test.
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), "第5名");
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), "500");

    // One request asks for the names of all rows. The answer may be incomplete or hold strangers:
    // 777 matches no row and is ignored, and the rows without a name in it stay empty.
    ASSERT_EQ(wire.lookups.size(), 1u);
    NamesReply(wire.lookups[0], {{10004, "小明"}, {10001, "我"}, {777, "不在榜上"}});
    EXPECT_EQ(TextOf(items[1]->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"), "小明");
    EXPECT_EQ(TextOf(items[4]->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"), "我");
    EXPECT_EQ(TextOf(items[0]->getChildByTag(KongZiBoardUI::kRowTag), "Text_Nick"), "");
}

TEST_F(KongZiBoardTest, AnEmptyListShowsItsPicture) {
    KongZiBoardUI* board = Open();
    ListReply({});
    EXPECT_TRUE(Shown(board->GetRoot(), "Sprite_2"));
    EXPECT_TRUE(board->GetListView()->getItems().empty());
}

TEST_F(KongZiBoardTest, TheOwnRankNeedsAPlayerAndARankOfZeroOrMore) {
    struct Case {
        const char* player;
        int rank;
        const char* shownRank;
        const char* shownPoints;
    };
    // Any negative rank counts as not ranked, and its 340 points are dropped too. Without a player
    // even a valid rank of 12 is not shown.
    const Case cases[] = {
        {"10001", 12, "12", "340"},
        {"10001", -1, "未上榜", "0"},
        {"10001", -5, "未上榜", "0"},
        {nullptr, 12, "未上榜", "0"},
    };
    for (const Case& c : cases) {
        // The reset removes the player of the previous case, which the last case relies on.
        Game::Instance()->Reset();
        if (c.player) {
            SetPlayer(std::stoi(c.player));
        }
        KongZiBoardUI* board = Open();
        RankReply({2, 96, c.rank, 340});
        EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), c.shownRank) << c.rank;
        EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), c.shownPoints) << c.rank;
        board->OnClickClose();
        engine::testing::runPasses(1);
    }
}

TEST_F(KongZiBoardTest, WithoutAPlayerUserIdZeroIsNoOwnRow) {
    KongZiBoardUI* board = Open();
    // With nobody logged in there is no id to compare, and a row whose user id happens to be 0
    // must not be taken for the player's own.
    ListReply({{0, 900}});
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyRank"), "未上榜");
}

TEST_F(KongZiBoardTest, RewardsShowTheFirstThreeItemEntriesOfEachBand) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "config/";
    files->createDirectory(folder);
    files->writeStringToFile(R"(<?xml version="1.0" encoding="utf-8"?>
<config>
  <item><rows>
    <row iid="10600001" name="金币"/><row iid="10600002" name="爱心"/><row iid="20100001" name="学者帽"/>
    <row iid="10600201" name="魔方碎片"/>
  </rows></item>
  <MobileConfigBase><rows>
    <row key="kongzi_reward_1_10" value="item:10600001:100|item:10600002:10|item:20100001:1|item:10600201:1"/>
    <row key="kongzi_reward_11_100" value="gift:10600001:50|item:10600002:5|item:20100001"/>
  </rows></MobileConfigBase>
</config>
)",
                             folder + "gameconfig.xml");
    files->addSearchPath(folder, true);
    KongZiBoardUI* board = Open();
    struct Slot {
        const char* band;
        int slot;
        const char* name;  // null: left hidden
    };
    // An entry belongs to the slot of its position, and one that cannot be shown leaves a gap. In
    // the second band the gift leaves slot 0 hidden without moving the next entry up, and
    // "item:20100001" lacks its count, so slot 2 stays hidden. The fourth entry of the first band
    // has no slot, and the third band has no config row at all.
    const Slot slots[] = {
        {"kongzi_reward_1_10", 0, "金币"},     {"kongzi_reward_1_10", 1, "爱心"},
        {"kongzi_reward_1_10", 2, "学者帽"},   {"kongzi_reward_11_100", 0, nullptr},
        {"kongzi_reward_11_100", 1, "爱心"},   {"kongzi_reward_11_100", 2, nullptr},
        {"kongzi_reward_101_500", 0, nullptr},
    };
    for (const Slot& s : slots) {
        engine::Node* band = ExamineBoardUtil::FindNode(board->GetRoot(), s.band);
        ASSERT_NE(band, nullptr);
        const std::string img = "img_" + std::to_string(s.slot);
        const std::string txt = "txt_" + std::to_string(s.slot);
        EXPECT_EQ(Shown(band, img), s.name != nullptr) << s.band << " " << s.slot;
        EXPECT_EQ(Shown(band, txt), s.name != nullptr) << s.band << " " << s.slot;
        if (s.name) {
            EXPECT_EQ(TextOf(band, txt), s.name);
        }
    }
    auto* first = ExamineBoardUtil::Find<engine::ui::ImageView>(
        ExamineBoardUtil::FindNode(board->GetRoot(), "kongzi_reward_1_10"), "img_0");
    // The picture is named after the item id, while the text beside it comes from the item's name
    // in the config.
    EXPECT_EQ(first->getTextureFile(), "10600001.png");
}

TEST_F(KongZiBoardTest, ClosingDetachesTheBoardSoLateRepliesReachNothing) {
    SetPlayer(10001);
    KongZiBoardUI* board = Open();
    ListReply({{10001, 900}});
    ASSERT_EQ(wire.lookups.size(), 1u);
    ASSERT_TRUE(engine::testing::tap("Button_Close"));
    EXPECT_EQ(opener.calls, (Strings{"started", "closed"}));
    // Everything is detached within the tap itself, before any further pass: the board is off its
    // node, the rank helper has no delegate and the pending look-up has lost its callback.
    EXPECT_TRUE(Boards().empty());
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
    EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(wire.lookups[0]), nullptr);
    (void)board;
    engine::testing::runPasses(2);  // the board is gone now
    // Three late replies of different kinds arrive for a board that no longer exists. Any pointer
    // to it left in a helper would be followed here.
    ListReply({{10001, 900}});
    RankReply({2, 96, 3, 10});
    NamesReply(wire.lookups[0], {{10001, "我"}});
    EXPECT_EQ(opener.calls, (Strings{"started", "closed"}));
}

TEST_F(KongZiBoardTest, ABoardTakenAwayWithItsParentDetachesToo) {
    Open();
    // OnClickClose is not called here, so the clean-up has to happen as the board is removed. The
    // reply at the end would otherwise reach a board that is gone.
    home->removeAllChildren();
    engine::testing::runPasses(2);
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
    ListReply({{10001, 900}});
}

TEST_F(KongZiBoardTest, ADeclinedAgreementIsFreedWithoutABoard) {
    ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
    agreement->SetAddNode(home);
    // The agreement is finished after this call and must not be used again, so only the home node
    // and the wire are looked at.
    agreement->onRankAskAgree(false);
    EXPECT_TRUE(Boards().empty());
    EXPECT_TRUE(wire.ranks.empty());
}

TEST_F(KongZiBoardTest, AStoredGradeOutsideOneToSixPlaysGradeOne) {
    // The grade is stored as text. Empty text and letters give 1 just as 0 and 9 do, and 6 is the
    // highest value that is kept.
    const std::pair<const char*, int> cases[] = {{"9", 1}, {"0", 1}, {"", 1}, {"x", 1}, {"4", 4}, {"6", 6}};
    for (const auto& c : cases) {
        engine::KeyValueStore::getInstance()->setStringForKey("grade", c.first);
        EXPECT_EQ(KongZiBoardUI::StoredGrade(), c.second) << c.first;
    }
}

std::string ExamSet() {
    // Two questions are worth 30 points each, and the pass score is 60. The option texts are
    // unique, so a test can tap an answer by its text.
    return "<set subjectType=\"XZ_8\" time=\"60000\" life=\"3\" passScore=\"60\" gameCue=\"选一选\"><g>"
           "<i id=\"1\"><q>第1题</q><r>对1</r><w>错1</w></i><i id=\"2\"><q>第2题</q><r>对2</r><w>错2</w></i>"
           "</g></set>";
}

TEST_F(KongZiBoardTest, TheExamPlaysTheStoredGradeAndRefreshesTheRanks) {
    SetPlayer(10001);
    // The stored 9 is out of range, so the request below is expected to ask for grade 1.
    engine::KeyValueStore::getInstance()->setStringForKey("grade", "9");
    opener.subject = 2;
    KongZiBoardUI* board = Open();
    ListReply({{10001, 900}});
    // The requests made on opening are dropped, so the later check sees only those sent after the
    // exam.
    wire.ranks.clear();
    // The reply has to be queued before the tap, since starting the exam asks for its questions.
    m_transport->Push("GameInterface_v3", RecordingTransport::Reply(200, ExamSet()));
    ASSERT_TRUE(engine::testing::tap("Button_Start"));
    ASSERT_NE(board->GetRunningExam(), nullptr);
    ASSERT_TRUE(RunUntilIdle());
    const auto calls = m_transport->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].url.find("&gameid=1&"), std::string::npos) << calls[0].url;
    engine::testing::advance(0.35);

    engine::testing::SoundRecorder sounds;
    ASSERT_TRUE(engine::testing::tap("text:对1"));
    engine::testing::advance(0.7);
    ASSERT_TRUE(engine::testing::tap("text:错2"));
    engine::testing::advance(0.7);
    // One right and one wrong answer cancel out, 30 - 30 = 0, and the full time bonus brings the
    // reported score to 40. That is below 60, so the panel shows the marks for a failed round.
    EXPECT_EQ(opener.calls, (Strings{"started", "beat 2 40 2"}));
    EXPECT_EQ(wire.ranks, (Strings{"1 297 0 50", "2 297"}));
    EXPECT_TRUE(BusyNoteShown());
    ResultUI* panel = board->GetRunningExam()->GetResultPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel, "txtScore"), "0") << "the panel keeps its texts";
    EXPECT_EQ(TextOf(panel, "txtTime"), "0秒");
    EXPECT_TRUE(Shown(panel, "fail"));
    EXPECT_TRUE(Shown(panel, "efforts"));
    // The recorder was made once the questions were up, so it covers the answers and the result.
    // An exam inside the board is expected to play neither kind of sound.
    for (const std::string& sound : sounds.records()) {
        EXPECT_EQ(sound.find("quiz_"), std::string::npos) << sound;
        EXPECT_EQ(sound.find("question_result"), std::string::npos) << sound;
    }
    // The single call is the one that fetched the questions.
    EXPECT_EQ(m_transport->Calls().size(), 1u) << "an exam uploads nothing";

    ListReply({{10001, 970}});
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_MyPoint"), "970");
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    // The board lets go of the exam as soon as the back button is tapped; the passes after it then
    // show that the board itself was not removed along with it.
    EXPECT_EQ(board->GetRunningExam(), nullptr);
    engine::testing::runPasses(2);
    EXPECT_EQ(Boards().size(), 1u) << "the board stays after the exam";
}

TEST_F(KongZiBoardTest, ClosingTheBoardDuringAnExamLeavesTheSessionHarmless) {
    KongZiBoardUI* board = Open();
    m_transport->Push("GameInterface_v3", RecordingTransport::Reply(200, ExamSet()));
    board->OnClickStartExam();
    Quiz* exam = board->GetRunningExam();
    ASSERT_NE(exam, nullptr);
    // The extra reference keeps the exam usable after the board has closed, so the test can go on
    // playing it and is then bound to release it itself.
    exam->retain();
    board->OnClickClose();
    engine::testing::runPasses(2);
    ASSERT_TRUE(RunUntilIdle());
    engine::testing::advance(0.35);
    ASSERT_TRUE(engine::testing::tap("text:对1"));
    engine::testing::advance(0.7);
    ASSERT_TRUE(engine::testing::tap("text:对2"));
    engine::testing::advance(0.7);
    // The exam was played to its end, yet no "beat" entry follows "closed": its result no longer
    // finds a way to the opener.
    EXPECT_EQ(opener.calls, (Strings{"started", "closed"}));
    // Destroy takes the exam down first, and only then is the reference from retain given back, so
    // the object is still valid during the call.
    exam->Destroy();
    exam->release();
}

}  // namespace
