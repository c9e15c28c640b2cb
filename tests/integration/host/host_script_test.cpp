// tessaly-host as a program: run with a script, its printed lines checked in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "Server.h"
#include "TestPaths.h"
#include "engine/testing/TestKit.h"

// Each test starts the host as a separate process with a script, then judges it from outside by
// exit status, printed lines and error stream. RunHost takes the options and the test's scratch
// folder and returns a HostRun. MissingInOrder then walks the printed lines and gives back an
// expected text it could not find in its place, or an empty string when the whole sequence is
// there. Order is the main thing checked, and Count and plain searches add what order cannot show:
// that a line came an exact number of times, or not at all. Exit status 0 means the script ran
// through, 1 a wait that timed out, 2 a start that was refused.
extern char** environ;

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::Lines;
using hostrun::MissingInOrder;
using hostrun::RunHost;

// For scripts kept beside these tests. Scripts under tools/host/scripts do not go through here;
// their tests call SourcePath with the whole relative path.
std::string Script(const std::string& name) { return testsupport::SourcePath("tests/integration/host/" + name); }

// Googletest builds a new fixture object for each test, so files written by one test are not in
// the scratch folder of the next. Two runs inside one test do share the folder.
class HostScriptTest : public ::testing::Test {
protected:
    // Handed to RunHost with each run, and also the place for the settings files and for the
    // deliberately absent paths that the tests name.
    engine::testing::TempDir scratch;
};

TEST_F(HostScriptTest, StartsFetchesTheConfigurationAndResumesASessionAgainstItsOwnDevserver) {
    // The parameter is one argument whose fields are split by bars; the host prints it back whole,
    // which the second expected line below relies on.
    const HostRun run = RunHost({"--param", "MathLogic|10001|http://a.test/p.png|Tester|3", "--script",
                             testsupport::SourcePath("tools/host/scripts/session.txt")},
                            scratch);
    // The printed lines and the error stream are attached to the check, because a failing script
    // can seldom be understood from its status alone.
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // Addresses are cut off right after the colon, so the devserver may listen on whatever port it
    // gets. The middle of the list is the resume: the devserver drops connection 1 of session 1,
    // the client reports code -1, and the same session 1 comes back on connection 2. A new session
    // in its place would not match the last of these lines.
    EXPECT_EQ(MissingInOrder(run.lines, {"host: devserver at http://127.0.0.1:",
                                         "host: start parameter \"MathLogic|10001|http://a.test/p.png|Tester|3\"",
                                         "host: launching finished",
                                         "resolution: frame 1920x1080, design 1136x640, scale 1",
                                         "http: GET /mobile_loading.php 200 ",
                                         "config: fetched, game server 127.0.0.1:",
                                         "session: connected",
                                         "session: token received",
                                         "devserver: dropping connection 1 of session 1",
                                         "session: disconnected, code -1",
                                         "session: resumed",
                                         "devserver: session 1 is resumed on connection 2",
                                         "dump:",
                                         "host: quit"}),
              "")
        << Joined(run.lines);
    // The start parameter reached the core, whose empty module there asks for nothing.
    EXPECT_NE(run.errors.find("init param string : MathLogic|10001"), std::string::npos) << run.errors;
}

TEST_F(HostScriptTest, APortraitFrameGivesAPortraitDesign) {
    // The frame is the landscape one of the test above with its sides swapped, 1080x1920 for
    // 1920x1080. The design size has to swap with it, 640x1136 for 1136x640, and the scale stays
    // 1.
    const HostRun run = RunHost({"--frame", "1080x1920", "--script", Script("quit_script.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // No --param is given, and the host still prints the start parameter line, with an empty pair
    // of quotes.
    EXPECT_EQ(MissingInOrder(run.lines, {"host: start parameter \"\"", "resolution: frame 1080x1920, design 640x1136, scale 1",
                                         "host: quit"}),
              "")
        << Joined(run.lines);
    // An empty parameter is not an error: the run ends with status 0 and only the error stream
    // tells that the development launch was taken.
    EXPECT_NE(run.errors.find("no start parameter: the development launch"), std::string::npos) << run.errors;
}

TEST_F(HostScriptTest, ServersNamedInTheSettingsAreUsedInsteadOfItsOwn) {
    // This server lives in the test process, not in the host, so the host can reach it only
    // through the address in the settings file.
    devserver::Server server;
    // An assertion, not an expectation: without a running server the address and port used below
    // would mean nothing.
    ASSERT_TRUE(server.Start());
    const std::string settings = scratch.file("settings.txt");
    // The stream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete before the host is started. Keeping it in a named variable would need a close
    // before RunHost.
    std::ofstream(settings) << "web_site_root = " << server.BaseUrl() << "\nlogin_token = SECRET-LOGIN-42\n";
    const HostRun run = RunHost({"--settings", settings, "--script", Script("config_script.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // The settings name only the web site root. The game server's port is not in them, so finding
    // SocketPort here shows that it came with the configuration fetched from that root. The script
    // also asks for a dropped connection; with a server outside the host this gives a message and
    // the script goes on to its quit.
    EXPECT_EQ(MissingInOrder(run.lines, {"host: servers at " + server.BaseUrl(),
                                         "config: fetched, game server 127.0.0.1:" + std::to_string(server.SocketPort()),
                                         "session: token received",
                                         "session: only the in-process devserver can drop a connection", "host: quit"}),
              "")
        << Joined(run.lines);
    // The ordered check would not notice an extra line, so the absence of the host's own devserver
    // is checked separately.
    EXPECT_EQ(Joined(run.lines).find("host: devserver at"), std::string::npos);
    // The log may say that a token is set but not show its value; the two checks belong together,
    // since the second alone would also pass if the token had been ignored.
    EXPECT_NE(run.errors.find("login token : set"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("SECRET-LOGIN-42"), std::string::npos) << "no token in the log";
}

// The two failures have different statuses: 1 when the script started and a wait in it ran out, 2
// when the options or the script could not be accepted at all.
TEST_F(HostScriptTest, AWaitThatTimesOutFailsTheRunAndBadOptionsAreRefused) {
    // Pairs a script with the line its timeout must print, used for the two kinds of wait: for a
    // printed line and for a text shown at a selector.
    struct Stuck {
        const char* script;
        const char* message;
    };
    // The second message also tells what was found at the end of the wait, here that the selector
    // led to no text.
    for (const Stuck& c : {Stuck{"stuck_script.txt", "host: timed out waiting for \"never printed\""},
                           Stuck{"stuck_text_script.txt",
                                 "host: timed out waiting for \"nothing/here\" to show \"1\" (no text there)"}}) {
        const HostRun stuck = RunHost({"--script", Script(c.script)}, scratch);
        EXPECT_EQ(stuck.status, 1) << c.script << "\n" << Joined(stuck.lines);
        // A timed-out wait still ends through the normal quit, so the quit line must follow the
        // message even though the status is 1.
        EXPECT_EQ(MissingInOrder(stuck.lines, {c.message, "host: quit"}), "") << Joined(stuck.lines);
    }

    // Only the first list spells out its type: the loop deduces the element type from it, and the
    // bare brace lists are converted to that type. The cases are a frame that is not WIDTHxHEIGHT,
    // an unknown option, an option without its value, a script that does not exist and a script
    // whose includes form a cycle.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frame", "wide"}, {"--no-such-option", "x"}, {"--script"},
          {"--script", scratch.file("missing.txt")}, {"--script", Script("include_cycle.txt")}}) {
        const HostRun bad = RunHost(args, scratch);
        // Three of the five cases begin with --script, so args[0] does not tell them apart; the
        // output added after it does. Each list has at least one element, which the index needs.
        EXPECT_EQ(bad.status, 2) << args[0] << "\n" << Joined(bad.lines) << bad.errors;
    }
}

// The host refuses folders and settings it cannot work with before anything starts, with exit status 2 and
// a message naming what is wrong.
TEST_F(HostScriptTest, BadFoldersAndSettingsStopTheStartWithAClearMessage) {
    // A regular file, used where a folder is wanted, to tell "is not a folder" from "no such
    // folder".
    const std::string aFile = scratch.file("plain.txt");
    std::ofstream(aFile) << "not a folder\n";
    // Writes a settings file and returns its path, so that a case can create its file inside its
    // own argument list. The calls run while the array below is being filled, so the files exist
    // before the first host starts; each case needs its own file name, or a later text would
    // replace an earlier one.
    auto settings = [&](const std::string& name, const std::string& text) {
        const std::string path = scratch.file(name);
        std::ofstream(path) << text;
        return path;
    };
    const std::string quit = Script("quit_script.txt");
    // The beginning shared by the web site root messages. The empty-root case checks the whole
    // sentence with the file's path; the other three check only this part.
    const std::string rootMessage = "web_site_root in ";
    // The message is searched for in the error stream, not in the printed lines, and may be just a
    // piece of the full text. The first field only labels a failure.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a script that is a folder", {"--script", scratch.path()}, "is a folder, not a script"},
        {"a missing writable folder", {"--writable", scratch.file("nowhere"), "--script", quit},
         "--writable " + scratch.file("nowhere") + ": no such folder"},
        {"a writable folder that is a file", {"--writable", aFile, "--script", quit},
         "--writable " + aFile + " is not a folder"},
        {"a missing resources folder", {"--resources", scratch.file("none"), "--script", quit},
         "--resources " + scratch.file("none") + ": no such folder"},
        {"an empty web site root", {"--settings", settings("empty.txt", "web_site_root =\n"), "--script", quit},
         rootMessage + scratch.file("empty.txt") + " is not an http or https URL ending with \"/\""},
        {"a web site root without a scheme",
         {"--settings", settings("bare.txt", "web_site_root = 127.0.0.1:8080/\n"), "--script", quit}, rootMessage},
        {"a web site root without its last slash",
         {"--settings", settings("slash.txt", "web_site_root = http://127.0.0.1:8080\n"), "--script", quit},
         rootMessage},
        {"a web site root of another scheme",
         {"--settings", settings("ftp.txt", "web_site_root = ftp://127.0.0.1/\n"), "--script", quit}, rootMessage},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.args, scratch);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << Joined(run.lines) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << "\n" << run.errors;
        // The check is turned round: MissingInOrder returns the text it could not find, so getting
        // the text back means the host stopped before launching finished. An empty result would
        // mean that the line was printed.
        EXPECT_EQ(MissingInOrder(run.lines, {"host: launching finished"}), "host: launching finished") << c.what;
    }
}

TEST_F(HostScriptTest, AnUnknownSettingIsAWarningNamingFileAndLine) {
    const std::string settings = scratch.file("typo.txt");
    std::ofstream(settings) << "# deployment\nlogin_token = SECRET-LOGIN-42\nweb_site_roots = http://127.0.0.1:1/\n";
    const HostRun run = RunHost({"--settings", settings, "--script", Script("quit_script.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // The warning goes to the error stream and carries the settings path as it was given, while
    // the run itself still ends with status 0.
    EXPECT_NE(run.errors.find("tessaly-host: warning: " + settings + " line 3: unknown setting \"web_site_roots\""),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("line 2"), std::string::npos) << "known names get no warning";
    // The misspelt name does not set web_site_root, so the host behaves as if no root was given
    // and starts its own devserver.
    EXPECT_EQ(MissingInOrder(run.lines, {"host: devserver at", "host: quit"}), "") << Joined(run.lines);
}

}  // namespace

namespace {

// The printed lines that begin with the text (the echoed script lines begin with "> ").
std::string Count(const Lines& lines, const std::string& text) {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the rest of the line. An echoed "> upload fail" is therefore not
    // counted for "upload".
    for (const std::string& line : lines) n += line.rfind(text, 0) == 0 ? 1 : 0;
    // Returned as text, so callers compare with "1" or "2" in quotes, not with a number.
    return std::to_string(n);
}

TEST_F(HostScriptTest, TheReadingModulesWeekFromTodayToAnEarlierWeekItsBooksAndOut) {
    // Parts of the parameter come back in the requests: 10001 as userid, 2 as gradeid and 120 as
    // wid. The other tests of this module change the fourth field to start elsewhere and the sixth
    // to come in as a guest.
    const HostRun run = RunHost({"--param", "Tolvane|10001|2|0|120|0", "--script",
                                 testsupport::SourcePath("tools/host/scripts/reading.txt")},
                                scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // The road is today's week 120, the list, week 119, then book 12 step by step. Each step ends
    // with a star request, typeid 1 to 4 with star=3, and opens the next: after typeid 1, lock_2
    // is hidden and lock_3 still shown. In the recording, pages 1 and 2 upload at once; after ">
    // upload fail" the host is called twice for an upload, and take3.mp3 reaches the devserver
    // only after "> upload ok". Book 13 follows with its own game, then the module closes. Entries
    // may be pieces from the middle of a line.
    EXPECT_EQ(MissingInOrder(run.lines,
                             {"host: start parameter \"Tolvane|10001|2|0|120|0\"",
                              "devserver: GET /IOS/NewQRLMListByWeekID wid=120 userid=10001",
                              "http: GET /IOS/NewQRLMListByWeekID 200 ",
                              "show: Text name=\"Text_1\" tag=-1 visible=yes text=\"今日：",
                              "host call: APIDelegate(um_statistics, tolvane_week|0)",
                              "host call: APIDelegate(playvideo, 1200|数字歌｜拍手歌|http://127.0.0.1:",
                              "host call: APIDelegate(playvideo, 1200|",
                              "/tolvane/page/cook.html",
                              "host call: APIDelegate(share, 一起做春卷|http://127.0.0.1:",
                              "web view: OnWebviewClosed()",
                              "devserver: GET /IOS/NewQRLMExplain wid=120",
                              "show: Text name=\"Text_1\" tag=-1 visible=yes text=\"春天的秘密\"",
                              "text=\"周五：艺术启蒙《小蝌蚪找妈妈》\"",
                              "devserver: GET /IOS/NewQRLMList gradeid=2",
                              "devserver: GET /IOS/NewQRLMListByWeekID wid=119 userid=10001",
                              "show: Text name=\"Text_1\" tag=-1 visible=yes text=\"第",
                              "devserver: GET package 12", "http: GET /flash/tamor/newqrlm/12/game/pak.zip 200 ",
                              "devserver: GET /IOS/NewQRLMReadUserStar rid=12 userid=10001",
                              "show: Layer name=\"yindao1\" tag=-1 visible=yes",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=1 star=3",
                              "show: Text name=\"Text_5\" tag=-1 visible=yes text=\"亲子建议\"",
                              "devserver: GET /IOS/NewQRLMReadUserStar rid=12 userid=10001",
                              "show: Node name=\"lock_2\" tag=0 visible=no", "show: Node name=\"lock_3\" tag=1 visible=yes",
                              "12//pak/quiz/q1.mp3", "12//pak/quiz/q1_0.mp3", "12//pak/quiz/q1_1.mp3",
                              "sound: tolvane/reading2/quiz/wrong.mp3",
                              "show: ImageView name=\"Image_3\" tag=-1 visible=yes",
                              "sound: tolvane/reading2/quiz/right.mp3", "12//pak/quiz/q2.mp3",
                              "show: Text name=\"Text_7\" tag=-1 visible=yes text=\"小熊用什么过河？\"",
                              "12//pak/quiz/q2_2.mp3", "sound: tolvane/reading2/quiz/right.mp3",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=2 star=3",
                              "> tap-at 760 270", "> tap-at 760 270", "scene: Scene",
                              "show: IconNode name=\"gc_action\" tag=-1 visible=yes",
                              "12//pak/card/c0.mp3", "show: Layer name=\"yindao2\" tag=-1 visible=yes",
                              "12//pak/card/c0_l0.mp3", "12//pak/card/c0_l0.mp3",
                              "sound: tolvane/reading2/card/bingbing.mp3", "12//pak/card/c1.mp3",
                              "12//pak/card/c1_l1.mp3", "12//pak/card/c2.mp3", "12//pak/card/c2_l2.mp3",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=3 star=3",
                              "> tap-at 760 270", "scene: Scene", "show: Node name=\"lock_4\" tag=2",
                              "devserver: GET /IOS/NewQRLMReadStory rid=12 userid=10001",
                              "show: Layer name=\"yindao3\"", "text=\"1/3\"",
                              "host call: APIDelegate(start_voice_record, 40.00000000|3.00000000)",
                              "devserver: POST upload take1.mp3",
                              "devserver: GET /IOS/NewQRLMStoryUserInfo userid=10001 rid=12 sid=1201",
                              "sound: tolvane/reading2/record/page.mp3", "text=\"2/3\"",
                              "devserver: POST upload take2.mp3",
                              "devserver: GET /IOS/NewQRLMStoryUserInfo userid=10001 rid=12 sid=1202",
                              "> upload fail", "host call: APIDelegate(upload_file, ",
                              "show: Node name=\"Node_2\" tag=-1 visible=yes",
                              "host call: APIDelegate(upload_file, ", "show: Node name=\"Node_6\" tag=-1 visible=yes",
                              "> upload ok", "devserver: POST upload take3.mp3",
                              "devserver: GET /IOS/NewQRLMStoryUserInfo userid=10001 rid=12 sid=1203",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=4 star=3",
                              "show: Node name=\"Node_1\" tag=-1 visible=yes",
                              "host call: APIDelegate(share, 我读的《小熊过河》|http://127.0.0.1:",
                              "devserver: GET /IOS/NewQRLMReadUserStar rid=12 userid=10001",
                              "devserver: GET /IOS/NewQRLMReadStory rid=12 userid=10001",
                              "devserver: GET upload take1.mp3", "devserver: GET upload take3.mp3",
                              "show: Layer name=\"tanceng2\"", "text=\"1/3\"",
                              "sound: tolvane/reading2/record/page.mp3", "text=\"2/3\"",
                              "http: GET /flash/tamor/newqrlm/13/game/pak.zip 200 ",
                              "show: Text name=\"txt\" tag=-1 visible=yes text=\"小蝌蚪找妈妈\"",
                              "show: Text name=\"txtQuestion\" tag=-1 visible=yes text=\"小蝌蚪在找谁？\"",
                              "sound: ", "image/fail.mp3", "image/success.mp3",
                              "show: Text name=\"txtQuestion\" tag=-1 visible=yes text=\"小蝌蚪的妈妈是谁？\"",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=13 userid=10001 typeid=2 star=3",
                              "13//pak/card/c0.mp3", "show: Text name=\"txt\" tag=-1 visible=yes text=\"蝌蚪\"",
                              "13//pak/card/c1.mp3",
                              "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=13 userid=10001 typeid=3 star=3",
                              "devserver: GET /IOS/NewQRLMReadUserStar rid=13 userid=10001",
                              "host call: closeActivity(0)", "host: the activity is closed, code 0"}),
              "")
        << Joined(run.lines);
    // The page itself is expected in the sequence above, so this fails only if the query is
    // printed along with it.
    EXPECT_EQ(Joined(run.lines).find("cook.html?"), std::string::npos) << "pages are printed without their query";
    // The two calls are the song and the other video of the week; a third would be a repeat that
    // the ordered list lets pass.
    EXPECT_EQ(Count(run.lines, "host call: APIDelegate(playvideo, "), "2") << "play is usable after the host's exit";
    // Spelt with an underscore, this is a different call from the playvideo one above, and the two
    // counts do not overlap.
    EXPECT_EQ(Count(run.lines, "host call: APIDelegate(play_video, http://127.0.0.1:"), "1") << "the book's video";
    // Count does not fit here, because the wanted file name stands in the middle of the line. A
    // line must begin as a sound line and also hold the name; the true or false result is added as
    // 1 or 0. The pages are swiped in both directions, so a second intro would make this 2.
    size_t intros = 0;
    for (const std::string& line : run.lines) {
        intros += line.rfind("sound: ", 0) == 0 && line.find("12//pak/card/c1.mp3") != std::string::npos;
    }
    EXPECT_EQ(intros, 1u) << "swiping back and forth does not repeat the newest page's intro";
}

TEST_F(HostScriptTest, TheLessonsRoadFromThePickerThroughThreeGamesAndOut) {
    // This module gets only two fields; the grade, lesson and game are chosen by the script
    // through the pickers.
    const HostRun run = RunHost({"--param", "RudaDaZeZevu|10001", "--script",
                                 testsupport::SourcePath("tools/host/scripts/lessons.txt")},
                                scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // Each of the three games is fetched with GameInterface_v3, played, and reported with a POST
    // to UserErrorQuestion before its score is shown. The first two are played without a mistake
    // and show 100. The third has one wrong drop, after which the lives show 2 and the final score
    // is 85. Repeated entries stand for repeated sounds, so their number follows the moves in the
    // script and must change with it.
    EXPECT_EQ(MissingInOrder(run.lines,
                             {"host: start parameter \"RudaDaZeZevu|10001\"",
                              "http: GET /gamegroupinterface/GetGradeVersionList.ashx 200 ",
                              "http: GET /gamegroupinterface/GetCoursesList.ashx 200 ",
                              "show: Text name=\"Text_7\" tag=-1 visible=yes text=\"一年级上  人教版\"",
                              "show: Text name=\"Text_2\" tag=-1 visible=yes text=\"第一单元 识字（一）\"",
                              "http: GET /GameGroupInterface/InterBusi/GetGameListByMultTextId 200 ",
                              "show: Text name=\"txt\" tag=-1 visible=yes text=\"认一认\"",
                              "http: GET /gamegroupinterface/GameInterface_v3.ashx 200 ",
                              "sound: sound/answer_right.mp3", "sound: sound/answer_right.mp3",
                              "sound: sound/quiz_success.mp3",
                              "http: POST /gamegroupinterface/UserErrorQuestion.ashx 200 ",
                              "show: Text name=\"txtScore\" tag=-1 visible=yes text=\"100\"",
                              "show: ScrollView name=\"ScrollView\"", "sound: sound/get_star.mp3",
                              // the line game: four pairs linked right
                              "http: GET /gamegroupinterface/GameInterface_v3.ashx 200 ",
                              "sound: sound/answer_right.mp3", "sound: sound/answer_right.mp3",
                              "sound: sound/answer_right.mp3", "sound: sound/answer_right.mp3",
                              "sound: sound/quiz_success.mp3",
                              "http: POST /gamegroupinterface/UserErrorQuestion.ashx 200 ",
                              "show: Text name=\"txtScore\" tag=-1 visible=yes text=\"100\"",
                              "sound: sound/get_star.mp3",
                              // the classify game: one wrong drop, then three right ones end the round
                              "http: GET /gamegroupinterface/GameInterface_v3.ashx 200 ",
                              "http: GET /pic/dog.png 200 ", "sound: sound/answer_wrong.mp3",
                              "show: Text name=\"txtLife\" tag=-1 visible=yes text=\"2\"",
                              "sound: sound/answer_right.mp3", "sound: sound/answer_right.mp3",
                              "sound: sound/answer_right.mp3", "sound: sound/question_result_success.mp3",
                              "http: POST /gamegroupinterface/UserErrorQuestion.ashx 200 ",
                              "show: ImageView name=\"efforts\" tag=-1 visible=yes",
                              "show: Text name=\"txtScore\" tag=-1 visible=yes text=\"85\"",
                              "host call: closeActivity(0)", "host: the activity is closed, code 0"}),
              "")
        << Joined(run.lines);
    // This holds for this script only: the devserver's lines in the reading module's runs do print
    // userid=, as the lists of those tests expect.
    EXPECT_EQ(Joined(run.lines).find("userid="), std::string::npos) << "requests are printed without their query";
}

TEST_F(HostScriptTest, TheReadingModulesPastWeeksFirstAndAGuest) {
    // The fourth field is 1 here, where the run from today has 0: the module begins with the list
    // of past weeks, so NewQRLMList is the first request expected.
    const HostRun history = RunHost({"--param", "Tolvane|10001|2|1|120|0", "--script", Script("reading_history.txt")},
                                    scratch);
    EXPECT_EQ(history.status, 0) << Joined(history.lines) << history.errors;
    // The picture benqi is hidden first and visible later in the list. The week then opened is
    // 100, not the 120 of the parameter, so it was picked from the list.
    EXPECT_EQ(MissingInOrder(history.lines,
                             {"devserver: GET /IOS/NewQRLMList gradeid=2", "show: Text name=\"Text_2\" tag=-1 visible=yes text=\"去年的这一周\"",
                              "show: ImageView name=\"benqi\" tag=-1 visible=no", "周\"",
                              "show: ImageView name=\"benqi\" tag=-1 visible=yes",
                              "show: Button name=\"Button_2\" tag=-1 visible=yes",
                              "devserver: GET /IOS/NewQRLMListByWeekID wid=100 userid=10001",
                              "show: Text name=\"Text_1\" tag=-1 visible=yes text=\"第", "host call: closeActivity(0)"}),
              "")
        << Joined(history.lines);

    // The sixth field is 1 instead of 0, which makes this the guest's run; the other fields are
    // those of the run from today.
    const HostRun guest = RunHost({"--param", "Tolvane|10001|2|0|120|1", "--script", Script("reading_guest.txt")},
                                  scratch);
    EXPECT_EQ(guest.status, 0) << Joined(guest.lines) << guest.errors;
    // A guest can still play the video and look at week 119. What sets this run apart is the
    // tolvane_tourist call, made with an empty argument.
    EXPECT_EQ(MissingInOrder(guest.lines, {"host call: APIDelegate(playvideo, 1200|",
                                           "devserver: GET /IOS/NewQRLMListByWeekID wid=119 userid=10001",
                                           "host call: APIDelegate(tolvane_tourist, )", "host: quit"}),
              "")
        << Joined(guest.lines);
}

TEST_F(HostScriptTest, TheOlderRegistrationRunsItsThreeStepsAgainstTheDevserver) {
    // A window of its own: no module behind it (without a parameter the contest would open).
    const HostRun run = RunHost(
        {"--param", "NoModule|", "--script", testsupport::SourcePath("tools/host/scripts/register_old.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // The devserver prints the phone with its middle four digits starred, 13700137000 as
    // 137****7000, while the window's own text field shows it in full. The three service calls
    // must come in this order, each answered with 1, before the window reports that it is done.
    EXPECT_EQ(MissingInOrder(run.lines, {"window: register",
                                         "devserver: register-service: CheckPhone 137****7000 -> 1",
                                         "devserver: register-service: CheckRndomCode 137****7000 -> 1",
                                         "show: Text name=\"txtPhone\" tag=-1 visible=yes text=\"13700137000\"",
                                         "devserver: register-service: Register 137****7000 -> 1",
                                         "register: done",
                                         "message box: \"提示\" \"帐号注册成功，请登录\""}),
              "")
        << Joined(run.lines);
    const std::string all = Joined(run.lines);
    for (const char* hidden : {"Abc12345", "246810\n", "token="}) {
        EXPECT_EQ(all.find(std::string("http: ") + hidden), std::string::npos) << hidden;
    }
    // A request refused for its token would leave this line, so its absence shows that the calls
    // above were accepted with the tokens they carried.
    EXPECT_EQ(all.find("devserver: register-service: a request with a wrong token"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(HostScriptTest, TheReadingModulesDayActivityOpensTheBookAndLeavesWithIt) {
    // The fourth field is 2, the day activity, and a seventh field is added: its 9 comes back as
    // thisdayId in the JoinSomeDay request.
    const HostRun run = RunHost({"--param", "Tolvane|10001|2|2|120|0|9", "--script", Script("reading_day.txt")},
                                scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // No week list is expected on this road: package 12 is fetched straight away, and after the
    // activity is joined the module closes.
    EXPECT_EQ(MissingInOrder(run.lines, {"host call: APIDelegate(um_statistics, tolvane_week|1)",
                                         "devserver: GET package 12",
                                         "devserver: GET /IOS/NewQRLMReadUserStar rid=12 userid=10001",
                                         "devserver: GET /mobile/TMActivity/JoinSomeDay userid=10001 thisdayId=9",
                                         "host call: closeActivity(0)"}),
              "")
        << Joined(run.lines);
    // These two calls are not in the ordered list, so their place is left open and only their
    // number is fixed: one each, where a repeat would fail.
    EXPECT_EQ(Count(run.lines, "host call: APIDelegate(play_video, http://127.0.0.1:"), "1");
    EXPECT_EQ(Count(run.lines, "host call: APIDelegate(tolvane_heibenhuodong, )"), "1");
}

}  // namespace

namespace {

TEST_F(HostScriptTest, TheAppsRoadRunsTheLessonsTheReadingModuleTheVideoLibraryThenTheContest) {
    // The library's videos play to their ends in real time: the road takes longer than one module's script.
    constexpr int kRoadSeconds = 240;
    // The last argument gives this run four minutes; the other tests leave it out and take the
    // default of RunHost.
    const HostRun run = RunHost({"--param", "RudaDaZeZevu|10001", "--script",
                                 testsupport::SourcePath("tools/host/scripts/main_road.txt")},
                                scratch, kRoadSeconds);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    // One process goes through all four parts, and the list takes a few marks from each: the
    // games' sounds for the lessons, weeks 120 and 119 and books 12 and 13 for the reading, the
    // token to btnPlayer for the videos, the event-service and contest lines for the last. The
    // details of the first two parts are checked by their own tests. In the contest, question 1 is
    // answered wrong and the table ends with 50 for 10001.
    EXPECT_EQ(MissingInOrder(run.lines, {"host: start parameter \"RudaDaZeZevu|10001\"",
                                         "http: GET /gamegroupinterface/GetGradeVersionList.ashx 200",
                                         "sound: sound/get_star.mp3", "sound: sound/quiz_success.mp3",
                                         "sound: sound/question_result_success.mp3",
                                         "devserver: GET /IOS/NewQRLMListByWeekID wid=120 userid=10001",
                                         "devserver: GET /IOS/NewQRLMListByWeekID wid=119 userid=10001",
                                         "devserver: GET package 12",
                                         "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=2 star=3",
                                         "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=3 star=3",
                                         "devserver: POST upload take3.mp3",
                                         "devserver: GET /IOS/NewQRLMReadUserStarAdd rid=12 userid=10001 typeid=4 star=3",
                                         "host call: APIDelegate(share, 我读的《小熊过河》|",
                                         "devserver: GET package 13",
                                         "devserver: video token 10001", "收藏成功",
                                         "host call: requestOrientation(landscape)", "video: COMPLETED",
                                         "devserver: video Collection/DelLogs 101,102",
                                         "devserver: video Seach/Post 101",
                                         "name=\"btnPlayer\" tag=107 visible=yes",
                                         "devserver: event-service: GetUserCanPlayGameCount 10001 category 2 -> 3",
                                         "devserver: event-service: ArithmeticSubjectList 2 -> ",
                                         "sound: rozodor/sound/rozodor_wrong.mp3", "show: Node name=\"pass_1\"",
                                         "退出后，所有已经获得的积分都会清空，是否退出",
                                         "devserver: event-service: ArithmeticList class 2 -> 7 challenges",
                                         "devserver: contest: table of 10001 in room 601: 4 seats, 6 questions",
                                         "devserver: contest: answer of 10001 to question 1 wrong",
                                         "devserver: contest: table of 10001 ended: 10001 50",
                                         "devserver: contest: 10001 left the table in room 601", "scene: Scene \"Lobby\"",
                                         "host call: closeActivity(0)", "host: the activity is closed, code 0"}),
              "")
        << Joined(run.lines);
    // The text stops at the bracket, so a close with any code is counted. The one allowed is the
    // last step of the list above; a close at the end of the lessons would make it 2.
    EXPECT_EQ(Count(run.lines, "host call: closeActivity("), "1") << "the lessons stop does not close the activity";
}

}  // namespace
