// The stage service over loopback with raw clients: the scene query, entering with the scene's players,
// walks relayed and kept as the session's last target, residents moved, added and removed from the test,
// the NPC list and touches, the map transmission with its leave notice, and scene commands heard by the
// subscribed modules.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "StageModule.h"
#include "stage/Player.h"

namespace devserver {
namespace {

using testkit::Ints;
using testkit::TestClient;

std::string Floats(std::initializer_list<float> values) {
    CUtlBuffer b;
    for (float v : values) b.PutFloat(v);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

std::string Body(const Frame& frame) { return std::string(frame.body.begin(), frame.body.end()); }

// A body to read from, as the app reads it.
struct Reader {
    explicit Reader(const Frame& frame) {
        if (!frame.body.empty()) buffer.Put(frame.body.data(), static_cast<int>(frame.body.size()));
    }
    CUtlBuffer buffer;
};

// The user ids of a player list or join, read as the app reads player records.
std::vector<int> Players(const Frame& frame, int count) {
    Reader bodyReader(frame);
    CUtlBuffer& body = bodyReader.buffer;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        NiPointer<Player> player = new Player(nullptr);
        EXPECT_TRUE(player->Deserialize(body));
        ids.push_back(player->GetId());
    }
    EXPECT_EQ(body.GetBytesRemaining(), 0);
    return ids;
}

class StageModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        data_ = server_.Find<PlayerDataModule>();
        stage_ = server_.Find<StageModule>();
        ASSERT_NE(stage_, nullptr);
    }
    std::unique_ptr<TestClient> Connect(int userId) {
        data_->BindNextConnection(userId);
        auto client = std::make_unique<TestClient>(server_.SocketPort());
        EXPECT_FALSE(client->ReadToken().empty());
        return client;
    }
    // The next frame, which must be of that opcode.
    static Frame Next(TestClient& client, std::uint32_t opcode) {
        Frame frame;
        EXPECT_TRUE(client.Read(frame)) << std::hex << opcode;
        EXPECT_EQ(frame.opcode, opcode);
        return frame;
    }
    // Queries and enters; the enter reply and the player list.
    Frame Enter(TestClient& client, int* listed) {
        client.Send(0x125A01, 0);
        Next(client, 0x145A01);
        client.Send(0x125A02, 0);
        Frame reply = Next(client, 0x145A02);
        Frame list = Next(client, 0x145A8D);
        *listed = static_cast<int>(list.subCommand);
        last_list_ = list;
        return reply;
    }
    // A query answered: everything the client sent before has been handled.
    static std::uint32_t Sync(TestClient& client) {
        client.Send(0x125A01, 0);
        return Next(client, 0x145A01).subCommand;
    }
    std::vector<std::string> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

    Server server_;
    PlayerDataModule* data_ = nullptr;
    StageModule* stage_ = nullptr;
    Frame last_list_;
    std::mutex mutex_;
    std::vector<std::string> records_;
};

TEST_F(StageModuleTest, ANewSessionEntersTheHubWithItsResidentsAndNpcs) {
    auto me = Connect(10001);
    me->Send(0x125A01, 0);
    EXPECT_EQ(Next(*me, 0x145A01).subCommand, 100006u);
    me->Send(0x125A02, 0);
    Frame reply = Next(*me, 0x145A02);
    EXPECT_EQ(reply.subCommand, 1u);
    Reader entryReader(reply);
    CUtlBuffer& entry = entryReader.buffer;
    EXPECT_EQ(entry.GetInt(), 1136);
    EXPECT_EQ(entry.GetInt(), 1000);
    std::string facing;
    entry.GetUTF(facing, 128);
    EXPECT_EQ(facing, "ru");
    Frame list = Next(*me, 0x145A8D);
    ASSERT_EQ(list.subCommand, 3u);
    EXPECT_EQ(Players(list, 3), (std::vector<int>{10003, 10004, 10005}));
    {
        Reader bodyReader(list);
    CUtlBuffer& body = bodyReader.buffer;
        NiPointer<Player> first = new Player(nullptr);
        NiPointer<Player> second = new Player(nullptr);
        ASSERT_TRUE(first->Deserialize(body) && second->Deserialize(body));
        EXPECT_EQ(first->GetName(), "张伟");
        EXPECT_EQ(first->GetX(), 600);
        EXPECT_TRUE(first->GetBuddyInfo().text.empty());
        EXPECT_EQ(second->GetBuddyInfo().text, "小花猫");
        EXPECT_EQ(second->GetBuddyInfo().values[12], 13);
    }

    me->Send(0x125A08, 1);
    Frame npcs = Next(*me, 0x145A08);
    EXPECT_EQ(npcs.subCommand, 1u);
    Reader nReader(npcs);
    CUtlBuffer& n = nReader.buffer;
    ASSERT_EQ(n.GetInt(), 3);
    const char* names[] = {"校长爷爷", "图书管理员", "魔方精灵"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(n.GetInt(), 2001 + i);
        EXPECT_EQ(n.GetInt(), 10610001 + i);
        n.GetInt();
        n.GetInt();
        std::string name;
        n.GetUTF(name, 128);
        EXPECT_EQ(name, names[i]);
    }
    Frame tasks = Next(*me, 0x145A08);
    EXPECT_EQ(tasks.subCommand, 5u);
    EXPECT_EQ(Body(tasks), Ints({3, 2001, 1, 2002, 0, 2003, 2}));

    me->Send(0x125A08, 4, Ints({2002}));
    Sync(*me);
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "npc 2002 touched by 10001"), records.end());
}

TEST_F(StageModuleTest, WalksJoinsAndLeavesReachTheOthersInTheScene) {
    auto me = Connect(10001);
    int listed = 0;
    Enter(*me, &listed);
    auto other = Connect(10002);
    Enter(*other, &listed);
    EXPECT_EQ(Players(last_list_, listed), (std::vector<int>{10003, 10004, 10005, 10001}));
    EXPECT_EQ(Players(Next(*me, 0x145A85), 1), (std::vector<int>{10002}));

    StageModule::Point target;
    EXPECT_FALSE(stage_->LastTargetOfUser(10001, &target));  // none yet for a new session
    me->Send(0x125A04, 0, Floats({1136, 1000, 1600, 600}));
    Frame walk = Next(*other, 0x145A04);
    EXPECT_EQ(Body(walk), Ints({10001}) + Floats({1136, 1000, 1600, 600}));
    ASSERT_TRUE(stage_->LastTargetOfUser(10001, &target));
    EXPECT_FLOAT_EQ(target.x, 1600);
    EXPECT_FLOAT_EQ(target.y, 600);
    EXPECT_FALSE(stage_->LastTargetOfUser(10002, &target));
    me->Send(0x125A04, 0, Floats({1, 2, NAN, 4}));  // dropped
    Sync(*me);
    ASSERT_TRUE(stage_->LastTargetOfUser(10001, &target));
    EXPECT_FLOAT_EQ(target.x, 1600);

    // A third pupil enters after the walk: the walker stands at its target.
    auto third = Connect(10006);
    Enter(*third, &listed);
    Reader bodyReader(last_list_);
    CUtlBuffer& body = bodyReader.buffer;
    for (int i = 0; i < listed; ++i) {
        NiPointer<Player> p = new Player(nullptr);
        ASSERT_TRUE(p->Deserialize(body));
        if (p->GetId() == 10001) {
            EXPECT_EQ(p->GetX(), 1600);
        }
    }
    Next(*me, 0x145A85);
    Next(*other, 0x145A85);

    const std::vector<TestClient*> everyone = {me.get(), other.get(), third.get()};
    ASSERT_TRUE(stage_->MoveResident(10003, 700, 1100));
    for (TestClient* c : everyone) {
        EXPECT_EQ(Body(Next(*c, 0x145A04)), Ints({10003}) + Floats({600, 1000, 700, 1100}));
    }
    ASSERT_TRUE(stage_->AddResident(100006, 10007, 300, 1100, "lu"));
    for (TestClient* c : everyone) {
        EXPECT_EQ(Players(Next(*c, 0x145A85), 1), (std::vector<int>{10007}));
    }
    ASSERT_TRUE(stage_->RemoveResident(10007));
    for (TestClient* c : everyone) {
        EXPECT_EQ(Next(*c, 0x145A86).subCommand, 10007u);
    }

    // The teaching building's door sends the walker to the classroom; the others see it leave.
    me->Send(0x125A03, 0, Ints({7, 407}));
    EXPECT_EQ(Next(*me, 0x145A0C).subCommand, 100014u);
    EXPECT_EQ(Next(*other, 0x145A86).subCommand, 10001u);
    EXPECT_EQ(Next(*third, 0x145A86).subCommand, 10001u);
    EXPECT_EQ(Sync(*me), 100014u);

    third->Close();
    EXPECT_EQ(Next(*other, 0x145A86).subCommand, 10006u);
}

TEST_F(StageModuleTest, SceneCommandsReachEverySubscriberUntilUnsubscribed) {
    struct Heard {
        int scene;
        std::uint32_t sub;
        int value;
    };
    std::mutex mutex;
    std::vector<Heard> first, second;
    auto hear = [&mutex](std::vector<Heard>& into) {
        return [&mutex, &into](Connection&, int scene, std::uint32_t sub, CUtlBuffer& body) {
            std::lock_guard<std::mutex> lock(mutex);
            into.push_back({scene, sub, body.GetInt()});
        };
    };
    const int a = stage_->SubscribeSceneCmd(hear(first));
    const int b = stage_->SubscribeSceneCmd(hear(second));
    auto me = Connect(10001);
    me->Send(0x125A0D, 13, Ints({5, 6, 7}));
    Sync(*me);
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(first[0].scene, 100006);
        EXPECT_EQ(first[0].sub, 13u);
        EXPECT_EQ(first[0].value, 5);
        EXPECT_EQ(second[0].value, 5);  // each reads the body from its start
    }
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "scene command 13 by 10001: 5 6 7"), records.end());

    stage_->UnsubscribeSceneCmd(a);
    stage_->UnsubscribeSceneCmd(b);
    me->Send(0x125A0D, 14, Ints({1}));
    Sync(*me);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

// The teaching hall: the test sends the child there; a game finished there (scene command 10, its subject)
// finishes the subject's first daily task not done today, which also leaves the current list.
TEST_F(StageModuleTest, AGameFinishedInTheTeachingHallFinishesADailyTask) {
    auto me = Connect(10008);
    EXPECT_FALSE(stage_->SendUserToScene(10008, 123));
    ASSERT_TRUE(stage_->SendUserToScene(10008, PlayerDataModule::kTeachingHall));
    EXPECT_EQ(Next(*me, 0x145A0C).subCommand, 100016u);
    EXPECT_EQ(Sync(*me), 100016u);
    int listed = 0;
    Enter(*me, &listed);
    EXPECT_EQ(Players(last_list_, listed), std::vector<int>{10002});
    me->Send(0x125A08, 1);
    Reader npcs(Next(*me, 0x145A08));
    ASSERT_EQ(npcs.buffer.GetInt(), 3);
    EXPECT_EQ(npcs.buffer.GetInt(), 1070);
    Next(*me, 0x145A08);  // the task states

    // 14001001 was done today when the session began; 14002001 long ago and is no current task.
    me->Send(0x125700, 0);
    Reader list(Next(*me, 0x145700));
    const int tasks = list.buffer.GetInt();
    for (int i = 0; i < tasks; ++i) {
        list.buffer.GetInt();
        const int params = list.buffer.GetInt();
        for (int k = 0; k < 2 * params; ++k) list.buffer.GetInt();
    }
    const int done = list.buffer.GetInt();
    std::map<int, int> history;
    for (int i = 0; i < done; ++i) {
        const int id = list.buffer.GetInt();
        history[id] = list.buffer.GetInt();
    }
    EXPECT_GT(history[14001001], history[14002001]);

    const struct {
        std::uint32_t sub;
        int subject;
        int finished;  // 0: none
    } cases[] = {{10, 1, 14001002}, {10, 1, 14001003}, {11, 1, 0}, {13, 1, 0}, {10, 2, 14002002},
                 {10, 1, 14001004}, {10, 1, 0}, {10, 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        me->Send(0x125A0D, c.sub, Ints({c.subject}) + (c.sub == 13 ? Ints({100, 1}) : std::string()));
        if (c.finished != 0) {
            const Frame finished = Next(*me, 0x145700);
            EXPECT_EQ(finished.subCommand, 7u);
            EXPECT_EQ(Body(finished).substr(0, 4), Ints({c.finished}));
            const Frame removed = Next(*me, 0x145700);
            EXPECT_EQ(removed.subCommand, 4u);
            EXPECT_EQ(Body(removed), Ints({c.finished}));
        }
        EXPECT_EQ(Sync(*me), 100016u) << "nothing more came";
    }
    // Elsewhere the same command finishes nothing.
    ASSERT_TRUE(stage_->SendUserToScene(10008, StageModule::kHub));
    Next(*me, 0x145A0C);
    me->Send(0x125A0D, 10, Ints({3}));
    EXPECT_EQ(Sync(*me), 100006u);
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "daily task 14002002 finished by 10008"), records.end());
}

TEST_F(StageModuleTest, TheTestSetsTheSceneAndFailsAQuery) {
    auto me = Connect(10001);
    ASSERT_TRUE(stage_->SetSceneOfUser(10001, 100009));
    EXPECT_EQ(Sync(*me), 100009u);
    stage_->FailNextSceneQuery();
    EXPECT_EQ(Sync(*me), 0u);
    EXPECT_EQ(Sync(*me), 100009u);
    // A scene the table does not have cannot be entered.
    ASSERT_TRUE(stage_->SetSceneOfUser(10001, 123));
    EXPECT_EQ(Sync(*me), 123u);
    me->Send(0x125A02, 0);
    EXPECT_EQ(Next(*me, 0x145A02).subCommand, 0u);
}

}  // namespace
}  // namespace devserver
