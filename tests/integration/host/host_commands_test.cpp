// The desktop host's commands and printed lines, run in-process: small scripts through the host's console
// against a layout fixture in the running scene, with the host's observer watching, on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include "HostConsole.h"
#include "HostObserver.h"
#include "HostOutput.h"
#include "HostSession.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/EditBox.h"
#include "fmod/fmod.hpp"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"
#include "util/JniUtil.h"

using namespace engine;
namespace et = engine::testing;
using desktop::Output;

namespace {

using Lines = std::vector<std::string>;

// JNI signature of a method that takes two strings and returns nothing; nativeAPIReturn and
// nativeChangeState are both registered with it.
constexpr const char* kStringString = "(Ljava/lang/String;Ljava/lang/String;)V";

// Each expected text is found in a later line than the one before it; "" when all are, else the first missing.
std::string MissingInOrder(const Lines& lines, const Lines& expected) {
    // The search position never moves back, which is what makes the order count.
    std::size_t at = 0;
    for (const std::string& text : expected) {
        while (at < lines.size() && lines[at].find(text) == std::string::npos) ++at;
        // Reached when the lines run out, also at once when there are none; the text that was
        // sought is the answer, so a failed check names it.
        if (at == lines.size()) return text;
        // Steps past the matched line so that one line cannot serve two expected texts: a text
        // listed three times needs three separate lines.
        ++at;
    }
    return "";
}

// Serves as the message of failed checks and as one text to search when something must not have
// been printed anywhere.
std::string Joined(const Lines& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Holds a running scene, the host's activity and an observer, and records what reaches the core in
// plain vectors that the tests compare. Scripts go through Run or RunText, which alternate passes
// of the loop with steps of the console; a test calls Pass itself when it needs to see what one
// further pass brings.
class HostCommandsTest : public ::testing::Test {
protected:
    // The order matters: the view and the search path come before the layout is loaded, the scene
    // runs before the host's activity is registered, and the observer is made last, after the
    // printed lines are forgotten, so a test starts with none from the setup.
    HostCommandsTest() {
        et::installView(Size(1136, 640), Size(1136, 640));
        FileUtils::getInstance()->addSearchPath(testsupport::FixturePath("layouts"));
        scene = Scene::create();
        root = ui::LayoutLoader::createNode("selectors.csb");
        // The root stays null when the layout does not load. A constructor cannot use the ASSERT
        // macros, so the tests that need the layout check root first.
        if (root) scene->addChild(root);
        Director::getInstance()->runWithScene(scene);
        et::runPasses(1);
        host::HostActivity::Clear();
        host::HostActivity::Register();
        java::JavaNatives& natives = java::JavaNatives::getInstance();
        const std::string activity = host::HostActivity::ClassName();
        // This function and the next hold a pointer to the fixture, so they must be removed before
        // it is gone; the destructor does that by class name.
        natives.addFunction(activity, "nativeAPIReturn", kStringString,
                            [this](const std::string& key, const std::string& value) {
                                got.push_back("nativeAPIReturn " + key + " " + value);
                            });
        natives.addFunction(activity, "nativeChangeState", kStringString,
                            [this](const std::string& param, const std::string& orientation) {
                                got.push_back("nativeChangeState " + param + " " + orientation);
                            });
        Output::Forget();
        observer = std::make_unique<desktop::Observer>();
    }
    // The observer goes first, while the activity is still registered. Removing the class then
    // drops the functions that point into this object, including one that a test added itself, so
    // the next test cannot call into a destroyed fixture.
    ~HostCommandsTest() override {
        observer.reset();
        java::JavaNatives::getInstance().removeClass(host::HostActivity::ClassName());
        host::HostActivity::Unregister();
        host::HostActivity::Clear();
        Output::Forget();
    }

    // The name may contain folders, as in "steps/inner.txt"; they are made first because opening a
    // stream creates no folder. An existing file is overwritten.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = scratch.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path) << text;
        return path;
    }

    // One pass of the host's loop.
    void Pass() {
        Director::getInstance()->mainLoop(et::kPassStep);
        // Polled after the loop has run, so that what happened in this pass can be printed in the
        // same pass.
        observer->Poll();
    }

    // Runs the script as the host would, pass by pass, until it ends; its exit code (-1 when it did not end).
    // Scripts end in "quit", so that standard input is never read.
    int Run(const std::string& path) {
        // Each script gets a new console, while the session belongs to the fixture and is shared
        // by the scripts of one test.
        desktop::Console console(session);
        std::string error;
        if (!console.LoadScript(path, error)) {
            // ADD_FAILURE records the failure and lets the function go on to return a value; an
            // ASSERT macro would not compile in a function that returns int.
            ADD_FAILURE() << error;
            return -1;
        }
        // The bound turns a script that never finishes into -1 instead of a hang. A pass comes
        // before each step, and none follows the step that ends the script, so answers due a pass
        // later need a Pass from the test.
        for (int pass = 0; pass < 2000; ++pass) {
            Pass();
            console.Step();
            if (console.Finished()) return console.ExitCode();
        }
        return -1;
    }
    // Reuses one file name, so a second call in the same test replaces the first script.
    int RunText(const std::string& text) { return Run(Write("script.txt", text)); }

    // Every button tells its tag when clicked; one also tells its touch phases and where the finger went.
    void Listen(Node* node) {
        // The cast gives null for nodes that are not buttons; they are skipped here but their
        // children are still visited below.
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            const int tag = button->getTag();
            button->addClickEventListener([this, tag](Ref*) { clicked.push_back(tag); });
            button->addTouchEventListener([this, button, tag](Ref*, ui::Widget::TouchEventType type) {
                // Tag 11 is the button that "btn@1" selects; limiting the phases to it keeps taps
                // on other buttons out of the touches list.
                if (tag != 11) return;
                if (type == ui::Widget::TouchEventType::BEGAN) touches.push_back("began");
                if (type == ui::Widget::TouchEventType::MOVED) moved = button->getTouchMovePosition();
                if (type == ui::Widget::TouchEventType::ENDED) touches.push_back("ended");
                if (type == ui::Widget::TouchEventType::CANCELED) touches.push_back("canceled");
            });
        }
        for (Node* child : node->getChildren()) Listen(child);
    }

    // Members are built in the order declared and destroyed in reverse, so the engine's scope has
    // to stay first to outlive the others.
    et::EngineScope scope;
    et::TempDir scratch;
    Scene* scene = nullptr;
    Node* root = nullptr;
    desktop::Session session;
    // Held by pointer so that it can start after the setup in the constructor and end before the
    // cleanup in the destructor.
    std::unique_ptr<desktop::Observer> observer;
    std::vector<std::string> got;  // natives the host called
    std::vector<int> clicked;
    std::vector<std::string> touches;
    Vec2 moved;
};

// One script mixes good and bad commands; its exit code of 3 shows that the console went on past
// each complaint to the final quit.
TEST_F(HostCommandsTest, TouchCommandsFindTheirWidgetBySelectorAndGoOnWhenNothingMatches) {
    ASSERT_NE(root, nullptr);
    Listen(root);
    ui::EditBox* box = ui::EditBox::create(Size(300, 60));
    box->setPosition(Vec2(300, 60));
    // The box sits two levels below the form, so "type form" has to find it among the descendants,
    // not on the selected node itself.
    root->getChildByName("form")->getChildByName("Node_Name")->addChild(box);
    const Vec2 first = et::worldCenter(et::findNode("btn@1"));
    // The casts cut off fractions. The checks on the finger's last position allow 0.01, so they
    // hold only while the button's centre lies on whole coordinates.
    const std::string at = std::to_string(static_cast<int>(first.x)) + " " + std::to_string(static_cast<int>(first.y));

    EXPECT_EQ(RunText("tap container/#10001/btn\n"
                      "tap text:苹果\n"
                      "tap nothing\n"
                      "tap hidden\n"
                      "show btn@2\n"
                      "show nothing\n"
                      "type form \"你 好\"\n"
                      "type board x\n"
                      "type nothing x\n"
                      "drag btn 0 20\n"
                      "drag " + at + " 5 -10\n"
                      "drag btn 1\n"
                      "drag x y 1 2\n"
                      "tap-at " + at + "\n"
                      "tap-at 1\n"
                      "recorder maybe\n"
                      "upload\n"
                      "recorder refuse\n"
                      "recorder ok\n"
                      "upload fail\n"
                      "upload ok\n"
                      "quit 3\n"),
              3);
    const Lines lines = Output::Lines();
    // The three equal "nothing" lines come from tap, show and type in that order, and each needs
    // its own printed line. The board does exist, so typing there gets a different message from
    // that for a missing node.
    EXPECT_EQ(MissingInOrder(lines, {"host: nothing matches \"nothing\"",
                                     "host: \"hidden\" is hidden or has no size: no tap",
                                     "show: Button name=\"btn\" tag=12 visible=yes text=\"乙\"",
                                     "host: nothing matches \"nothing\"",
                                     "host: no edit box to type into at \"board\"",
                                     "host: nothing matches \"nothing\"",
                                     "host: usage: drag SELECTOR DX DY | drag X Y DX DY",
                                     "host: usage: drag SELECTOR DX DY | drag X Y DX DY",
                                     "host: usage: tap-at X Y", "host: usage: recorder ok|fail|refuse",
                                     "host: usage: upload ok|fail"}),
              "")
        << Joined(lines);
    // Traced through the script: the tap by path clicks 12, the tap by text 21, then the two valid
    // drags and the tap at a point click 11 three times. The drags count as clicks because they
    // are short. Failed commands add nothing.
    EXPECT_EQ(clicked, (std::vector<int>{12, 21, 11, 11, 11})) << "the last by its point";
    // The quotes in the script keep the text with its space together as one argument.
    EXPECT_EQ(box->getText(), "你 好");
    // Both drags pressed the first button through the real dispatch and moved the finger by the amount given.
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "ended", "began", "ended", "began", "ended"}));
    // Measures the second drag, the last one to move the finger: it started at the button's centre
    // and went 5 right and 10 down.
    EXPECT_NEAR(moved.x, first.x + 5, 0.01);
    EXPECT_NEAR(moved.y, first.y - 10, 0.01);
}

// drag-onto moves in steps small enough for an item that follows the finger to keep it, rests on the target
// and lifts there: the item ends on the target with a release, not a cancel.
TEST_F(HostCommandsTest, DragOntoCarriesAFollowingItemToItsTarget) {
    ui::Button* item = ui::Button::create();
    item->setContentSize(Size(60, 60));
    item->setPosition(Vec2(150, 150));
    item->setName("follower");
    std::vector<std::string> phases;
    item->addTouchEventListener([item, &phases](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::MOVED) {
            // The touch position is in world coordinates and the item's position in its parent's,
            // so it is converted. The holder is raised by 20: with the scene at the origin, a
            // finger at height 300 is 280 inside it, and without the conversion the item would sit
            // 20 too high.
            item->setPosition(item->getParent()->convertToNodeSpace(item->getTouchMovePosition()));
        } else {
            phases.push_back(type == ui::Widget::TouchEventType::ENDED      ? "ended"
                             : type == ui::Widget::TouchEventType::CANCELED ? "canceled"
                                                                            : "began");
        }
    });
    Node* holder = Node::create();
    holder->setPosition(Vec2(0, 20));
    holder->addChild(item);
    // The target is a plain node with a size and no touch handling, so drag-onto must work from
    // its geometry alone.
    Node* goal = Node::create();
    goal->setName("goal");
    goal->setPosition(Vec2(900, 500));
    goal->setContentSize(Size(40, 40));
    scene->addChild(holder);
    scene->addChild(goal);

    // After the one good drag come a missing source, a missing target and a missing argument.
    EXPECT_EQ(RunText("drag-onto follower goal\n"
                      "drag-onto nothing goal\n"
                      "drag-onto follower nowhere\n"
                      "drag-onto follower\n"
                      "quit 3\n"),
              3);
    EXPECT_EQ(MissingInOrder(Output::Lines(), {"host: nothing matches \"nothing\"",
                                               "host: nothing matches \"nowhere\"",
                                               "host: usage: drag-onto FROM TO"}),
              "")
        << Joined(Output::Lines());
    // One press and one release in all: the drag to the missing target must fail before it presses
    // the item, or a second "began" would stand here.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(et::worldCenter(item), et::worldCenter(goal));
}

// The scanner is answered a pass after the core opens it, with the scripted text, which the echo hides.
TEST_F(HostCommandsTest, ScanAnswersTheQrScannerWithTheScriptedText) {
    java::JavaNatives::getInstance().addFunction(host::HostActivity::ClassName(), "nativeScanQRCodeActivityClosed",
                                                 "(Ljava/lang/String;)V",
                                                 [this](const std::string& text) { got.push_back("scanned " + text); });
    ::testing::internal::CaptureStdout();
    // The first scan has no text and just prints its usage; the second sets the answer. The
    // console's echo goes to standard output, which is why that is captured besides the host's own
    // lines.
    EXPECT_EQ(RunText("scan\nscan \"https://qr.test/login?key=K7Q2\"\nquit\n"), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("> scan ..."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("K7Q2"), std::string::npos) << printed;
    // Setting the text sends nothing by itself; the answer waits for the scanner to be opened.
    EXPECT_TRUE(got.empty());
    // Stands for the core opening the scanner; found tells that the host's activity has a method
    // of this name and signature.
    EXPECT_EQ(java::JavaCalls::getInstance().callWith(host::HostActivity::ClassName(), "openScanQRCodeActivity", "()V").found,
              true);
    // Still empty after the call, because the answer must not arrive inside it; the next pass
    // brings it.
    EXPECT_TRUE(got.empty());
    Pass();
    EXPECT_EQ(got, (std::vector<std::string>{"scanned https://qr.test/login?key=K7Q2"}));
    const Lines lines = Output::Lines();
    EXPECT_EQ(MissingInOrder(lines, {"host: usage: scan TEXT", "host call: openScanQRCodeActivity()"}), "")
        << Joined(lines);
    EXPECT_EQ(Joined(lines).find("K7Q2"), std::string::npos) << Joined(lines);
}

TEST_F(HostCommandsTest, PagesAnswersAndModuleSwitchesReachTheCoreAsTheHostWould) {
    ui::WebView* view = ui::WebView::create();
    view->setContentSize(Size(400, 300));
    scene->addChild(view);
    std::vector<std::string> page;
    // Addresses with this scheme go to the script callback, and others load as pages; the two
    // callbacks write different prefixes into one list, so the list shows both the route and the
    // order.
    view->setJavascriptInterfaceScheme("qvd");
    view->setOnJSCallback([&](ui::WebView*, const std::string& url) { page.push_back("js " + url); });
    view->setOnDidFinishLoading([&](ui::WebView*, const std::string& url) { page.push_back("finished " + url); });

    // The second open names no orientation and is expected to arrive as landscape. The last
    // host-answer lacks its key and value, so it prints its usage and must leave the earlier
    // answer for play_video in place.
    EXPECT_EQ(RunText("page qvd://share?title=a\n"
                      "page \"http://127.0.0.1:8081/week/2.html?userid=7&token=T\"\n"
                      "wait 0.1\n"
                      "host-answer play_video play_video done\n"
                      "api-return qvd_url_root http://r.test/\n"
                      "open \"Tolvane|10001|2|0|120|0\" portrait\n"
                      "open RudaDaZeZevu|10001\n"
                      "host-answer play_video\n"
                      "quit\n"),
              0);
    // The callbacks receive the full address with its query; it is the printed line that leaves
    // the query out.
    EXPECT_EQ(page, (std::vector<std::string>{"js qvd://share?title=a",
                                              "finished http://127.0.0.1:8081/week/2.html?userid=7&token=T"}));
    EXPECT_EQ(got, (std::vector<std::string>{"nativeAPIReturn qvd_url_root http://r.test/",
                                             "nativeChangeState Tolvane|10001|2|0|120|0 portrait",
                                             "nativeChangeState RudaDaZeZevu|10001 landscape"}));
    const Lines lines = Output::Lines();
    EXPECT_EQ(MissingInOrder(lines, {"web view: http://127.0.0.1:8081/week/2.html",
                                     "host: usage: host-answer COMMAND KEY VALUE"}),
              "")
        << Joined(lines);
    EXPECT_EQ(Joined(lines).find("token=T"), std::string::npos) << "never the query";

    // The answer set by the script comes a pass after the core's call, every time it calls.
    got.clear();
    // The call itself returns with nothing received. The second call, after a pass, shows that the
    // scripted answer is not used up by the first.
    APIDelegate("play_video", "http://v.test/1.mp4");
    EXPECT_TRUE(got.empty());
    Pass();
    APIDelegate("play_video", "http://v.test/2.mp4");
    Pass();
    EXPECT_EQ(got, (std::vector<std::string>{"nativeAPIReturn play_video done", "nativeAPIReturn play_video done"}));

    // Without a web view showing, a page has nowhere to go.
    view->setVisible(false);
    // Clears the earlier output so that the check below can match only what this second script
    // prints.
    Output::Forget();
    EXPECT_EQ(RunText("page http://127.0.0.1:8081/x.html\nquit\n"), 0);
    EXPECT_EQ(MissingInOrder(Output::Lines(), {"host: no web view is open"}), "");
}

TEST_F(HostCommandsTest, IncludedFilesRunInPlaceRelativeToTheFileThatIncludesThem) {
    ASSERT_NE(root, nullptr);
    Write("steps/inner.txt", "show btn@2\n");
    Write("steps/outer.txt", "show btn@1\ninclude inner.txt\nshow option@1\n");
    // The same inner file is included from the outer script as "inner.txt" and from the main one
    // as "steps/inner.txt". Running in place gives root, 11, 12, 21 and then 12 again; including a
    // file a second time is allowed once its first run has ended.
    const std::string main = Write("main.txt", "show root\ninclude steps/outer.txt\ninclude steps/inner.txt\nquit\n");
    EXPECT_EQ(Run(main), 0);
    const Lines lines = Output::Lines();
    EXPECT_EQ(MissingInOrder(lines, {"show: Layer name=\"root\"", "show: Button name=\"btn\" tag=11",
                                     "show: Button name=\"btn\" tag=12", "show: Button name=\"option\" tag=21",
                                     "show: Button name=\"btn\" tag=12"}),
              "")
        << Joined(lines);

    struct Case {
        const char* name;
        std::string script;
        const char* said;
    };
    Write("loop/a.txt", "show root\ninclude b.txt\n");
    // Returns to a.txt by another spelling of its path, so a plain comparison of the joined path
    // texts would not notice the loop.
    Write("loop/b.txt", "include ../loop/a.txt\n");
    const Case failures[] = {
        {"missing", "include steps/none.txt\nshow btn\nquit\n", "host: cannot read the script "},
        {"a folder", "include steps\nshow btn\nquit\n", "host: cannot read the script "},
        {"cycle", "include loop/a.txt\nshow btn\nquit\n", "host: the script includes itself: "},
        {"itself", "include main2.txt\nshow btn\nquit\n", "host: the script includes itself: "},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        // Needed for each case, because button lines left from an earlier script would trip the
        // last check in the loop.
        Output::Forget();
        // The file must be called main2.txt, since the "itself" case includes that name. The code
        // 2 comes from the failed include; the script's own quit is never reached.
        EXPECT_EQ(Run(Write("main2.txt", c.script)), 2);
        const Lines out = Output::Lines();
        EXPECT_EQ(MissingInOrder(out, {c.said}), "") << Joined(out);
        // Looks for button lines only: in the cycle case a.txt properly shows the root layer
        // before the loop is found.
        EXPECT_EQ(Joined(out).find("show: Button"), std::string::npos) << "nothing after a failed include runs";
    }
}

// A mono WAV of a tenth of a second.
bool WriteWav(const std::string& path) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // A null handle means that the file could not be opened; false lets the test stop before it
    // asks for the sound.
    if (!f) return false;
    // 800 samples at 8000 per second give the tenth of a second, all at one constant level.
    std::vector<short> samples(800, 1000);
    sf_write_short(f, samples.data(), 800);
    // Closing completes the file and frees the handle, so it must come before the sound is created
    // from that path.
    sf_close(f);
    return true;
}

TEST_F(HostCommandsTest, PrintsRequestsSoundsBoxesPagesAndVideosAsTheyHappen) {
    // One transport serves both the HTTP client and the downloader, so no request leaves the
    // process. The replies are queued by path before anything is sent; the first body is 16 bytes
    // long, which is the 16 in the expected line, and the failed transfer shows as 0 0.
    auto transport = std::make_shared<engine::network::RecordingTransport>();
    transport->Push("/GetGradeVersionList.ashx", engine::network::RecordingTransport::Reply(200, "{\"ResultCode\":1}"));
    transport->Push("/files/a.mp3", engine::network::RecordingTransport::Failure("refused"));
    engine::network::HttpClient::getInstance()->setWorkerCount(0);
    engine::network::HttpClient::getInstance()->setTransport(transport);
    engine::network::Downloader::setTransport(transport);
    engine::network::Downloader::setInlineTransfers(true);

    auto* request = new engine::network::HttpRequest();
    request->setUrl("http://user:pw@127.0.0.1:5/gamegroupinterface/GetGradeVersionList.ashx?siteKey=yuwen&token=T");
    engine::network::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new; the test must not touch the request after this.
    request->release();
    auto downloader = std::make_unique<engine::network::Downloader>();
    downloader->createDownloadFileTask("http://127.0.0.1:5/files/a.mp3?sign=S", scratch.file("a.mp3"));
    Pass();

    ASSERT_TRUE(std::filesystem::create_directories(scratch.file("assets/sound")));
    ASSERT_TRUE(WriteWav(scratch.file("assets/sound/get_star.wav")));
    // The sound's android_asset address is looked up below this folder, so it leads to the WAV
    // just written, and the printed line names it relative to the root.
    FMOD::standin::SetAssetRoot(scratch.file("assets"));
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound("file:///android_asset/sound/get_star.wav", FMOD_CREATESTREAM, nullptr, &sound));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(sound, nullptr, false, &channel));

    // The call takes the text first and the title second, while the printed line puts the title
    // first.
    MessageBox("账号或密码不能为空", "提示");
    Pass();

    ui::WebView* view = ui::WebView::create();
    scene->addChild(view);
    bool finished = false;
    view->setOnDidFinishLoading([&](ui::WebView*, const std::string&) { finished = true; });
    view->loadURL("https://site.test/MyAccount/appgo?stoken=SECRET#top");
    view->evaluateJS("onEnterBackground()");
    Pass();
    EXPECT_TRUE(finished) << "the host lets a page finish on the pass after it opened";

    // The duration is set for the full address, query included, so setURL below must use exactly
    // the same text.
    ui::VideoPlayer::setMediaDuration("http://127.0.0.1:5/files/v.mp4?k=1", 1);
    ui::VideoPlayer* player = ui::VideoPlayer::create();
    scene->addChild(player);
    player->setURL("http://127.0.0.1:5/files/v.mp4?k=1");
    player->play();
    // Moves 1.5 seconds on, past the video's one second, so that it completes before the next file
    // name is set; the expected lines rely on that order.
    et::advance(1.5);
    player->setFileName(scratch.file("nothing.mp4"));
    player->stop();
    Pass();

    const Lines lines = Output::Lines();
    EXPECT_EQ(MissingInOrder(lines, {"http: GET /gamegroupinterface/GetGradeVersionList.ashx 200 16",
                                     "http: GET /files/a.mp3 0 0",
                                     "sound: sound/get_star.wav",
                                     "message box: \"提示\" \"账号或密码不能为空\"",
                                     "web view: https://site.test/MyAccount/appgo",
                                     "web view: onEnterBackground()",
                                     "video: setURL http://127.0.0.1:5/files/v.mp4",
                                     "video: play",
                                     "video: COMPLETED",
                                     "video: setFileName " + scratch.file("nothing.mp4"),
                                     "video: stop"}),
              "")
        << Joined(lines);
    // The expected texts match any part of a line, so a line with its query still attached would
    // pass the check above. This one rules out the queries, the credentials and the fragment, as
    // well as the two player states that are not to be printed.
    const std::string all = Joined(lines);
    for (const char* hidden : {"token=T", "sign=S", "SECRET", "#top", "user:pw", "READY", "PLAYING"}) {
        EXPECT_EQ(all.find(hidden), std::string::npos) << hidden;
    }

    // The sound root, the HTTP client and the downloader's settings are shared by the whole
    // process, so they are put back for the tests that run after this one.
    system->release();
    FMOD::standin::Reset();
    engine::network::HttpClient::destroyInstance();
    engine::network::Downloader::setTransport(nullptr);
    engine::network::Downloader::setInlineTransfers(false);
}

TEST(HostUrlTextTest, PathsAndPagesLeaveOutQueriesAndCredentials) {
    struct Case {
        const char* url;
        const char* path;
        const char* page;
    } cases[] = {
        {"http://127.0.0.1:8080/a/b.ashx?x=1", "/a/b.ashx", "http://127.0.0.1:8080/a/b.ashx"},
        {"https://u:p@site.test/p#frag", "/p", "https://site.test/p"},
        {"http://host?q=1", "/", "http://host"},
        {"qvd://share?title=a", "/", "qvd://share"},
        {"file:///data/x.html", "/data/x.html", "file:///data/x.html"},
        {"about:blank", "about:blank", "about:blank"},
        {"/relative/path?x", "/relative/path", "/relative/path"},
    };
    for (const Case& c : cases) {
        // The address is added to the message because the rows share these two checks and a
        // failure would not tell which row it was.
        EXPECT_EQ(desktop::UrlPath(c.url), c.path) << c.url;
        EXPECT_EQ(desktop::UrlPage(c.url), c.page) << c.url;
    }
}

}  // namespace
