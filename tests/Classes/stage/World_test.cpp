/*
 * Plays the server for the world list, world entry and dungeon handshake: each test calls a
 * method, delivers reply packets by hand and compares the packets sent, the parent's log, the
 * dialogs and the message boxes. The world runs through a fixed order of count, page and enter
 * request, so a reply counts only once the step before it has been made. List() takes a test
 * through the first two steps. Time is moved by the test clock, which is how the silent-server
 * cases reach their dialog. The last test leaves packets aside and drives the picker view
 * directly.
 */
#include "stage/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountStore.h"
#include "StageSpineKit.h"
#include "engine/2d/Layer.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "stage/Dungeon.h"
#include "util/ModalAlertDialog.h"

namespace {

using stagetest::Ints;
using stagetest::Sent;

// A reply carries its request's opcode with 0x14 in place of 0x12: 0x121007 is answered by
// 0x141007, 0x121005 by 0x141005.
constexpr uint32_t kCountReq = 0x121007;
constexpr uint32_t kPageReq = 0x121005;
constexpr uint32_t kEnterReq = 0x121006;

// The record world and dungeon entry hand to the actor.
std::string ActorRecord(int userId) {
    // The fields set here are what tests read back from the actor later, such as grade 3. The
    // string is built from pointer and length, so zero bytes inside the record do not cut it
    // short.
    devserver::Account account;
    account.userId = userId;
    account.name = "王小明";
    account.gender = 1;
    account.grade = 3;
    CUtlBuffer b;
    devserver::EncodePlayerRecord(account, 1766000000, b);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

// With `claimed` left negative the header tells the true number of pairs. Another value puts a
// count there that the body need not back, for example 5000 in front of a single world.
std::string Page(std::initializer_list<std::pair<int, int>> worlds, int claimed = -1) {
    CUtlBuffer b;
    const short head[2] = {0, static_cast<short>(claimed < 0 ? static_cast<int>(worlds.size()) : claimed)};
    b.Put(head, sizeof head);  // int16 first index, int16 n
    for (const auto& w : worlds) {
        b.PutInt(w.first);
        b.PutInt(w.second);
    }
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

// A running scene with a layer, so that busy notes show.
void ShowScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::runPasses(1);
}

class WorldTest : public stagetest::SpineTest {
protected:
    // The scene must be running before the world starts. Old message boxes are cleared because
    // tests count them from zero.
    void SetUp() override {
        SpineTest::SetUp();
        ShowScene();
        engine::testing::clearMessageBoxes();
        world = new World(&parent);
        world->OnInit();
    }
    // The world is shut down before its reference is dropped. The world id sits in the Game
    // singleton, which outlives the test, so it goes back to 0 for the next one.
    void TearDown() override {
        if (world) world->OnShutdown();
        world = nullptr;
        Game::Instance()->SetWorldId(0);
        SpineTest::TearDown();
    }
    // The list asked for, its count answered, its page answered.
    void List(int count, const std::string& page) {
        // The count travels in the upper 16 bits of the reply's sub value, so 12 worlds are sent
        // as 0x000C0000.
        world->StartWorldList();
        parent.Deliver(0x141007, static_cast<uint32_t>(count) << 16);
        parent.Deliver(0x141005, 0, page);
    }
    std::vector<Sent> SentOf(uint32_t opcode) const {
        std::vector<Sent> out;
        for (const Sent& s : parent.sent) {
            if (s.opcode == opcode) out.push_back(s);
        }
        return out;
    }
    static bool NoteShown() { return ModalAlertDialog::GetNoticeCover() != nullptr; }

    NiPointer<World> world;
};

TEST_F(WorldTest, TheCountGivesTheFirstPagesBounds) {
    // The page request asks for at most ten worlds: 23 gives 0x0A, 7 gives 7, and an empty list
    // still asks, with 0.
    const struct {
        int count;
        uint32_t sub;
    } cases[] = {{23, 0x0000000A}, {7, 0x00000007}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        parent.sent.clear();
        world->StartWorldList();
        EXPECT_EQ(parent.sent, (std::vector<Sent>{{kCountReq, 0, ""}}));
        EXPECT_TRUE(NoteShown());
        parent.Deliver(0x141007, (static_cast<uint32_t>(c.count) << 16) | 0x1234);  // low bits unused
        EXPECT_EQ(SentOf(kPageReq), (std::vector<Sent>{{kPageReq, c.sub, ""}}));
        // The page number is the truncated quotient: 23 / 10 gives 2, while 7 and 0 give 0.
        EXPECT_EQ(static_cast<WorldList*>(world->GetCurrentState())->GetPageNum(), c.count / 10);
    }
}

TEST_F(WorldTest, TheFirstWorldIsEnteredAtOnceWithItsName) {
    List(12, Page({{1, 30}, {99, 10}}));
    ASSERT_EQ(world->GetWorlds().Count(), 2);
    EXPECT_EQ(world->GetWorlds()[0]->name, "智慧一区");
    EXPECT_EQ(world->GetWorlds()[0]->load, 30);
    EXPECT_EQ(world->GetWorlds()[1]->name, "");  // no server-name row
    // The sub value is the world id. The body is 1 for a world taken from the list; EnterWorld
    // sends its second argument there instead.
    EXPECT_EQ(SentOf(kEnterReq), (std::vector<Sent>{{kEnterReq, 1, Ints({1})}}));
    EXPECT_EQ(Game::Instance()->GetWorldId(), 1);  // set with the request
    EXPECT_TRUE(NoteShown());
    EXPECT_NE(dynamic_cast<SelectWorld*>(world->GetCurrentState()), nullptr);

    // Sub value 0 means accepted, and the body is the player record that makes the actor ready.
    // Comparing the whole log also proves that the scene changes just once.
    parent.Deliver(0x141006, 0, ActorRecord(stagetest::kLocalUser));
    EXPECT_TRUE(actor->IsDataReady());
    EXPECT_EQ(actor->GetGrade(), 3);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"change EnterScene 0 0"}));
    EXPECT_FALSE(NoteShown());
}

// The second page claims 5000 worlds but holds one pair. Even that one complete pair must not lead
// to an enter request.
TEST_F(WorldTest, AnEmptyOrShortPageSelectsNothing) {
    List(3, Page({}));
    EXPECT_NE(dynamic_cast<WorldList*>(world->GetCurrentState()), nullptr);
    EXPECT_FALSE(NoteShown());
    EXPECT_TRUE(SentOf(kEnterReq).empty());
    parent.Deliver(0x141005, 0, Page({{1, 30}}, 5000));  // more worlds than the body holds
    EXPECT_TRUE(SentOf(kEnterReq).empty());
}

// Each refusal shows a box and moves on to the next world of the page. The third leaves no world
// to try, so it also brings the retry or exit dialog; a new list is not fetched until the player
// presses.
TEST_F(WorldTest, RefusedWorldsGiveWayToTheNextUntilAllRefused) {
    List(3, Page({{1, 100}, {2, 90}, {3, 80}}));
    parent.Deliver(0x141006, static_cast<uint32_t>(-1));
    parent.Deliver(0x141006, static_cast<uint32_t>(-2));
    parent.Deliver(0x141006, static_cast<uint32_t>(-1));
    EXPECT_EQ(SentOf(kEnterReq), (std::vector<Sent>{{kEnterReq, 1, Ints({1})}, {kEnterReq, 2, Ints({1})},
                                                    {kEnterReq, 3, Ints({1})}}));
    const std::vector<engine::MessageBoxRecord> boxes = engine::testing::messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The first box belongs to reply -1 (full) and the second to -2 (bad parameter). Both refusals
    // lead on to the next world.
    EXPECT_EQ(boxes[0].text, "服务器满，不能进了，请重新选择服务器");
    EXPECT_EQ(boxes[1].text, "参数错误，请重新选择服务器");
    EXPECT_EQ(boxes[0].title, "错误");
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].message, "服务器都已满，请稍后再试");
    EXPECT_EQ(Dialogs()[0].first, "重试");
    EXPECT_EQ(Dialogs()[0].second, "退出");
    EXPECT_EQ(SentOf(kCountReq).size(), 1u);

    Press(0);  // a new list, once
    EXPECT_EQ(SentOf(kCountReq).size(), 2u);
    parent.Deliver(0x141007, 1u << 16);
    parent.Deliver(0x141005, 0, Page({{3, 10}}));
    // The new list holds a single world, so one refusal is enough to exhaust it and raise the
    // second dialog.
    parent.Deliver(0x141006, static_cast<uint32_t>(-1));
    ASSERT_EQ(Dialogs().size(), 2u);
    Press(1);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"cmd Exit 0"}));
    EXPECT_EQ(SentOf(kCountReq).size(), 2u);
}

TEST_F(WorldTest, OtherRepliesAndTimeOutsOfferToAskAgain) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        Sent again;
    };
    const std::vector<Case> cases = {
        {"an unknown reply", [this] { parent.Deliver(0x141006, 5); }, {kEnterReq, 2, Ints({100006})}},
        {"no reply to the enter request", [] { engine::testing::advance(10.5); }, {kEnterReq, 2, Ints({100006})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs and packets of the previous case are dropped, so each case counts its own from
        // zero.
        host::EngineJavaHelper::Clear();
        parent.sent.clear();
        world->EnterWorld(2, 100006);  // a stage's scene change: straight to the world
        c.fail();
        EXPECT_FALSE(NoteShown());
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].message, "进入失败，请重试");
        Press(0);
        // The retry must repeat the same world and body, not fall back to the list.
        EXPECT_EQ(parent.sent.back(), c.again);
    }

    // The list that never answers.
    host::EngineJavaHelper::Clear();
    parent.sent.clear();
    world->StartWorldList();
    // The two steps bracket the time limit: nothing at 9.0 seconds, the dialog by 10.5.
    engine::testing::advance(9.0);
    EXPECT_TRUE(Dialogs().empty());
    engine::testing::advance(1.5);
    ASSERT_EQ(Dialogs().size(), 1u);
    Press(0);
    EXPECT_EQ(SentOf(kCountReq).size(), 2u);
    // An answer in time stops the clock.
    parent.Deliver(0x141007, 0);
    parent.Deliver(0x141005, 0, Page({}));
    // Eleven seconds is past the limit, so a clock still running would add a second dialog to the
    // one already counted.
    engine::testing::advance(11.0);
    EXPECT_EQ(Dialogs().size(), 1u);
}

// A world entered directly has no list behind it to take the next one from, so a refusal asks for
// the count instead of trying another world.
TEST_F(WorldTest, ARefusedWorldEnteredDirectlyFetchesTheList) {
    world->EnterWorld(7, 100006);
    parent.Deliver(0x141006, static_cast<uint32_t>(-1));
    EXPECT_EQ(SentOf(kCountReq).size(), 1u);
    EXPECT_NE(dynamic_cast<WorldList*>(world->GetCurrentState()), nullptr);
}

class DungeonTest : public WorldTest {};

TEST_F(DungeonTest, TheHandshakeSendsOneReadyAndTheGoStartsTheStageState) {
    NiPointer<Dungeon> dungeon = new Dungeon(&parent, 12, 100009);
    // The fixture's world has its own handler on the same dispatcher. It is taken off so that the
    // count below covers the dungeon alone.
    parent.dispatcher.RemoveHandler(world->GetPacketHandler());
    dungeon->OnInit();
    EXPECT_EQ(parent.sent.back(), (Sent{0x126501, 12, Ints({100009})}));
    EXPECT_EQ(parent.dispatcher.Count(), 1);  // only the handshake's handler
    parent.Deliver(0x146502, 0);  // a go before the reply is not the go
    EXPECT_TRUE(parent.log.empty());
    parent.Deliver(0x146501, 0, Ints({5, 6}) + ActorRecord(stagetest::kLocalUser));
    // The reply is delivered twice on purpose: the ready packet may go out only once, however
    // often the reply comes.
    parent.Deliver(0x146501, 0, Ints({5, 6}) + ActorRecord(stagetest::kLocalUser));
    EXPECT_TRUE(actor->IsDataReady());
    EXPECT_EQ(SentOf(0x126502), (std::vector<Sent>{{0x126502, 0, ""}}));
    parent.Deliver(0x146502, 0);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"change EnterScene 0 0"}));
    dungeon->OnShutdown();
}

// Both ways to fail are covered in turn: a reply with sub value 1, which the retry answers with a
// fresh request, then a good reply whose go never comes.
TEST_F(DungeonTest, AFailedOrSilentHandshakeOffersToAskAgain) {
    NiPointer<Dungeon> dungeon = new Dungeon(&parent, 16, 100013);
    dungeon->OnInit();
    parent.Deliver(0x146501, 1);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].message, "进入失败，请重试");
    EXPECT_TRUE(SentOf(0x126502).empty());
    Press(0);
    EXPECT_EQ(SentOf(0x126501).size(), 2u);
    parent.Deliver(0x146501, 0, Ints({0, 0}) + ActorRecord(stagetest::kLocalUser));
    engine::testing::advance(10.5);  // no go
    ASSERT_EQ(Dialogs().size(), 2u);
    Press(1);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"cmd Exit 0"}));
    dungeon->OnShutdown();
}

}  // namespace

namespace {

class Picker : public SelectWorldScene::IListener {
public:
    void OnSelect(int worldId) override { chosen.push_back(worldId); }
    std::vector<int> chosen;
};

TEST_F(WorldTest, ThePickerShowsTenWorldsWithStarsAndTakesTheFirstChoice) {
    Picker picker;
    SelectWorldScene* view = nullptr;
    engine::Scene* scene = SelectWorldScene::createScene(&picker, &view);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetRoot(), nullptr);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
    for (int i = 0; i < SelectWorldScene::kButtonCount; ++i) {
        EXPECT_FALSE(SelectWorldScene::FindButton(view->GetRoot(), i)->isVisible()) << i;
    }
    // Eleven items meet ten buttons, so the last has nowhere to show. Stars are load / 20 + 1,
    // capped at 5: 19 gives 1, 20 gives 2, 59 gives 3, 60 gives 4, and 100 would give 6 but shows
    // 5.
    const int loads[] = {0, 40, 80, 100, 19, 20, 59, 60, 99, 5, 77};
    std::vector<SelectWorldScene::item_t> items;
    for (int i = 0; i < 11; ++i) items.push_back({100 + i, "区" + std::to_string(i), loads[i]});
    view->UpdateWorldList(items);
    const int stars[] = {1, 3, 5, 5, 1, 2, 3, 4, 5, 1};
    for (int i = 0; i < SelectWorldScene::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* button = SelectWorldScene::FindButton(view->GetRoot(), i);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(static_cast<engine::ui::Text*>(button->getChildByName("name"))->getString(), items[i].name);
        int shown = 0;
        for (int s = 0; s < SelectWorldScene::kStarCount; ++s) {
            shown += button->getChildByName("star_" + std::to_string(s))->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, stars[i]);
    }
    view->menuSelectCallback(SelectWorldScene::FindButton(view->GetRoot(), 3));
    // The second click comes after a choice was made and must be ignored, so only 103 (100 + index
    // 3) is reported.
    view->menuSelectCallback(SelectWorldScene::FindButton(view->GetRoot(), 4));
    EXPECT_EQ(picker.chosen, (std::vector<int>{103}));
}

}  // namespace
