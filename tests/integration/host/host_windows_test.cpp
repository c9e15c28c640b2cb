// The host's `window` command, run in-process through the console on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostConsole.h"
#include "HostOutput.h"
#include "HostSession.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/testing/UiTestKit.h"
#include "chat/ChatUI.h"
#include "engine/ui/widgets/ListView.h"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"
#include "natives/HostNatives.h"
#include "public/network/packet/PacketBase.h"
#include "stage/ui/Marquee.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"

namespace et = engine::testing;
using desktop::Output;

namespace {

using Lines = std::vector<std::string>;

// Looks for the text anywhere in a line and ignores order and number. A message expected twice is
// therefore satisfied by one line, and tests that need the number count for themselves.
bool Has(const Lines& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The engine, the marquee, the game configuration and the output are shared by the whole process,
// so the fixture sets them up and puts them back around each test. Members are built before the
// constructor body and destroyed after the destructor body, so the engine scope covers both.
class HostWindowsTest : public ::testing::Test {
protected:
    HostWindowsTest() {
        // Frame and design have the same size, so nothing is scaled.
        et::installView(engine::Size(1136, 640), engine::Size(1136, 640));
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        GameConfigUtil::Init();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One pass lets the new scene settle before a script acts on it.
        et::runPasses(1);
        // Must stay last: it drops what the setup printed, so a test reads only the lines of its
        // own script.
        Output::Forget();
    }
    ~HostWindowsTest() override {
        ResourceUtil::setFileNamePath("");
        // The marquee is a single shared object; without the reset its text and queue would be
        // carried into the next test.
        Marquee::Instance()->Reset();
        GameConfigUtil::Clear();
        Output::Forget();
    }

    // Runs the script as the host would, pass by pass, until it ends; its exit code (-1 when it did not end).
    int Run(const std::string& text) {
        const std::string path = scratch.file("script.txt");
        std::ofstream(path) << text;
        desktop::Console console(session);
        std::string error;
        // A script that does not load marks the test as failed with the reason; the -1 then also
        // fails the caller's check for 0.
        if (!console.LoadScript(path, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        // The limit keeps a script that never finishes from hanging the tests: after 2000 passes
        // Run gives up with -1.
        for (int pass = 0; pass < 2000; ++pass) {
            // The clock moves only here, by one fixed step a pass, so "wait 0.1" takes passes and
            // not real time. The engine runs before the console, so a command sees the result of
            // the pass just made.
            engine::Director::getInstance()->mainLoop(et::kPassStep);
            console.Step();
            if (console.Finished()) return console.ExitCode();
        }
        return -1;
    }

    // Declared first so that it is destroyed last, after the session and the scratch folder.
    et::EngineScope scope;
    et::TempDir scratch;
    engine::Scene* scene = nullptr;
    // Outlives the console, which Run builds anew for each script and ties to this session.
    desktop::Session session;
};

TEST_F(HostWindowsTest, WindowOpensTheNamedWindowOrSaysWhatFits) {
    // The refused window commands do not stop the script: each prints a usage or a "no window"
    // line, and the exit code is still 0.
    EXPECT_EQ(Run("window exchange\n"
                  "wait 0.1\n"
                  "show scrollview\n"
                  "tap btnClose\n"
                  "wait 0.1\n"
                  "show scrollview\n"
                  "window marquee 2\n"
                  "window marquee 1 5 100006 x\n"
                  "window marquee\n"
                  "window exchange extra\n"
                  "window nothing\n"
                  "window\n"
                  "quit\n"),
              0);
    const Lines lines = Output::Lines();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // The same "show scrollview" is run twice, and its two answers prove that the window opened
    // and that btnClose took it away.
    for (const char* text : {"window: exchange", "show: ScrollView name=\"scrollview\"",
                             "host: nothing matches \"scrollview\"", "window: marquee",
                             "host: usage: window marquee SN [PARAMS]", "host: usage: window exchange",
                             "host: no window \"nothing\" (there are: exchange, marquee, chat, register, forgot, "
                             "rank-cube, rank-reward, world-picker)",
                             "host: usage: window NAME [ARGS]"}) {
        EXPECT_TRUE(Has(lines, text)) << text << "\n" << all;
    }
    engine::Label* label = Marquee::Instance()->GetLabel();
    // Stops here when there is no label, since the next line reads through the pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "欢迎来到学习广场，祝你学习进步！");
    EXPECT_EQ(Marquee::Instance()->GetQueuedCount(), 0) << "the malformed notice was not queued";
}

// The rank windows nothing in the app opens: the two-tab window asks for its first list (nothing goes out
// without a module), the reward table of kind 1 fills its cells.
TEST_F(HostWindowsTest, TheRankWindowsOpenAndClose) {
    // The reward window is asked for three times: without a kind, with the word "one" and with 1.
    // Only the number opens it; the first two get the usage line.
    EXPECT_EQ(Run("window rank-cube\n"
                  "wait 0.1\n"
                  "show panel0/txtRank\n"
                  "tap btnClose\n"
                  "wait 0.1\n"
                  "window rank-reward\n"
                  "window rank-reward one\n"
                  "window rank-reward 1\n"
                  "wait 0.1\n"
                  "show imgRank1\n"
                  "dump\n"
                  "tap btnClose\n"
                  "wait 0.1\n"
                  "show imgRank1\n"
                  "quit\n"),
              0);
    const Lines lines = Output::Lines();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // ItemIcon can come only from the dump, as no command names it; it shows that the reward cells
    // were filled.
    for (const char* text : {"window: rank-cube", "text=\"未上榜\"", "host: usage: window rank-reward KIND",
                             "window: rank-reward", "show: ImageView name=\"imgRank1\" tag=-1 visible=yes",
                             "ItemIcon", "host: nothing matches \"imgRank1\""}) {
        EXPECT_TRUE(Has(lines, text)) << text << "\n" << all;
    }
}

TEST_F(HostWindowsTest, TheOlderRegistrationScreensSayHowTheyEnd) {
    EXPECT_EQ(Run("window register\n"
                  "wait 0.1\n"
                  "tap btnPrev\n"
                  "window forgot\n"
                  "wait 0.1\n"
                  "show txtTitle\n"
                  "tap btnPrev\n"
                  "quit\n"),
              0);
    const Lines lines = Output::Lines();
    std::size_t backs = 0;
    // The whole line must be equal, and each match adds 1. Both windows end with the same line, so
    // only the count of 2 shows that each of them reported.
    for (const std::string& line : lines) backs += line == "register: back";
    EXPECT_EQ(backs, 2u);
    EXPECT_TRUE(Has(lines, "show: Text name=\"txtTitle\" tag=-1 visible=yes text=\"找回密码\""));
}

// The chat's packets as the session would send them: sub-command, text and audio length.
class ChatSender : public ChatCmdUtil::IDelegate {
public:
    // Reads from a copy of the bytes written so far, so the packet's own read position stays where
    // it was. Each read moves the copy forward, so the text has to be taken before the number that
    // follows it.
    void SendPacket(PacketBase& packet) override {
        CUtlBuffer copy;
        copy.Put(packet.GetBody().Base(), packet.GetBody().TellPut());
        std::string text;
        copy.GetUTF(text, 4096);
        sent.push_back(std::to_string(packet.GetSubCmd()) + " " + text + " " + std::to_string(copy.GetInt()));
    }
    // One entry for each packet in the order sent, such as "2 你好 8": sub-command, text, audio
    // length.
    std::vector<std::string> sent;
};

TEST_F(HostWindowsTest, HoldAndVoiceAnswerTheChatsRecording) {
    host::HostActivity::Clear();
    host::HostActivity::Register();
    RegisterHostNatives();
    ChatSender sender;
    // The shared chat object now refers to a local variable, so the delegate has to be removed
    // before this test returns.
    ChatCmdUtil::Instance()->SetDelegate(&sender);
    const std::string audio = scratch.file("voice.mp3");
    // Eight bytes, which is the 8 expected at the end of the sent entry.
    std::ofstream(audio, std::ios::binary) << "ID3-four";

    // Each voice line comes before the hold it answers. The audio file lies beside the script in
    // the scratch folder and is named without a path. The last three commands before quit are
    // faulty on purpose, and the script still ends with 0.
    EXPECT_EQ(Run("window chat\n"
                  "voice 你好 voice.mp3\n"
                  "hold chat/#103/#100/#101 1.5\n"
                  "wait 0.1\n"
                  "voice 取消 voice.mp3\n"
                  "hold-out chat/#103/#100/#101\n"
                  "wait 0.1\n"
                  "hold nothing 1\n"
                  "hold chat/#103/#100/#101 x\n"
                  "voice a missing.mp3\n"
                  "quit\n"),
              0);
    const Lines lines = Output::Lines();
    for (const char* text : {"window: chat", "host: nothing matches \"nothing\"",
                             "host: usage: hold SELECTOR SECONDS", "host: cannot read \"missing.mp3\""}) {
        EXPECT_TRUE(Has(lines, text)) << text;
    }
    // Two starts and two stops for the two good holds; the two faulty ones must not reach the
    // recorder.
    EXPECT_EQ(host::HostActivity::CallsTo("startVoiceListening").size(), 2u);
    EXPECT_EQ(host::HostActivity::CallsTo("stopVoiceListening").size(), 2u);
    // Held on the button and lifted there: sent with the file's bytes; moved off and lifted: not sent.
    EXPECT_EQ(sender.sent, (std::vector<std::string>{"2 你好 8"}));

    // The checks above are expectations and not assertions, so a failed one does not return early
    // and skip this cleanup.
    ChatCmdUtil::Instance()->RemoveDelegate(&sender);
    java::JavaNatives::getInstance().removeClass(host::HostActivity::ClassName());
    host::HostActivity::Unregister();
    host::HostActivity::Clear();
}

}  // namespace
