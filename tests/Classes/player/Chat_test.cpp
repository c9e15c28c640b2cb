/*
 * Runs the chat code from both ends: calls and incoming packets go in, and recorded packets,
 * window log lines and unread counts come out. The fixture sets up a current player with id 10001
 * and two packet recorders, one for chat traffic and one for player look-ups. Incoming voices pass
 * from the packet handler into the shared message store, which names the sender and then informs
 * the attached window and count listeners. The store and command utilities are singletons that
 * outlive a test, so delegates and listeners are taken off again and the store is reset around
 * every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayerTestKit.h"
#include "chat/ChatCmdUtil.h"
#include "chat/ChatUIServiceUtil.h"
#include "chat/VoiceUtil.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/BasicStage.h"
#include "stage/Player.h"
#include "util/CommonCmdUtil.h"
#include "util/JniUtil.h"
#include "vesk/id_LessFunc.h"

using namespace playertest;

namespace {

using Store = ChatUIServiceUtil;

// Lays out each int as four bytes, lowest byte first, as the packet bodies here expect: 10001
// (0x2711) becomes 11 27 00 00. The cast to unsigned comes before the shift so that -1 gives ff ff
// ff ff without depending on how negative values shift.
Bytes I(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
    }
    return out;
}

// The single SendPacket overrides the method of all three interfaces, so one class can stand
// behind the actor as well as the look-up utility. The fixture keeps two instances so that a
// look-up request can't be mistaken for a chat packet.
class Sender : public ChatCmdUtil::IDelegate, public CommonCmdUtil::IDelegate, public Actor::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }
    std::vector<Sent> sent;
};

// The chat window: writes down what it is given.
class Window : public Store::IDelegate {
public:
    // Writes the sequence numbers in list order, so the expected strings check the order of a page
    // as well as its contents.
    static std::string Seqs(const Store::ContentList& list) {
        std::string text;
        for (const NiPointer<Store::ChatContent>& c : list) text += std::to_string(c->seq) + ",";
        return text;
    }
    void AddChatContentWorld(Store::ContentList& list, bool isNew) override {
        log.push_back(std::string("world ") + (isNew ? "new " : "old ") + Seqs(list));
    }
    void AddChatContentScene(Store::ContentList& list, bool isNew) override {
        log.push_back(std::string("scene ") + (isNew ? "new " : "old ") + Seqs(list));
    }
    void AddChatContentPrivate(int partner, Store::ContentList& list, bool isNew) override {
        log.push_back("private " + std::to_string(partner) + (isNew ? " new " : " old ") + Seqs(list));
    }
    void InformNoOldContent() override { log.push_back("no old"); }
    void AddWorldMan(CUtlVector<Store::PlayerInfo> players) override { log.push_back("world man " + Names(players)); }
    void AddSceneMan(CUtlVector<Store::PlayerInfo> players) override { log.push_back("scene man " + Names(players)); }
    void AddLinkMan(CUtlVector<Store::PlayerInfo> players) override { log.push_back("link man " + Names(players)); }
    static std::string Names(const CUtlVector<Store::PlayerInfo>& players) {
        std::string text;
        for (const Store::PlayerInfo& p : players) text += std::to_string(p.playerId) + ":" + p.name + ",";
        return text;
    }
    std::vector<std::string> log;
};

class Counter : public Store::IUpdateNewCountCallback {
public:
    void UpdateNewCount(int count) override {
        counts.push_back(count);
        // The removal runs while the store is still going through its listeners, which is the case
        // the last listener test needs. The pointer isn't cleared, so the removal is repeated on
        // later reports.
        if (remove) {
            Store::Instance()->removeUpdateNewCoutCallback(remove);
        }
    }
    std::vector<int> counts;
    Store::IUpdateNewCountCallback* remove = nullptr;
};

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared here as well as in TearDown, because sequence numbers and unread counts would
        // otherwise run on and upset the exact numbers expected below.
        Store::Instance()->Reset();
        CommonCmdUtil::Instance()->SetDelegate(&lookups);
        actor = new Actor(&sender);
        // Messages carrying this id count as the player's own. The echo steps and the own-message
        // test rely on 10001.
        actor->SetUserId(10001);
        Game::Instance()->SetPlayer(actor);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the singleton must let go
        // of its pointer first.
        CommonCmdUtil::Instance()->RemoveDelegate(&lookups);
        Store::Instance()->Reset();
        // Gives up the fixture's reference; the one held by the game goes with the reset that
        // follows.
        actor = nullptr;
        Game::Instance()->Reset();
    }
    // Puts a named player into the cache through a look-up answer.
    void Name(int id, const std::string& name, int gender) {
        CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short> players(Vesk::id_LessFunc);
        CommonCmdUtil::PlayerInfo info;
        info.name = name;
        info.gender = gender;
        players.Insert(id, info);
        Store::Instance()->OnPlayerInfoMap(players);
    }
    void Deliver(uint32_t sub, const Bytes& body) {
        Incoming in(0x145C00, sub, body);
        ChatCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(in.packet);
    }
    // Declared first so that it is constructed before the recorders and the actor and destroyed
    // after them.
    engine::testing::EngineScope engine;
    Sender sender;
    Sender lookups;
    NiPointer<Actor> actor;
};

TEST_F(ChatTest, OutgoingMessages) {
    // The length is given explicitly because the audio holds a zero byte; without it the string
    // would end after the first byte.
    const std::string audio("\x01\x00\x02", 3);
    ChatCmdUtil* chat = ChatCmdUtil::Instance();
    chat->SendPublicChat("hi");
    chat->SendPrivateChat(20, "hey");
    // In a voice packet the text is followed by the audio length as an int and then the audio
    // bytes. The private form puts the receiver's id between text and length, so 20 appears as
    // 14000000.
    chat->SendVoiceWorld("w", audio.data(), 3);
    chat->SendVoiceScene("s", audio.data(), 3);
    chat->SendVoicePrivate(20, "p", audio.data(), 3);
    const std::string big(61441, 'a');
    chat->SendVoiceWorld("long", big.data(), 61441);
    chat->SendVoiceWorld("max", big.data(), 61440);
    // Stops the test on a wrong number of packets, since the lines below index up to sent[6].
    ASSERT_EQ(sender.sent.size(), 7u);
    const std::vector<Sent> expected = {
        {0x125C00, 0, Utf("hi")},
        {0x125C00, 1, Utf("hey") + Hex("14000000 00000000")},
        {0x125C00, 2, Utf("w") + Hex("03000000 010002")},
        {0x125C00, 3, Utf("s") + Hex("03000000 010002")},
        {0x125C00, 4, Utf("p") + Hex("14000000 03000000 010002")},
        {0x125C00, 2, Utf("long") + Hex("00000000")},  // over 61,440 bytes: sent without audio
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sender.sent[i], expected[i]) << i;
    // The largest accepted audio is checked by size alone: two bytes of text length, three for
    // "max", four for the audio length and 61,440 of audio.
    EXPECT_EQ(sender.sent[6].body.size(), 2u + 3u + 4u + 61440u);
}

TEST_F(ChatTest, IncomingMessages) {
    // Caching the name up front lets messages from 20 reach the window at once, and the check for
    // no look-ups at the end depends on it.
    Name(20, "小红", 0);
    Window window;
    Store::Instance()->SetDelegate(&window);
    struct Step {
        const char* what;
        uint32_t sub;
        Bytes body;
        int count;
        std::vector<std::string> window;
    };
    // The steps share one store, so the counts accumulate across channels: world, scene and
    // private voices bring the total to 1, 2 and 3, and the later steps must leave it at 3. World
    // and scene bodies end with the sender's id and name, while private ones begin with them. The
    // scene voice carries an empty name and is still shown with the cached one. The 61,441-byte
    // step really contains that much audio, so it is refused for its length and not for missing
    // bytes.
    const Step steps[] = {
        {"public text: read and dropped", 0, Utf("hello") + I({1}) + Utf("小红"), 0, {}},
        {"private text from another", 1, I({20}) + Utf("小红") + Utf("hey"), 0, {}},
        {"private text, own echo", 1, I({10001, 0}), 0, {}},
        {"world voice", 2, Utf("你好") + I({2}) + Hex("0000") + I({20}) + Utf("小红"), 1,
         {"world man 20:小红,", "world new 1,"}},
        {"scene voice", 3, Utf("") + I({0}) + I({20}) + Utf(""), 2, {"scene man 20:小红,", "scene new 2,"}},
        {"private voice", 4, I({20}) + Utf("小红") + Utf("悄悄话") + I({1}) + Hex("7f"), 3,
         {"link man 20:小红,", "private 20 new 3,"}},
        {"own private voice echo", 4, I({10001, 5}), 3, {}},
        {"audio length -1", 2, Utf("x") + I({-1}) + I({20}), 3, {}},
        {"audio length 61,441", 3, Utf("x") + I({61441}) + Bytes(61441, 0) + I({20}), 3, {}},
        {"audio past the body", 4, I({20}) + Utf("n") + Utf("t") + I({5}) + Hex("0102"), 3, {}},
        {"unknown sub-command", 5, I({20}), 3, {}},
    };
    for (const Step& s : steps) {
        // Clears just the window's log; the store keeps its messages and count for the next step.
        window.log.clear();
        Deliver(s.sub, s.body);
        EXPECT_EQ(Store::Instance()->GetNewCount(), s.count) << s.what;
        EXPECT_EQ(window.log, s.window) << s.what;
    }
    Store::Instance()->reqInitContentPrivate(20);
    // Sequence numbers are shared by the channels, so the sole private message is number 3.
    EXPECT_EQ(window.log.back(), "private 20 new 3,");
    EXPECT_TRUE(lookups.sent.empty());
    Store::Instance()->RemoveDelegate(&window);
}

TEST_F(ChatTest, ThreeVoicesFromACachedSender) {
    Name(20, "小红", 0);
    Window window;
    Counter counter;
    Store::Instance()->SetDelegate(&window);
    Store::Instance()->addUpdateNewCountCallback(&counter);
    for (int i = 0; i < 3; ++i) Store::Instance()->OnVoiceWorld(20, "v", "ab", 2);
    // The leading 0 is reported on registration, before any message; after that each voice adds
    // one report.
    EXPECT_EQ(counter.counts, (std::vector<int>{0, 1, 2, 3}));
    // The speaker is announced once, with the first message. Each later voice hands the window the
    // latest messages again and not just the added one, hence "1," then "1,2," then "1,2,3,".
    const std::vector<std::string> expected = {"world man 20:小红,", "world new 1,", "world new 1,2,", "world new 1,2,3,"};
    EXPECT_EQ(window.log, expected);
    window.log.clear();
    Store::Instance()->reqInitWorldMan();
    EXPECT_EQ(window.log, (std::vector<std::string>{"world man 20:小红,"}));
    // Marked read, the count is recomputed.
    Store::Instance()->onReadContentWorld();
    EXPECT_EQ(counter.counts.back(), 0);
    Store::Instance()->removeUpdateNewCoutCallback(&counter);
    Store::Instance()->RemoveDelegate(&window);
}

TEST_F(ChatTest, AnOwnPrivateMessage) {
    Name(10001, "我", 1);
    Name(30, "小刚", 1);
    Window window;
    Store::Instance()->SetDelegate(&window);
    // The last argument marks the message as the player's own, so 30 is the person written to. The
    // contact list and the conversation are keyed by that partner, not by 10001.
    Store::Instance()->OnVoicePrivate(30, "到了吗", "a", 1, true);
    EXPECT_EQ(window.log, (std::vector<std::string>{"link man 30:小刚,", "private 30 new 1,"}));
    Store::Instance()->OnVoiceWorld(10001, "me", nullptr, 0);
    EXPECT_EQ(window.log.back(), "world new 2,");  // the own id is never noted as a speaker
    window.log.clear();
    Store::Instance()->reqInitLinkMan();
    EXPECT_EQ(window.log, (std::vector<std::string>{"link man 30:小刚,"}));
    Store::Instance()->RemoveDelegate(&window);
}

// Opening a channel gives the newest ten messages and restarts the paging; each further request
// steps back ten. With 25 messages that makes 16 to 25, 6 to 15, then the remaining 1 to 5, and
// after that the window is told there is nothing older.
TEST_F(ChatTest, PagesOfTen) {
    Name(20, "小红", 0);
    for (int i = 0; i < 25; ++i) Store::Instance()->OnVoiceWorld(20, "v", nullptr, 0);
    Store::Instance()->onReadContentWorld();
    Window window;
    Store::Instance()->SetDelegate(&window);
    Store::Instance()->reqInitContentWorld();
    Store::Instance()->reqContentWorld();
    Store::Instance()->reqContentWorld();
    Store::Instance()->reqContentWorld();
    const std::vector<std::string> expected = {
        "world new 16,17,18,19,20,21,22,23,24,25,", "world old 6,7,8,9,10,11,12,13,14,15,", "world old 1,2,3,4,5,",
        "no old"};
    EXPECT_EQ(window.log, expected);

    // A private conversation pages the same way, only for a contact.
    window.log.clear();
    for (int i = 0; i < 12; ++i) Store::Instance()->OnVoicePrivate(20, "p", nullptr, 0, false);
    // The window is attached while the twelve private voices arrive, so their notices have to be
    // cleared before the paging is compared.
    window.log.clear();
    // No conversation exists with 99, and the two requests for it together yield a single "no
    // old". For 20 the numbering goes on from the 25 world voices: 26 to 37, of which the newest
    // ten start at 28.
    Store::Instance()->reqInitContentPrivate(99);
    Store::Instance()->reqContentPrivate(99);
    Store::Instance()->reqInitContentPrivate(20);
    Store::Instance()->reqContentPrivate(20);
    Store::Instance()->reqContentPrivate(20);
    const std::vector<std::string> privatePages = {
        "no old", "private 20 new 28,29,30,31,32,33,34,35,36,37,", "private 20 old 26,27,", "no old"};
    EXPECT_EQ(window.log, privatePages);
    Store::Instance()->RemoveDelegate(&window);
}

// A voice from an unknown id is held back from the window, though already counted, until the
// look-up reply supplies a name. Speaker and message are then shown together.
TEST_F(ChatTest, AnUnresolvedSenderIsNamedByTheLookUp) {
    Window window;
    Counter counter;
    Store::Instance()->SetDelegate(&window);
    Store::Instance()->addUpdateNewCountCallback(&counter);
    Deliver(2, Utf("谁") + I({0}) + I({40}) + Utf(""));
    EXPECT_EQ(Store::Instance()->GetNewCount(), 1);  // counted while it waits
    EXPECT_TRUE(window.log.empty());
    ASSERT_EQ(lookups.sent.size(), 1u);
    // A reference into the recorder's vector, valid only until another look-up is recorded there.
    // It is last used while the reply is being built, before that is delivered.
    const Sent& request = lookups.sent[0];
    EXPECT_EQ(request.opcode, 0x125300u);
    ASSERT_EQ(request.body.size(), 16u);
    // Bytes 4 to 7 hold the request's id, which isn't predicted here. The checks go around it, and
    // the reply copies it so that it matches the request.
    EXPECT_EQ(Bytes(request.body.begin(), request.body.begin() + 4), Hex("14000000"));
    EXPECT_EQ(Bytes(request.body.begin() + 8, request.body.end()), Hex("01000000 28000000"));
    // The kind-20 reply with the request's id: id 40, name, three ints (the third the gender).
    Incoming reply(0x145300, 0,
                   Hex("14000000") + Bytes(request.body.begin() + 4, request.body.begin() + 8) + I({1, 40}) +
                       Utf("小丽") + I({0, 0, 1}));
    CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(reply.packet);
    EXPECT_EQ(window.log, (std::vector<std::string>{"world man 40:小丽,", "world new 1,"}));
    EXPECT_EQ(Store::Instance()->getPlayerInfoByPid(40).gender, 1);
    // Asking for an id that was never resolved gives an empty name.
    EXPECT_EQ(Store::Instance()->getPlayerInfoByPid(41).name, "");
    Store::Instance()->removeUpdateNewCoutCallback(&counter);
    Store::Instance()->RemoveDelegate(&window);
}

TEST_F(ChatTest, ASenderInTheStageIsNamedFromIt) {
    NiPointer<BasicStage> stage = new BasicStage(nullptr, 100006);
    NiPointer<Player> other = new Player(nullptr);
    other->SetId(50);
    other->SetName("小华");
    other->SetGender(1);
    stage->GetPlayerManager().AddPlayer(other);
    // The stage must be attached to the actor before the voice arrives, since the sender is found
    // among the players of the actor's stage. A hit there makes the look-up request unnecessary.
    actor->SetStage(stage);
    Store::Instance()->OnVoiceScene(50, "hi", nullptr, 0);
    EXPECT_TRUE(lookups.sent.empty());
    EXPECT_EQ(Store::Instance()->getPlayerInfoByPid(50).name, "小华");
    EXPECT_EQ(Store::Instance()->getPlayerInfoByPid(50).gender, 1);
}

TEST_F(ChatTest, EachChannelKeepsAtMostTwoHundred) {
    Name(20, "小红", 0);
    Counter counter;
    Store::Instance()->addUpdateNewCountCallback(&counter);
    // These 150 are marked read before 100 more arrive. Of the 250, the limit of 200 drops the 50
    // oldest, all of them read, which leaves 51 to 250.
    for (int i = 0; i < 150; ++i) Store::Instance()->OnVoiceWorld(20, "v", "0123456789", 10);
    Store::Instance()->onReadContentWorld();
    for (int i = 0; i < 100; ++i) Store::Instance()->OnVoiceWorld(20, "v", "0123456789", 10);
    // The oldest read ones went first; the hundred unread stay counted.
    EXPECT_EQ(Store::Instance()->GetNewCount(), 100);
    Window window;
    Store::Instance()->SetDelegate(&window);
    Store::Instance()->reqInitContentWorld();
    EXPECT_EQ(window.log[0].substr(0, 14), "world new 241,");
    // The opening page starts at 241 and each request goes ten further back, so log[19] starts at
    // 241 - 190 = 51. The twentieth request finds nothing older, which makes 21 entries with the
    // opening page.
    for (int i = 0; i < 20; ++i) Store::Instance()->reqContentWorld();
    ASSERT_EQ(window.log.size(), 21u);
    EXPECT_EQ(window.log[19], "world old 51,52,53,54,55,56,57,58,59,60,");
    EXPECT_EQ(window.log[20], "no old");
    // Unread ones only: the oldest unread go.
    for (int i = 0; i < 250; ++i) Store::Instance()->OnVoiceScene(20, "s", nullptr, 0);
    // Of 250 unread scene voices 50 are dropped and 200 count. The hundred world voices counted
    // earlier are no longer part of the total by now.
    EXPECT_EQ(Store::Instance()->GetNewCount(), 200);
    Store::Instance()->removeUpdateNewCoutCallback(&counter);
    Store::Instance()->RemoveDelegate(&window);
}

TEST_F(ChatTest, AListenerRemovedDuringAReportHearsNothingMore) {
    Counter first;
    Counter second;
    Store::Instance()->addUpdateNewCountCallback(&first);
    Store::Instance()->addUpdateNewCountCallback(&second);
    // Set after both registrations, so that no report made while registering can take second off
    // too early. The check also relies on first being called before second; the other way round,
    // second would hold two reports.
    first.remove = &second;
    Store::Instance()->OnVoiceWorld(20, "v", nullptr, 0);
    EXPECT_EQ(first.counts.size(), 3u);
    EXPECT_EQ(second.counts.size(), 1u);  // only its own registration's report
    Store::Instance()->removeUpdateNewCoutCallback(&first);
}

// The chat window's side of a recording: sends what it is given as a world voice.
class Recorder : public ChatCmdUtil::IVoiceResultCallback {
public:
    void OnVoiceResult(const std::string& text, const char* data, int length) override {
        // Keeps the text and length only; the audio itself is checked in the packet sent on the
        // next line.
        results.emplace_back(text, length);
        ChatCmdUtil::Instance()->SendVoiceWorld(text, data, length);
    }
    std::vector<std::pair<std::string, int>> results;
};

TEST_F(ChatTest, VoiceResults) {
    engine::testing::JavaCallRecorder java;
    java.record(GetHostActivityClass(), "startVoiceListening", "()V");
    java.record(GetHostActivityClass(), "stopVoiceListening", "()V");
    VoiceUtil::StartListening();
    VoiceUtil::StopListening();
    EXPECT_EQ(java.count("startVoiceListening"), 1u);
    EXPECT_EQ(java.count("stopVoiceListening"), 1u);

    Recorder recorder;
    ChatCmdUtil::Instance()->SetVoiceResultCallback(&recorder);
    // One byte over the limit: the callback still gets the text, but with length 0, and the packet
    // goes out without audio.
    nativeVoiceListeningDone("长", java::ByteArray(61441, 0));
    nativeVoiceListeningDone("短", java::ByteArray{1, 0, 2});
    const std::vector<std::pair<std::string, int>> expected = {{"长", 0}, {"短", 3}};
    EXPECT_EQ(recorder.results, expected);
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[0].body, Utf("长") + I({0}));
    EXPECT_EQ(sender.sent[1].body, Utf("短") + I({3}) + Hex("010002"));

    // The actor released before a result: nothing is sent, nothing is touched.
    Game::Instance()->SetPlayer(nullptr);
    actor = nullptr;
    engine::testing::runPasses(1);
    nativeVoiceListeningDone("迟", java::ByteArray{4});
    EXPECT_EQ(recorder.results.size(), 3u);
    EXPECT_EQ(sender.sent.size(), 2u);
    // Taken off before the recorder leaves scope, as the utility holds a plain pointer to it. The
    // result after this must leave the list at three.
    ChatCmdUtil::Instance()->RemoveVoiceResultCallback(&recorder);
    nativeVoiceListeningDone("无人", java::ByteArray{4});  // no callback: nothing
    EXPECT_EQ(recorder.results.size(), 3u);
}

}  // namespace
