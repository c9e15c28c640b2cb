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
#include "stage/ui/Marquee.h"
#include "util/GameConfigUtil.h"

namespace et = engine::testing;
using desktop::Output;

namespace {

using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

class HostWindowsTest : public ::testing::Test {
protected:
    HostWindowsTest() {
        et::installView(engine::Size(1136, 640), engine::Size(1136, 640));
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        GameConfigUtil::Init();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        et::runPasses(1);
        Output::Forget();
    }
    ~HostWindowsTest() override {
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
        if (!console.LoadScript(path, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        for (int pass = 0; pass < 2000; ++pass) {
            engine::Director::getInstance()->mainLoop(et::kPassStep);
            console.Step();
            if (console.Finished()) return console.ExitCode();
        }
        return -1;
    }

    et::EngineScope scope;
    et::TempDir scratch;
    engine::Scene* scene = nullptr;
    desktop::Session session;
};

TEST_F(HostWindowsTest, WindowOpensTheNamedWindowOrSaysWhatFits) {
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
    for (const char* text : {"window: exchange", "show: ScrollView name=\"scrollview\"",
                             "host: nothing matches \"scrollview\"", "window: marquee",
                             "host: usage: window marquee SN [PARAMS]", "host: usage: window exchange",
                             "host: no window \"nothing\" (there are: exchange, marquee)",
                             "host: usage: window NAME [ARGS]"}) {
        EXPECT_TRUE(Has(lines, text)) << text << "\n" << all;
    }
    engine::Label* label = Marquee::Instance()->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "欢迎来到学习广场，祝你学习进步！");
    EXPECT_EQ(Marquee::Instance()->GetQueuedCount(), 0) << "the malformed notice was not queued";
}

}  // namespace
