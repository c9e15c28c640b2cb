/*
 * Drives the game object through its public calls and checks which module state becomes current,
 * in what order the states' callbacks run, and what the host, the sound and the director see.
 * Install gives a module's table row a fake factory. ChangeStateByParam then picks the row by the
 * text before the first "|", and the new fake becomes both the current state and made. Fakes write
 * their callbacks to journal, which most tests compare with an exact list. A replaced state is
 * destroyed only in a later engine pass, so tests that expect its "destroyed" entry call
 * runPasses(1) first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "../sound/SoundTestKit.h"
#include "SpewCapture.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "java/JavaCalls.h"
#include "vesk/Vesk.h"

namespace gametest {
namespace {

using Strings = std::vector<std::string>;
using engine::testing::runPasses;

// Matches a needle anywhere inside a single text, so a caller can look for an entry whose position
// it does not want to fix. An empty list gives false.
bool Contains(const Strings& texts, const std::string& needle) {
    for (const std::string& text : texts) {
        if (text.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The order counts: the table must list its rows this way, and the test that opens every name
// relies on the first two for journal[0] to journal[2]. MathLogic, the last, is row index 10. A
// new built-in row needs its name here at the same position.
const Strings kModuleNames = {"RudaDaZeZevu", "yuwen", "math", "english", "RozOdor", "VevIzOdIzIdi",
                              "Tolvane", "Fable", "Velta", "MoFang", "MathLogic"};

TEST_F(GameTest, TheModuleTableListsEveryModuleInOrderWithTheBuiltOnes) {
    // The modules that are part of this build have their factory in the table.
    const std::set<std::string> built = {"RudaDaZeZevu", "yuwen", "math", "english", "VevIzOdIzIdi", "Tolvane",
                                         "Fable", "Velta", "MoFang", "RozOdor", "MathLogic"};
    Strings names;
    for (const Game::ModuleRow& row : game().GetModuleTable()) {
        names.push_back(row.name);
        // The cast only asks whether a factory is set; no module is created here.
        EXPECT_EQ(static_cast<bool>(row.factory), built.count(row.name) == 1) << row.name;
        EXPECT_EQ(row.needsPlayer, row.name == "Fable") << row.name;
    }
    EXPECT_EQ(names, kModuleNames);
    EXPECT_FALSE(game().SetModuleFactory("Unknown", [](GameState::IDelegate*, const std::string&) {
        return NiPointer<GameState>();
    }));
}

TEST_F(GameTest, EachNameOpensItsModuleWithTheWholeParameter) {
    for (const std::string& name : kModuleNames) {
        Install(name);
    }
    for (const std::string& name : kModuleNames) {
        SCOPED_TRACE(name);
        // The state must receive the text with the module name still in front, for example
        // "yuwen|1001|...", not just the fields after the first separator.
        const std::string param = name + "|1001|http://a.test/p.png|小明|3";
        game().ChangeStateByParam(param);
        ASSERT_EQ(game().GetGameState(), made);
        EXPECT_EQ(made->name, name);
        EXPECT_EQ(made->param, param);
        EXPECT_EQ(made->GetDelegate(), &game());
    }
    runPasses(1);
    // Each module was shut down before the next one started, and released.
    EXPECT_EQ(journal[0], "RudaDaZeZevu.OnInit");
    EXPECT_EQ(journal[1], "RudaDaZeZevu.OnShutdown");
    EXPECT_EQ(journal[2], "yuwen.OnInit");
    // Searched for rather than indexed, because the test does not fix where destruction falls
    // among the other entries. MathLogic was opened last and is still current, so it must not
    // appear as destroyed.
    EXPECT_TRUE(Contains(journal, "RudaDaZeZevu.destroyed"));
    EXPECT_FALSE(Contains(journal, "MathLogic.destroyed"));
}

TEST_F(GameTest, NamesThatOpenNothingLeaveTheCurrentModule) {
    // RozOdor gets a working fake so that the near misses below fail because of their spelling. If
    // "rozodor" or "RozOdor " matched by mistake, a new state would replace Tolvane and the
    // pointer check would show it.
    Install("RozOdor");
    Install("Tolvane");
    // A null factory keeps the row but leaves it nothing to open; the call still returns true
    // because the name is known.
    ASSERT_TRUE(game().SetModuleFactory("MathLogic", nullptr));
    game().ChangeStateByParam("Tolvane|1|2|3|4|5");
    // Kept apart from made, which would move on to the new state if one of the cases did open
    // something.
    FakeState* current = made;
    struct Case {
        const char* why;
        std::string param;
    } cases[] = {
        {"unknown name", "Nothing|1|2"},
        {"names are compared exactly", "rozodor|1|2"},
        {"no trimming", "RozOdor |1|2"},
        {"leading separator: an empty name", "|RozOdor|1"},
        {"empty parameter", ""},
        {"a module not part of the build", "MathLogic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game().ChangeStateByParam(c.param);
        EXPECT_EQ(game().GetGameState(), current);
    }
    game().ChangeState("Nothing", "x", "");
    EXPECT_EQ(game().GetGameState(), current);
    // A single entry also proves that the failed switches did not shut Tolvane down, which the
    // pointer comparison alone would not show.
    EXPECT_EQ(journal, Strings{"Tolvane.OnInit"});
}

TEST_F(GameTest, AnAddedRowOpensAfterTheBuiltInOnesAndLeavesThemAsTheyAre) {
    // Stores the new state in made before handing it over, so the test can inspect what the game
    // opened through this row.
    auto make = [this](GameState::IDelegate* parent, const std::string& param) {
        auto* state = new FakeState(parent, "Own", param, &journal);
        made = state;
        return NiPointer<GameState>(state);
    };
    EXPECT_TRUE(game().AddModuleRow({"Own", make, false}));
    // MathLogic loses its factory first, to show that a row which opens nothing still occupies its
    // name: adding "MathLogic" again is refused.
    ASSERT_TRUE(game().SetModuleFactory("MathLogic", nullptr));
    // A built-in name, or one added already, is refused: the table keeps its rows and their order.
    EXPECT_FALSE(game().AddModuleRow({"MoFang", make, false}));
    EXPECT_FALSE(game().AddModuleRow({"MathLogic", make, false}));
    // The name alone decides; a different needsPlayer value does not make this a new row.
    EXPECT_FALSE(game().AddModuleRow({"Own", make, true}));
    Strings names;
    for (const Game::ModuleRow& row : game().GetModuleTable()) {
        names.push_back(row.name);
    }
    Strings expected = kModuleNames;
    expected.push_back("Own");
    EXPECT_EQ(names, expected);
    // Guards against a refused AddModuleRow that still slips its factory into the existing row.
    EXPECT_FALSE(game().GetModuleTable()[10].factory) << "MathLogic stays without a module";

    game().ChangeStateByParam("Own|10003");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(game().GetGameState(), made);
    EXPECT_EQ(made->param, "Own|10003");
    // Reset brings back the table of a new process.
    game().Reset();
    EXPECT_EQ(game().GetModuleTable().size(), kModuleNames.size());
}

TEST_F(GameTest, ANameWhoseModuleIsNotBuiltSaysSo) {
    testsupport::SpewCapture spew;
    ASSERT_TRUE(game().SetModuleFactory("MathLogic", nullptr));
    game().ChangeStateByParam("MathLogic|1|2|3|4|5");
    EXPECT_EQ(game().GetGameState(), nullptr);
    EXPECT_TRUE(Contains(spew.Texts(SPEW_MESSAGE), "module MathLogic is not part of this build"));
}

TEST_F(GameTest, StartOpensTheModuleOfTheStartParameter) {
    Install("RozOdor");
    game().SetStartParam("RozOdor|1001|http://a.test/p.png|小明|3");
    game().Start();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->param, "RozOdor|1001|http://a.test/p.png|小明|3");
    EXPECT_EQ(game().GetGameState(), made);
}

TEST_F(GameTest, StartWithoutParameterOpensTheContestWithTheDevelopmentLaunchText) {
    Install("VevIzOdIzIdi");
    const std::string builtIn = AppSettings::Get(AppSettings::kDevLaunchText);
    const Strings items = Vesk::explode("|", builtIn);
    // An assertion that stops the test, because items[4] below would be out of range with fewer
    // than five fields.
    ASSERT_EQ(items.size(), 5u) << "module, user id, avatar, name, grade";
    EXPECT_EQ(items[0], "VevIzOdIzIdi");
    EXPECT_EQ(items[4], "6");

    // Changing the setting before Start shows that the launch text is read when Start runs; the
    // user id 42 and the name Tester can only come from here.
    AppSettings::Set(AppSettings::kDevLaunchText, "VevIzOdIzIdi|42|http://a.test/a.png|Tester|6");
    game().Start();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "VevIzOdIzIdi");
    EXPECT_EQ(made->param, "VevIzOdIzIdi|42|http://a.test/a.png|Tester|6");
}

TEST_F(GameTest, AModuleThatNeedsAPlayerGetsOneWithItsLaunchUserId) {
    Install("Fable");
    Install("RozOdor");
    game().ChangeStateByParam("RozOdor|7|a|b|1");
    EXPECT_EQ(game().GetPlayer(), nullptr) << "only the modules that need one";

    // The player's user id is the second field of the launch text: "Fable|1234|1|2" gives the text
    // "1234" and the number 1234.
    game().ChangeStateByParam("Fable|1234|1|2");
    Actor* player = game().GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetUserIdText(), "1234");
    EXPECT_EQ(player->GetUserId(), 1234);

    game().ChangeStateByParam("Fable|999|1|2");
    EXPECT_EQ(game().GetPlayer(), player) << "an existing player is kept";
}

// The order is checked from inside the host call: closeActivity's replacement looks at the game
// while ChangeState is still running. Checks made after ChangeState returned could not tell
// whether the host was asked too early.
TEST_F(GameTest, LeavingDropsTheModuleStopsTheSoundDropsThePlayerThenClosesTheActivity) {
    // What the host sees at the moment it is asked to close the activity.
    struct Seen {
        // No case sends -100, so a close request that never arrives cannot pass for code 0 or 1.
        int code = -100;
        bool stateGone = false;
        bool soundStopped = false;
        bool playerGone = false;
    } seen;
    std::string effect = soundtest::WriteWav(scope.writablePath() + "effect.wav", 5000);
    std::string music = soundtest::WriteWav(scope.writablePath() + "music.wav", 5000);
    java::JavaCalls::getInstance().addFunction(
        GetHostActivityClass(), "closeActivity", "(I)V", [&](std::int32_t code) {
            seen.code = code;
            // Requiring OnShutdown as the last entry also means that the state has not been
            // destroyed yet when the host is called.
            seen.stateGone = game().GetGameState() == nullptr && journal.back() == "Tolvane.OnShutdown";
            seen.soundStopped = !SoundConfigUtil::GetChannel(effect) && !SoundConfigUtil::GetChannel(music);
            seen.playerGone = game().GetPlayer() == nullptr;
        });
    // The number form of ChangeState treats yuwen, math and english as ways out, although the text
    // form opens modules of those names. The number is both what is sent and the code the host
    // must get: {"Exit", 1} has to report 1.
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"Exit", 1}, {"Exit", 0}, {"yuwen", 0}, {"math", 0}, {"english", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the flags set in the previous round would satisfy the checks of this one.
        seen = Seen();
        journal.clear();
        Install("Tolvane");
        game().ChangeStateByParam("Tolvane|1|2|3|4|5");
        // Tolvane's row does not ask for a player, so one is set by hand to have something to
        // drop.
        game().SetPlayer(new Actor());
        soundtest::DoneRecorder done;
        SoundConfigUtil::PlayEffect(effect, &done);
        SoundConfigUtil::PlayBGM(music);
        // If the music had never started, soundStopped would be true without anything having been
        // stopped.
        ASSERT_NE(SoundConfigUtil::GetChannel(music), nullptr);

        game().ChangeState(c.name, c.code, 0);
        EXPECT_EQ(seen.code, c.code);
        EXPECT_TRUE(seen.stateGone);
        EXPECT_TRUE(seen.soundStopped);
        EXPECT_TRUE(seen.playerGone);
        EXPECT_EQ(done.done, Strings{effect}) << "the effect's end is reported";
        runPasses(1);
        EXPECT_EQ(journal, (Strings{"Tolvane.OnInit", "Tolvane.OnShutdown", "Tolvane.destroyed"}));
    }
}

TEST_F(GameTest, AModuleMayLeaveFromInsideItsOwnCallback) {
    Install("Velta");
    game().ChangeStateByParam("Velta");
    // The state leaves while its own OnAction is still on the stack. The game must drop it as
    // current at once but keep the object until a later pass; destroying it inside ChangeState
    // would leave the rest of this callback running in a dead object.
    made->onAction = [this](const std::string&) {
        game().ChangeState("Exit", 0, 0);
        journal.push_back("still running");  // the state is still alive here
    };
    game().OnEnterBackground();
    EXPECT_EQ(game().GetGameState(), nullptr);
    EXPECT_EQ(journal.back(), "still running");
    EXPECT_EQ(closeCodes(), std::vector<int>{0});
    runPasses(1);
    EXPECT_EQ(journal.back(), "Velta.destroyed");
}

TEST_F(GameTest, TheNumberFormOpensTheLessonsPageAndIgnoresOtherNames) {
    int opened = -1;
    // No factory has been replaced yet, so this builds the real page; the first number becomes its
    // subject.
    game().ChangeState("RudaDaZeZevu", 3, 0);
    auto* builtIn = dynamic_cast<RudaDaZeZevuPage*>(game().GetGameState());
    ASSERT_NE(builtIn, nullptr) << "the lessons page of the build";
    EXPECT_EQ(builtIn->GetSubject(), 3);

    game().SetLessonsPageFactory([&](GameState::IDelegate* parent, int a) {
        opened = a;
        return NiPointer<GameState>(new FakeState(parent, "lessons", "", &journal));
    });
    // The factory is given the first number, 3; the 9 does not reach it.
    game().ChangeState("RudaDaZeZevu", 3, 9);
    EXPECT_EQ(opened, 3);
    ASSERT_NE(game().GetGameState(), nullptr);
    GameState* page = game().GetGameState();
    // In the number form, module names such as RozOdor and Fable open nothing, and lower-case
    // "exit" is not "Exit". The empty closeCodes below confirms that none of them asked the host
    // to close.
    for (const char* name : {"RozOdor", "Fable", "exit", "StartLogin"}) {
        game().ChangeState(name, 1, 1);
        EXPECT_EQ(game().GetGameState(), page) << name;
    }
    EXPECT_TRUE(closeCodes().empty());
}

TEST_F(GameTest, OnlyWebviewclosedIsACommand) {
    Install("Velta");
    game().ChangeStateByParam("Velta");
    game().RunCmd("CloseNetwork", 1);
    game().RunCmd("webviewclosed", 0);
    // The unknown command leaves no entry, while "webviewclosed" arrives as an action carrying its
    // own name.
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnAction(webviewclosed)"}));
    game().ChangeState("Exit", 0, 0);
    game().RunCmd("webviewclosed", 0);  // no state: nothing
}

TEST_F(GameTest, ScenesAreShownWithTheirTransition) {
    struct Case {
        int transition;
        bool wrapped;
        // Compared only when wrapped is true; the {} in the other rows is a filler.
        engine::TransitionScene::Kind kind;
    } cases[] = {
        {0, false, {}},
        {1, true, engine::TransitionScene::Kind::JumpZoom},
        {2, true, engine::TransitionScene::Kind::ZoomFlipVertical},
        {3, false, {}},
        {-1, false, {}},
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        engine::Scene* scene = engine::Scene::create();
        game().ChangeScene(scene, c.transition);
        // The change is still pending here, so this is either the scene itself or the transition
        // that will bring it in. Only 1 and 2 give a transition; 0, 3 and -1 pass the scene
        // through directly.
        engine::Scene* next = director->getNextScene();
        ASSERT_NE(next, nullptr);
        if (c.wrapped) {
            auto* transition = dynamic_cast<engine::TransitionScene*>(next);
            ASSERT_NE(transition, nullptr);
            EXPECT_EQ(transition->getKind(), c.kind);
            EXPECT_FLOAT_EQ(transition->getDuration(), 1.2f);
            EXPECT_EQ(transition->getInScene(), scene);
        } else {
            EXPECT_EQ(next, scene);
        }
        // 1.5 seconds outlasts the 1.2 second transition, so the scene itself must be running
        // afterwards, no longer its wrapper.
        engine::testing::advance(1.5);
        EXPECT_EQ(director->getRunningScene(), scene);
    }
    // Transition 1 would normally wrap the scene; with no scene, nothing may be queued at all.
    game().ChangeScene(nullptr, 1);
    EXPECT_FALSE(director->isSceneChangePending());
}

TEST_F(GameTest, TheBackKeyIsTheCurrentStatesAction) {
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);  // before Start: nothing listens
    Install("Velta");
    // The development launch opens the contest; without it no state starts.
    ASSERT_TRUE(game().SetModuleFactory("VevIzOdIzIdi", nullptr));
    game().Start();  // no start parameter and no contest: no state
    EXPECT_EQ(game().GetGameState(), nullptr);
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);  // no state: nothing

    game().ChangeStateByParam("Velta");
    engine::testing::pressKey(engine::KeyCode::KEY_MENU);
    // The last argument tells a press (true) from a release (false). The press alone must add
    // nothing; the release queued below adds the one key_back entry.
    engine::Director::getInstance()->queueKeyEvent(engine::KeyCode::KEY_BACK, true);
    runPasses(1);
    EXPECT_EQ(journal, Strings{"Velta.OnInit"}) << "presses and other keys are ignored";
    engine::Director::getInstance()->queueKeyEvent(engine::KeyCode::KEY_BACK, false);
    runPasses(1);
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnAction(key_back)"}));

    game().Start();  // a second start keeps one listener
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(journal.back(), "Velta.OnAction(key_back)");
    // One entry comes from the release queued earlier and one from the key after the second Start.
    // A duplicate listener would have made it three.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Velta.OnAction(key_back)"), 2);
}

TEST_F(GameTest, TheBackKeyListenerHasFixedPriorityOne) {
    game().Start();
    Install("Velta");
    game().ChangeStateByParam("Velta");
    // A listener of priority 2 hears the key only after Game's, one of priority -1 before it.
    Strings order;
    auto* before = engine::EventListenerKeyboard::create();
    before->onKeyReleased = [&](engine::KeyCode, engine::Event*) { order.push_back("-1"); };
    auto* after = engine::EventListenerKeyboard::create();
    after->onKeyReleased = [&](engine::KeyCode, engine::Event*) { order.push_back("2"); };
    made->onAction = [&](const std::string&) { order.push_back("game"); };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Added before the listener of priority -1, so the expected order -1, game, 2 can only come
    // from the priorities and not from the order of registration.
    dispatcher->addEventListenerWithFixedPriority(after, 2);
    dispatcher->addEventListenerWithFixedPriority(before, -1);
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(order, (Strings{"-1", "game", "2"}));
}

TEST_F(GameTest, BackgroundAndForegroundReachTheCurrentState) {
    game().OnEnterBackground();  // no state: nothing
    game().OnEnterForeground();

    Install("Velta");
    game().ChangeStateByParam("Velta");
    game().OnEnterBackground();
    game().OnEnterForeground();
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnAction(OnEnterBackground)",
                                "Velta.OnAction(OnEnterForeground)"}));

    journal.clear();
    // Velta is still the current state, which is why the cleared journal begins with its shutdown.
    Install<FakeSocketModule>("MoFang");
    game().ChangeStateByParam("MoFang|1|2|3|4|5");
    game().OnEnterBackground();
    game().OnEnterForeground();
    EXPECT_EQ(journal, (Strings{"Velta.OnShutdown", "MoFang.OnInit", "MoFang.OnEnterBackground",
                                "MoFang.OnEnterForeground"}))
        << "a socket module takes them as calls, not actions";
}

TEST_F(GameTest, CloseShutsTheStateDownReleasesTheSoundAndDropsThePlayer) {
    Install("Velta");
    game().ChangeStateByParam("Velta");
    game().SetPlayer(new Actor());
    const std::string effect = soundtest::WriteWav(scope.writablePath() + "effect.wav", 5000);
    soundtest::DoneRecorder done;
    SoundConfigUtil::PlayEffect(effect, &done);
    ASSERT_NE(SoundConfigUtil::GetChannel(effect), nullptr);

    game().Close();
    // No engine pass has run since Close, so there is no "destroyed" entry yet.
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnShutdown"}));
    EXPECT_EQ(game().GetGameState(), nullptr);
    EXPECT_EQ(game().GetPlayer(), nullptr);
    EXPECT_EQ(done.done, Strings{effect});
    EXPECT_EQ(SoundConfigUtil::GetChannel(effect), nullptr) << "the sound system is gone";
    EXPECT_TRUE(closeCodes().empty()) << "closing the core does not end the activity";
}

}  // namespace
}  // namespace gametest
