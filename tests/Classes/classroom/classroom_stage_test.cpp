// The classroom routers: the stage of the classroom scene under a recording stage state, with the real pages
// on the shipped resources, and the plain router a socket module can make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../stage/StageSpineKit.h"
#include "../stage/StageTestKit.h"
#include "HomeTestKit.h"
#include "classroom/Classroom.h"
#include "classroom/ClassroomStage.h"
#include "classroom/HomePage.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "classroom/SubjectPage.h"
#include "fable/FablePage.h"
#include "network/Opcodes.h"
#include "util/GameConfigUtil.h"

using stagetest::Ints;
using stagetest::Sent;
using hometest::Strings;

namespace {

constexpr int kClassroom = 100014;
constexpr int kHub = 100006;

// The stage state as the classroom sees it: names, commands, packets and handlers written down; scenes
// really replace the running one.
class Parent : public stagetest::RecordingParent {
public:
    void ChangeScene(void* scene, int transition) override {
        stagetest::RecordingParent::ChangeScene(scene, transition);
        engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override {
        ++added;
        stagetest::RecordingParent::AddPacketHandler(handler);
    }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override {
        ++removed;
        if (onRemove) onRemove();
        stagetest::RecordingParent::RemovePacketHandler(handler);
    }

    int added = 0;
    int removed = 0;
    std::function<void()> onRemove;
};

std::string BodyOf(const std::function<void(CUtlBuffer&)>& write) {
    CUtlBuffer b;
    write(b);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<std::size_t>(b.TellPut()));
}

class ClassroomStageTest : public hometest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        GameConfigUtil::Clear();
        // The shipped scene table: the hub and the classroom are of one type, so a stage base would follow
        // the server from one to the other.
        ASSERT_EQ(GameConfigUtil::GetSceneType(kHub), GameConfigUtil::GetSceneType(kClassroom));
    }
    void TearDown() override {
        if (stage) stage->OnShutdown();
        stage = nullptr;
        if (router) router->OnShutdown();
        router = nullptr;
        StageState::ResetStageTable();
        GameConfigUtil::Clear();
        HomeFixture::TearDown();
    }
    void Open() {
        stage = new ClassroomStage(&parent, kClassroom);
        stage->OnInit();
        engine::testing::runPasses(1);
    }
    GameState* Page() const { return stage->GetCurrentPage(); }
    template <class T>
    T* PageAs() const {
        return dynamic_cast<T*>(Page());
    }
    // What reached the parent apart from the scenes the pages show.
    Strings NamesAndCommands() const {
        Strings out;
        for (const std::string& line : parent.log) {
            if (line.rfind("scene ", 0) != 0) out.push_back(line);
        }
        return out;
    }

    Parent parent;
    NiPointer<ClassroomStage> stage;
    NiPointer<Classroom> router;
};

TEST_F(ClassroomStageTest, PageNamesMakeTheirPagesAndOtherNamesGoUp) {
    struct Case {
        const char* name;
        int a, b;
        // The page made current, or null for a name that goes up.
        std::function<bool(GameState*)> made;
    };
    const Case cases[] = {
        {"yuwen", 0, 0, [](GameState* p) { return dynamic_cast<YuWenPage*>(p) != nullptr; }},
        {"english", 0, 0, [](GameState* p) { return dynamic_cast<EnglishPage*>(p) != nullptr; }},
        {"math", 0, 0, [](GameState* p) { return dynamic_cast<MathPage*>(p) != nullptr; }},
        {"tbkt", 5, 0,
         [](GameState* p) {
             auto* lessons = dynamic_cast<RudaDaZeZevuPage*>(p);
             return lessons && lessons->GetSubject() == 5;
         }},
        {"fable", 2, 1,
         [](GameState* p) {
             auto* library = dynamic_cast<FablePage*>(p);
             return library && library->GetVideoType() == 2 && library->GetBackTarget() == 1;
         }},
        {"home", 0, 0, [](GameState* p) { return dynamic_cast<HomePage*>(p) != nullptr; }},
        {"Exit", 3, 4, nullptr},
        {"RudaDaZeZevu", 2, 9, nullptr},
        {"Yuwen", 0, 0, nullptr},
    };
    Open();
    ASSERT_NE(PageAs<HomePage>(), nullptr) << "the home is the first page";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.log.clear();
        NiPointer<GameState> before(Page());
        stage->ChangeState(c.name, c.a, c.b);
        engine::testing::runPasses(1);
        if (c.made) {
            EXPECT_TRUE(c.made(Page()));
            EXPECT_NE(Page(), static_cast<GameState*>(before));
            EXPECT_EQ(Page()->GetDelegate(), static_cast<GameState::IDelegate*>(static_cast<ClassroomStage*>(stage)))
                << "the stage is the page's parent";
            EXPECT_EQ(before->GetDelegate(), nullptr) << "the page before is shut down";
            EXPECT_TRUE(NamesAndCommands().empty());
        } else {
            EXPECT_EQ(Page(), static_cast<GameState*>(before));
            EXPECT_EQ(NamesAndCommands(),
                      Strings{"change " + std::string(c.name) + " " + std::to_string(c.a) + " " + std::to_string(c.b)});
        }
    }
    // Pages ask for names of their own: the home page's subject button, and a library's way back.
    stage->ChangeState("fable", 2, 2);
    stage->OnAction("key_back");
    EXPECT_NE(PageAs<EnglishPage>(), nullptr) << "back target 2 is the English page";
}

TEST_F(ClassroomStageTest, EntersTheSceneOnceAndIgnoresEveryStagePacket) {
    Open();
    // The stage's own handler only: the home page's registration stops at the stage.
    EXPECT_EQ(parent.added, 1);
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0], (Sent{0x125A02, 0, ""}));
    stage->ChangeState("yuwen", 0, 0);
    engine::testing::runPasses(1);
    EXPECT_EQ(parent.added, 1);
    GameState* page = Page();
    ASSERT_NE(page, nullptr);
    parent.log.clear();
    parent.scenes.clear();

    stagetest::PlayerRecord pupil;
    pupil.userId = 20001;
    pupil.name = "pupil";
    pupil.x = 300;
    pupil.y = 400;
    const std::string record = BodyOf([&](CUtlBuffer& w) { pupil.Write(w); });
    stagetest::NpcRecord npc;
    npc.id = 2001;
    npc.body = 10610001;
    npc.name = "校长爷爷";
    struct Case {
        const char* what;
        uint32_t opcode, sub;
        std::string body;
    };
    const Case cases[] = {
        {"entered", 0x145A02, 1, Ints({300, 400}) + BodyOf([](CUtlBuffer& w) { w.PutUTF("ru"); })},
        {"not entered", 0x145A02, 0, ""},
        {"moved to the hub", 0x145A0C, kHub, ""},
        {"moved to a manor", 0x145A0C, 100001, ""},
        {"scene command", 0x145A0D, 13, Ints({1, 95, 3})},
        {"player list", 0x145A8D, 1, record},
        {"player joins", 0x145A85, 0, record},
        {"player leaves", 0x145A86, 0, Ints({20001})},
        {"walk starts", 0x145A04, 0, Ints({20001})},
        {"walk stops", 0x145A05, 0, Ints({20001})},
        {"position", 0x145A07, 0, Ints({20001, 10, 10})},
        {"npc list", 0x145A08, 1, Ints({1}) + BodyOf([&](CUtlBuffer& w) { npc.Write(w); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.Deliver(c.opcode, c.sub, c.body);
        engine::testing::runPasses(1);
        EXPECT_EQ(Page(), page);
        EXPECT_TRUE(parent.log.empty());
        EXPECT_EQ(parent.sent.size(), 1u) << "no NPC list asked for, no enter sent again";
        EXPECT_EQ(stage->GetPlayerManager().GetPlayer(20001), nullptr);
        EXPECT_EQ(stage->GetNpcManager().GetNpcs().Count(), 0);
        EXPECT_TRUE(host::EngineJavaHelper::Shown().empty()) << "no dialog to retry or leave";
        EXPECT_EQ(Game::Instance()->GetPlayer()->GetStage(), nullptr);
    }
}

TEST_F(ClassroomStageTest, SceneCommandsAndPacketsOfThePagesGoOutThroughTheStage) {
    Open();
    stage->ChangeState("yuwen", 0, 0);
    engine::testing::runPasses(1);
    auto* yuwen = PageAs<YuWenPage>();
    ASSERT_NE(yuwen, nullptr);
    parent.sent.clear();

    // The exam's result: sub-command 13 with the page's three ints, as a scene command.
    yuwen->SendBeatMonsterNumber(1, 95, 3);
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0], (Sent{0x125A0D, 13, Ints({1, 95, 3})}));

    // Anything a page sends on the stage itself goes to the parent unchanged.
    PacketBase packet(0x125300, 7);
    packet.GetBody().PutInt(42);
    stage->SendPacket(packet);
    ASSERT_EQ(parent.sent.size(), 2u);
    EXPECT_EQ(parent.sent[1], (Sent{0x125300, 7, Ints({42})}));
}

TEST_F(ClassroomStageTest, OnlyTheSceneOfAPageReachesTheParentOfTheTwoSceneChanges) {
    Open();
    parent.log.clear();
    parent.scenes.clear();
    GameState* page = Page();

    // The stage base's change of scene by id: the classroom never follows the server to another scene.
    stage->ChangeScene(kHub);
    stage->ChangeScene(100001);
    EXPECT_TRUE(parent.log.empty());
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());

    // A page's scene: shown by the parent with its transition.
    engine::Scene* scene = engine::Scene::create();
    stage->ChangeScene(scene, 2);
    ASSERT_EQ(parent.scenes.size(), 1u);
    EXPECT_EQ(parent.scenes[0], scene);
    EXPECT_EQ(parent.log, Strings{"scene 2"});

    // Commands, text names and handlers stop here.
    parent.log.clear();
    stage->RunCmd("Exit", 0);
    stage->RunCmd("PlayEnterSceneAnim", 1);
    stage->ChangeState("StartLogin", std::string("10003"), std::string("x"));
    stage->AddPacketHandler(NiPointer<PacketHandler>(new PacketHandler()));
    stage->RemovePacketHandler(page->GetPacketHandler());
    EXPECT_TRUE(parent.log.empty());
    EXPECT_EQ(parent.added, 1);
    EXPECT_EQ(parent.removed, 0);
    EXPECT_EQ(Page(), page);
}

TEST_F(ClassroomStageTest, ActionsReachTheCurrentPageAsTheyAre) {
    const auto isHome = [](GameState* p) { return dynamic_cast<HomePage*>(p) != nullptr; };
    const auto isYuWen = [](GameState* p) { return dynamic_cast<YuWenPage*>(p) != nullptr; };
    struct Case {
        const char* page;
        int a, b;
        const char* action;
        // The page that the current one asked for in answer; none when it stays.
        std::function<bool(GameState*)> next;
    };
    const Case cases[] = {
        {"yuwen", 0, 0, "key_back", isHome},
        {"math", 0, 0, "key_back", isHome},
        {"yuwen", 0, 0, "key_menu", nullptr},
        {"fable", 3, 1, "key_back", isYuWen},
        {"home", 0, 0, "key_back", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.action);
        Open();
        stage->ChangeState(c.page, c.a, c.b);
        engine::testing::runPasses(1);
        GameState* page = Page();
        stage->OnAction(c.action);
        engine::testing::runPasses(1);
        if (c.next) {
            EXPECT_NE(Page(), page);
            EXPECT_TRUE(c.next(Page()));
        } else {
            EXPECT_EQ(Page(), page);
        }
        stage->OnShutdown();
        stage = nullptr;
        engine::testing::runPasses(1);
    }
    // A stage with no page takes the action and nothing happens.
    stage = new ClassroomStage(&parent, kClassroom);
    stage->OnAction("key_back");
    EXPECT_EQ(Page(), nullptr);
    stage = nullptr;
}

TEST_F(ClassroomStageTest, LeavingShutsThePageDownBeforeTheStageAndStartsNoPageAfter) {
    // The stage state makes the classroom stage for the classroom's scene id.
    NiPointer<StageState> state(new StageState(&parent));
    state->OnInit();
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0].opcode, network::opcode::kReqEnterStage);
    parent.Deliver(network::opcode::ReplyOf(network::opcode::kReqEnterStage), kClassroom);
    engine::testing::runPasses(1);
    NiPointer<ClassroomStage> classroom(dynamic_cast<ClassroomStage*>(state->GetCurrentState()));
    ASSERT_NE(classroom, nullptr);
    EXPECT_EQ(classroom->GetSceneId(), kClassroom);
    EXPECT_EQ(parent.sent.back(), (Sent{0x125A02, 0, ""}));
    classroom->ChangeState("yuwen", 0, 0);
    engine::testing::runPasses(1);
    HomePageScene* layer = HomePageScene::Running();
    ASSERT_NE(layer, nullptr);
    auto* yuwen = dynamic_cast<YuWenPage*>(classroom->GetCurrentPage());
    ASSERT_NE(yuwen, nullptr);
    ASSERT_EQ(layer->GetClickListener(), yuwen);

    // The world moves on to the hub: when the stage withdraws its handler, its page is already gone.
    std::vector<bool> pageGone;
    parent.onRemove = [&] { pageGone.push_back(layer->GetClickListener() == nullptr); };
    state->ChangeState("EnterScene", kHub, 0);
    parent.onRemove = nullptr;
    ASSERT_FALSE(pageGone.empty());
    EXPECT_TRUE(pageGone[0]);
    EXPECT_EQ(classroom->GetCurrentPage(), nullptr);
    EXPECT_EQ(classroom->GetDelegate(), nullptr);

    // A late request of a page that is gone starts nothing.
    parent.log.clear();
    classroom->ChangeState("math", 0, 0);
    classroom->ChangeState("Exit", 0, 0);
    EXPECT_EQ(classroom->GetCurrentPage(), nullptr);
    EXPECT_TRUE(parent.log.empty());
    classroom = nullptr;
    engine::testing::runPasses(2);
    state->OnShutdown();
    state = nullptr;
    engine::testing::runPasses(1);
}

TEST_F(ClassroomStageTest, ThePlainRouterKnowsTheHomeOnly) {
    router = new Classroom(&parent);
    router->OnInit();
    engine::testing::runPasses(1);
    auto* home = dynamic_cast<HomePage*>(router->GetCurrentPage());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetDelegate(), static_cast<GameState::IDelegate*>(static_cast<Classroom*>(router)));
    EXPECT_EQ(parent.added, 1) << "the router's own handler only";
    EXPECT_TRUE(parent.sent.empty());

    struct Case {
        const char* name;
        int a, b;
    };
    const Case up[] = {{"yuwen", 0, 0}, {"math", 0, 0}, {"tbkt", 5, 0}, {"fable", 2, 1}, {"Exit", 0, 0}};
    for (const Case& c : up) {
        SCOPED_TRACE(c.name);
        parent.log.clear();
        router->ChangeState(c.name, c.a, c.b);
        EXPECT_EQ(router->GetCurrentPage(), home);
        EXPECT_EQ(NamesAndCommands(),
                  Strings{"change " + std::string(c.name) + " " + std::to_string(c.a) + " " + std::to_string(c.b)});
    }
    // The home's own button asks for a subject page, which the module does not know either.
    parent.log.clear();
    home->OnYuWen();
    EXPECT_EQ(NamesAndCommands(), Strings{"change yuwen 0 0"});

    router->ChangeState("home", 0, 0);
    engine::testing::runPasses(1);
    ASSERT_NE(router->GetCurrentPage(), home);
    EXPECT_NE(dynamic_cast<HomePage*>(router->GetCurrentPage()), nullptr);

    // Scenes go up; packets, commands, text names and handlers stop here.
    parent.log.clear();
    parent.scenes.clear();
    engine::Scene* scene = engine::Scene::create();
    router->ChangeScene(scene, 1);
    EXPECT_EQ(parent.scenes, std::vector<void*>{scene});
    PacketBase packet(0x125A0D, 13);
    router->SendPacket(packet);
    router->RunCmd("Exit", 0);
    router->ChangeState("StartLogin", std::string("1"), std::string());
    router->AddPacketHandler(NiPointer<PacketHandler>(new PacketHandler()));
    EXPECT_TRUE(parent.sent.empty());
    EXPECT_EQ(parent.log, Strings{"scene 1"});
    EXPECT_EQ(parent.added, 1);

    router->OnShutdown();
    EXPECT_EQ(router->GetCurrentPage(), nullptr);
    EXPECT_EQ(parent.removed, 1);
    router->ChangeState("home", 0, 0);
    EXPECT_EQ(router->GetCurrentPage(), nullptr);
    router = nullptr;
}

}  // namespace
