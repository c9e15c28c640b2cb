/*
 * Drives the running app from text commands, one pass at a time. Step takes lines from the loaded
 * script and, once that is used up, from a thread that reads standard input; Run splits each into
 * words and acts through the engine's test kit, the host activity or the session. A command that
 * needs time does not sleep: it calls Wait, and later Steps run no further line until Waiting says
 * the wait is over. A finger pressed by hold or drag-onto stays down meanwhile, and Step lifts it.
 * Finish only records the exit status for the caller.
 */
#include "HostConsole.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "HostOutput.h"
#include "HostSession.h"
#include "HostStage.h"
#include "HostWindows.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/event/Event.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/EditBox.h"
#include "host/EngineJavaHelper.h"
#include "engine/ui/media/VideoPlayer.h"
#include "host/HostActivity.h"
#include "host/HostRecorder.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"
#include "vesk/Vesk.h"

namespace desktop {

namespace {

// A wait ends as soon as its text shows; the limit only has to outlast a loaded machine (sanitizers,
// parallel test runs), so it is generous.
constexpr double kDefaultWaitForSeconds = 30.0;
// How long drag-onto keeps the finger still on its target before lifting it.
constexpr double kDragRestSeconds = 0.2;

// Walks the tree depth first and appends the items in child order, which is the order that
// Answer's index counts in. It does not look below a menu item, so one button counts once whatever
// nodes it is built from.
void CollectMenuItems(engine::Node* node, std::vector<engine::MenuItem*>& out) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        out.push_back(item);
        return;
    }
    for (engine::Node* child : node->getChildren()) {
        CollectMenuItems(child, out);
    }
}

// Presses button `index` of the native dialog, else of the in-scene dialog.
bool Answer(int index) {
    // The native dialog goes first: while it shows, its result is final and the in-scene dialog is
    // not tried, even for an index it refuses.
    if (host::EngineJavaHelper::IsShowing()) {
        return host::EngineJavaHelper::Click(index);
    }
    CoverLayer* cover = ModalAlertDialog::GetDialogCover();
    if (!cover) {
        return false;
    }
    std::vector<engine::MenuItem*> buttons;
    CollectMenuItems(cover, buttons);
    // The sign is tested before the cast to size_t below, where -1 would turn into a huge index.
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return false;
    }
    engine::testing::tapAt(engine::testing::worldCenter(buttons[static_cast<std::size_t>(index)]));
    return true;
}

// Takes a word that is a number as a whole, from 0 to just under a day: "1.5" passes, "1.5s" and
// an empty word do not. NaN fails both comparisons and infinity the upper one. seconds is written
// even on failure, so callers use it only after a true result.
bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && seconds >= 0 && seconds < 86400;
}

// A finite coordinate or distance in design points.
bool ParsePoints(const std::string& text, float& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The range test is written as a negation so that NaN, for which each comparison is false, is
    // refused too. value is left alone on failure.
    if (!end || *end != '\0' || end == text.c_str() || !(parsed > -100000.0 && parsed < 100000.0)) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

// A whole number such as a scene id.
bool ParseId(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || end == text.c_str() || parsed < 0 || parsed > 2147483647L) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Says why nothing was touched: no match at all, or a match that is hidden or has no size.
void SayUntouched(const std::string& selector, const char* what) {
    // Asked only after a touch has failed: if the selector still finds a node, the node itself
    // could not be touched.
    if (!engine::testing::findNode(selector)) {
        Output::Say("host: nothing matches " + Quoted(selector));
    } else {
        Output::Say("host: " + Quoted(selector) + " is hidden or has no size: no " + what);
    }
}

// The page the user sees: the newest web view that is showing.
engine::ui::WebView* OpenWebView() {
    const std::vector<engine::ui::WebView*> views = engine::ui::WebView::liveViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->isVisibleInTree() && (*it)->isRunning()) {
            return *it;
        }
    }
    return nullptr;
}

// The orientation the view has now, as the host activity names it.
std::string PresentOrientation() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Only a frame narrower than it is high is portrait, such as 720 by 1280. A square frame, or
    // no view yet, counts as landscape.
    if (view && view->getFrameSize().width < view->getFrameSize().height) {
        return "portrait";
    }
    return "landscape";
}

// A native that cannot be called is only reported; the script goes on.
void CallActivityNative(const host::HostActivity::NativeCall& call) {
    if (!host::HostActivity::CallNative(call)) {
        Output::Say("host: the core has no native " + call.method);
    }
}

}  // namespace

// Lines of standard input, read on a thread of its own; the thread is left to the process end, since a read
// cannot be interrupted.
struct Console::Input {
    // Guards lines and ended, which the reading thread writes and NextLine reads on the thread
    // that calls Step.
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;

    // The detached thread holds its own shared_ptr to the Input, so the queue and the mutex
    // outlive a Console that is destroyed while the thread still sits in getline.
    void Start(std::shared_ptr<Input> self) {
        std::thread([self] {
            std::string line;
            while (std::getline(std::cin, line)) {
                // Taken only after a line has arrived. Held across getline, it would make
                // NextLine, and with it the app's pass, wait for the user to type.
                std::lock_guard<std::mutex> lock(self->mutex);
                self->lines.push_back(line);
            }
            std::lock_guard<std::mutex> lock(self->mutex);
            // Set after the last line is queued and under the same lock, so a reader that sees it
            // true also sees all the lines.
            self->ended = true;
        }).detach();
    }
};

Console::Console(Session& session) : m_session(session) {}

Console::~Console() = default;

// Appends the file's lines to `lines`, each tagged with the chain of files that led to it; `outer`
// is the chain of the including line, or null for a script at the top. Both failures come before
// the first line is added, so `lines` is then unchanged.
bool Console::ReadScript(const std::string& path, const std::shared_ptr<const std::vector<std::string>>& outer,
                         std::deque<Line>& lines, std::string& error) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    // The canonical path makes two spellings of one file, such as a/../b.txt and b.txt, compare
    // equal in the chain. If it cannot be worked out, the path is compared as given.
    const std::string key = ec ? path : canonical.string();
    if (outer) {
        // Only the files that lead to this one are searched, so a script may include the same file
        // twice in a row; just a cycle is refused. If a includes b and b includes a, the message
        // shows a -> b -> a.
        for (const std::string& file : *outer) {
            if (file == key) {
                std::string chain;
                for (const std::string& f : *outer) {
                    chain += f + " -> ";
                }
                error = "the script includes itself: " + chain + key;
                return false;
            }
        }
    }
    std::ifstream in(path);
    // On some platforms a directory can be opened as a stream and reads as empty, so it is ruled
    // out by name.
    if (!in || std::filesystem::is_directory(path, ec)) {
        error = "cannot read the script " + path;
        return false;
    }
    // The chain is copied and not extended in place, because the lines of the outer file still
    // share theirs. All lines of this file then share the one new vector.
    auto files = std::make_shared<std::vector<std::string>>(outer ? *outer : std::vector<std::string>());
    files->push_back(key);
    std::string text;
    while (std::getline(in, text)) {
        lines.push_back(Line{text, files});
    }
    return true;
}

// The lines go to the end of m_script, so a second script loaded before the first has run is
// played after it.
bool Console::LoadScript(const std::string& path, std::string& error) {
    return ReadScript(path, nullptr, m_script, error);
}

// The last entry of the chain is the file the line stands in: from /s/main.txt, "sub/b.txt"
// becomes /s/sub/b.txt. A line of standard input has no chain, so its relative path is left as it
// is and depends on the working directory.
std::string Console::ScriptPath(const Line& from, const std::string& file) {
    std::filesystem::path path(file);
    if (path.is_relative() && from.files && !from.files->empty()) {
        path = std::filesystem::path(from.files->back()).parent_path() / path;
    }
    return path.string();
}

// Reads into a deque of its own and puts that in front of the waiting script, so the included
// lines run next, in their order, and the rest of the including file follows. The same holds for
// nested includes, without any recursion.
void Console::Include(const Line& from, const std::string& file) {
    std::deque<Line> lines;
    std::string error;
    if (!ReadScript(ScriptPath(from, file), from.files, lines, error)) {
        Output::Say("host: " + error);
        Finish(2);
        return;
    }
    m_script.insert(m_script.begin(), lines.begin(), lines.end());
}

// Splits at blanks outside quotes. Quotes may start inside a word and are dropped: a"b c"d is the
// one word ab cd. There is no escape for a quote, and a quote left open runs to the end of the
// line.
std::vector<std::string> Console::Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Set by the quote itself, so that "" gives an empty word instead of none; wait-text
            // can then wait for an empty text.
            inWord = true;
        } else if (c == '#' && !inWord) {
            // A # starts a comment only where a word would start. A#5 keeps its #, while a
            // selector that begins with one has to be quoted, as in tap "#5".
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The carriage return counts as a blank, so the last word of a line from a file with
            // CRLF endings does not carry one.
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// Gives the next line to run. False means that nothing has been typed yet, not that the input is
// over; the end of input arrives as a line of its own, "quit".
bool Console::NextLine(Line& line) {
    if (!m_script.empty()) {
        line = m_script.front();
        m_script.pop_front();
        return true;
    }
    // The thread starts only when the script has run out, so a script that quits by itself leaves
    // standard input untouched.
    if (!m_input) {
        m_input = std::make_shared<Input>();
        m_input->Start(m_input);
    }
    std::lock_guard<std::mutex> lock(m_input->mutex);
    if (!m_input->lines.empty()) {
        line = Line{m_input->lines.front(), nullptr};
        m_input->lines.pop_front();
        return true;
    }
    // Looked at after the queue, so that lines read before the end of input still run before the
    // quit.
    if (m_input->ended) {
        line = Line{"quit", nullptr};
        return true;
    }
    return false;
}

void Console::Step() {
    // Waiting is asked before any new line is read: a finger whose time is up is lifted first, and
    // the next command finds no touch in progress. Until then the finger stays down from pass to
    // pass.
    if (m_holding && !Waiting()) {
        m_holding = false;
        if (m_restingDrag) {
            // A finger at rest still reports where it is: the move before the lift has no speed.
            m_restingDrag = false;
            engine::testing::touch(engine::EventTouch::Phase::Moved, engine::Vec2(m_holdX, m_holdY));
        }
        engine::testing::touch(engine::EventTouch::Phase::Ended, engine::Vec2(m_holdX, m_holdY));
    }
    Line line;
    // A wait that times out finishes the run.
    while (!Waiting() && !m_finished && NextLine(line)) {
        Run(line);
    }
}

// Only notes what to wait for and returns; Run goes back to Step, whose loop then stops. There is
// one wait at a time, and a new one replaces all its fields.
void Console::Wait(double seconds, const std::string& text, const std::string& selector) {
    m_waiting = true;
    m_until = engine::Clock::get().now() + seconds;
    m_waitText = text;
    m_waitNode = selector;
}

// Tells whether the wait goes on, and also settles it: it clears m_waiting, moves m_waitFrom past
// a line it found, and ends the run with status 1 when a text did not show in time. The text is
// tested before the clock, so one that appears in the last pass still counts.
bool Console::Waiting() {
    if (!m_waiting) {
        return false;
    }
    // wait-text looks at the node anew each pass: the node may come, go or be made again meanwhile.
    std::string shown;
    bool hasText = false;
    // The selector decides the kind of wait, not the text: an empty m_waitText is a valid text to
    // expect from a node, but without a selector it means waiting for the time only.
    if (!m_waitNode.empty()) {
        hasText = engine::testing::nodeText(engine::testing::findNode(m_waitNode), &shown);
        if (hasText && shown == m_waitText) {
            m_waiting = false;
            return false;
        }
    } else if (!m_waitText.empty()) {
        const std::size_t found = Output::Find(m_waitText, m_waitFrom);
        if (found != Output::kNone) {
            // The next wait looks at the lines after this one, also those printed meanwhile.
            m_waitFrom = found + 1;
            m_waiting = false;
            return false;
        }
    }
    // The time has not run out, so the caller tries again in a later pass. A wait of 0 seconds
    // does not get here twice, since its limit is already reached.
    if (engine::Clock::get().now() < m_until) {
        return true;
    }
    // Cleared before the report, so a timeout is told once. A plain wait ends here without a
    // message, as running out of time is its normal end.
    m_waiting = false;
    if (!m_waitNode.empty()) {
        Output::Say("host: timed out waiting for " + Quoted(m_waitNode) + " to show " + Quoted(m_waitText) +
                    (hasText ? " (it shows " + Quoted(shown) + ")" : std::string(" (no text there)")));
        Finish(1);
    } else if (!m_waitText.empty()) {
        Output::Say("host: timed out waiting for " + Quoted(m_waitText));
        Finish(1);
    }
    return false;
}

// Does not stop anything by itself. Step sees m_finished before it takes another line, and the
// lines left in the script are not run.
void Console::Finish(int code) {
    m_finished = true;
    m_exitCode = code;
}

// Carries out one line. Wrong arguments, an unknown command or a selector without a match are
// printed and the run goes on; in here only quit and a failed include end it. Commands that take
// time start a Wait as their last act.
void Console::Run(const Line& line) {
    const std::vector<std::string> words = Words(line.text);
    if (words.empty()) {
        return;
    }
    const std::string& command = words[0];
    // A scanned code signs an account in: the echo does not repeat it.
    Output::Echo(command == "scan" ? std::string("scan ...") : line.text);
    // Leaves out the command itself, so the arguments are words[1] to words[argc]. The empty line
    // has returned above, so the subtraction cannot wrap.
    const std::size_t argc = words.size() - 1;
    auto usage = [](const std::string& text) { Output::Say("host: usage: " + text); };
    if (command == "tap") {
        if (argc != 1) return usage("tap SELECTOR");
        if (!engine::testing::tap(words[1])) SayUntouched(words[1], "tap");
    } else if (command == "tap-at") {
        float x = 0;
        float y = 0;
        if (argc != 2 || !ParsePoints(words[1], x) || !ParsePoints(words[2], y)) return usage("tap-at X Y");
        engine::testing::tapAt(engine::Vec2(x, y));
    } else if (command == "type") {
        if (argc != 2) return usage("type SELECTOR TEXT");
        if (!engine::testing::typeInto(words[1], words[2])) {
            if (!engine::testing::findNode(words[1])) {
                Output::Say("host: nothing matches " + Quoted(words[1]));
            } else {
                Output::Say("host: no edit box to type into at " + Quoted(words[1]));
            }
        }
    } else if (command == "drag") {
        float v[4] = {0, 0, 0, 0};
        // The number of arguments picks the form: "drag list 0 -200" has three and starts at a
        // widget, "drag 480 320 0 -200" has four and starts at a point.
        if (argc == 3 && ParsePoints(words[2], v[0]) && ParsePoints(words[3], v[1])) {
            if (!engine::testing::drag(words[1], engine::Vec2(v[0], v[1]))) SayUntouched(words[1], "drag");
        } else if (argc == 4 && ParsePoints(words[1], v[0]) && ParsePoints(words[2], v[1]) &&
                   ParsePoints(words[3], v[2]) && ParsePoints(words[4], v[3])) {
            engine::testing::dragBy(engine::Vec2(v[0], v[1]), engine::Vec2(v[2], v[3]));
        } else {
            return usage("drag SELECTOR DX DY | drag X Y DX DY");
        }
    } else if (command == "drag-onto") {
        if (argc != 2) return usage("drag-onto FROM TO");
        engine::Node* from = engine::testing::touchTarget(words[1]);
        if (!from) return SayUntouched(words[1], "drag");
        // The target only has to exist, while the start has to be touchable. Both are looked up,
        // and both centres taken, before the press: a bad selector leaves no finger down, and a
        // layout that moves under the press does not shift the path.
        engine::Node* to = engine::testing::findNode(words[2]);
        if (!to) return Output::Say("host: nothing matches " + Quoted(words[2]));
        const engine::Vec2 start = engine::testing::worldCenter(from);
        const engine::Vec2 end = engine::testing::worldCenter(to);
        engine::testing::touch(engine::EventTouch::Phase::Began, start);
        for (const engine::Vec2& at : engine::testing::dragPath(start, end)) {
            engine::testing::touch(engine::EventTouch::Phase::Moved, at);
        }
        // The finger rests on the target before it lifts, so a list under it does not glide on.
        m_holding = true;
        m_restingDrag = true;
        m_holdX = end.x;
        m_holdY = end.y;
        // The lift is left to Step, which sends it once this wait is over.
        Wait(kDragRestSeconds, std::string());
    } else if (command == "touch-stage") {
        float x = 0;
        float y = 0;
        if (argc != 2 || !ParsePoints(words[1], x) || !ParsePoints(words[2], y)) return usage("touch-stage X Y");
        // The casts cut off the fraction, so 12.9 becomes 12.
        if (!stage_commands::TouchStage(static_cast<int>(x), static_cast<int>(y))) {
            Output::Say("host: no stage to touch");
        }
    } else if (command == "touch-npc") {
        float id = 0;
        if (argc != 1 || !ParsePoints(words[1], id)) return usage("touch-npc ID");
        if (!stage_commands::TouchNpc(static_cast<int>(id))) Output::Say("host: no npc " + words[1] + " in the stage");
    } else if (command == "teaching-stage") {
        int id = 0;
        if (argc != 1 || !ParseId(words[1], id)) return usage("teaching-stage SCENE");
        if (!stage_commands::RegisterTeachingStage(id)) Output::Say("host: no scene " + words[1]);
    } else if (command == "goto-scene") {
        int id = 0;
        if (argc != 1 || !ParseId(words[1], id)) return usage("goto-scene SCENE");
        if (!stage_commands::GotoScene(id)) {
            Output::Say("host: the devserver cannot send the child to scene " + words[1]);
        }
    } else if (command == "others") {
        if (!stage_commands::Others(std::vector<std::string>(words.begin() + 1, words.end()))) {
            return usage("others move ID X Y | others join ID | others leave ID (with the host's devserver)");
        }
    } else if (command == "show") {
        if (argc != 1) return usage("show SELECTOR");
        engine::Node* node = engine::testing::findNode(words[1]);
        if (!node) return Output::Say("host: nothing matches " + Quoted(words[1]));
        Output::Say("show: " + engine::testing::dumpLine(node));
    } else if (command == "page") {
        if (argc != 1) return usage("page URL");
        engine::ui::WebView* view = OpenWebView();
        if (!view) return Output::Say("host: no web view is open");
        view->deliverUrl(words[1]);
    } else if (command == "host-answer") {
        if (argc != 3) return usage("host-answer COMMAND KEY VALUE");
        // The command is registered under "APIDelegate:" plus its name, whereas scan and voice
        // register under the bare name of an activity method.
        host::HostActivity::AnswerWith("APIDelegate:" + words[1], host::HostActivity::ApiReturn(words[2], words[3]));
    } else if (command == "scan") {
        if (argc != 1) return usage("scan TEXT");
        host::HostActivity::AnswerWith("openScanQRCodeActivity", host::HostActivity::ScanResult(words[1]));
    } else if (command == "api-return") {
        if (argc != 2) return usage("api-return KEY VALUE");
        CallActivityNative(host::HostActivity::ApiReturn(words[1], words[2]));
    } else if (command == "open") {
        if (argc < 1 || argc > 2) return usage("open PARAM [ORIENTATION]");
        const std::string orientation = argc == 2 ? words[2] : PresentOrientation();
        // The descriptor names two String parameters and a void result, so exactly two arguments,
        // both strings, have to be passed in this order.
        CallActivityNative(host::HostActivity::NativeCall{
            "nativeChangeState", "(Ljava/lang/String;Ljava/lang/String;)V",
            java::makeArgs(ExpandDevserverRoot(words[1]), orientation)});
    } else if (command == "video-length") {
        double seconds = 0;
        if (argc != 1 || !ParseSeconds(words[1], seconds)) return usage("video-length SECONDS");
        engine::ui::VideoPlayer::setDefaultDuration(static_cast<int>(seconds));
    } else if (command == "recorder") {
        using Recording = host::HostRecorder::Recording;
        // A wrong number of arguments leaves mode empty, which the next test refuses along with
        // unknown words.
        const std::string mode = argc == 1 ? words[1] : std::string();
        if (mode != "ok" && mode != "fail" && mode != "refuse") return usage("recorder ok|fail|refuse");
        host::HostRecorder::SetRecording(mode == "ok" ? Recording::kOk
                                                      : mode == "fail" ? Recording::kFail : Recording::kRefuse);
    } else if (command == "upload") {
        if (argc != 1 || (words[1] != "ok" && words[1] != "fail")) return usage("upload ok|fail");
        host::HostRecorder::SetUploading(words[1] == "ok");
    } else if (command == "reachable") {
        // atoi turns a word without digits into 0, which is a real status here (no network), so
        // such words are refused first.
        if (argc != 1 || words[1].empty() || words[1].find_first_not_of("0123456789") != std::string::npos) {
            return usage("reachable N");
        }
        host::HostActivity::SetReachability(std::atoi(words[1].c_str()));
    } else if (command == "seed") {
        // At most nine digits, because 999999999 still fits an int and atoi has no defined result
        // for a number that does not.
        if (argc != 1 || words[1].empty() || words[1].size() > 9 ||
            words[1].find_first_not_of("0123456789") != std::string::npos) {
            return usage("seed N");
        }
        Vesk::SeedRandomEngines(static_cast<uint32_t>(std::atoi(words[1].c_str())));
    } else if (command == "window") {
        if (argc < 1) return usage("window NAME [ARGS]");
        const WindowRow* row = FindWindow(words[1]);
        if (!row) {
            std::string names;
            for (const WindowRow& w : Windows()) names += std::string(names.empty() ? "" : ", ") + w.name;
            return Output::Say("host: no window " + Quoted(words[1]) + " (there are: " + names + ")");
        }
        // The arguments start after the window's name. Their number and meaning are the row's
        // business: if open returns false, the row's own usage is printed.
        const std::vector<std::string> args(words.begin() + 2, words.end());
        if (!row->open(args)) return usage(std::string("window ") + row->name + (*row->usage ? " " : "") + row->usage);
        Output::Say("window: " + words[1]);
    } else if (command == "hold") {
        double seconds = 0;
        if (argc != 2 || !ParseSeconds(words[2], seconds)) return usage("hold SELECTOR SECONDS");
        engine::Node* node = engine::testing::touchTarget(words[1]);
        if (!node) return SayUntouched(words[1], "hold");
        const engine::Vec2 at = engine::testing::worldCenter(node);
        // Pressed now and lifted by Step when the wait is over. m_restingDrag stays false, so the
        // lift comes without a move before it.
        engine::testing::touch(engine::EventTouch::Phase::Began, at);
        m_holding = true;
        m_holdX = at.x;
        m_holdY = at.y;
        Wait(seconds, std::string());
    } else if (command == "hold-out") {
        if (argc != 1) return usage("hold-out SELECTOR");
        engine::Node* node = engine::testing::touchTarget(words[1]);
        if (!node) return SayUntouched(words[1], "hold");
        // From the centre to 40 points above the node's top edge.
        const engine::Vec2 top = node->convertToWorldSpace(engine::Vec2(0, node->getContentSize().height));
        const engine::Vec2 at = engine::testing::worldCenter(node);
        // For an unscaled node 60 points high with its centre at y 300, the top edge is at 330 and
        // the move is 330 - 300 + 40 = 70, which ends at 370. The finger stays in the node's
        // middle column.
        engine::testing::dragBy(at, engine::Vec2(0, top.y - at.y + 40));
    } else if (command == "done") {
        engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox();
        if (!box) return Output::Say("host: no edit box is being edited");
        box->pressReturn();
    } else if (command == "voice") {
        if (argc != 2) return usage("voice TEXT FILE");
        // Opened as binary so that the bytes arrive unchanged, and read in full now: a later
        // change to the file does not alter the answer.
        std::ifstream in(ScriptPath(line, words[2]), std::ios::binary);
        if (!in) return Output::Say("host: cannot read " + Quoted(words[2]));
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        host::HostActivity::AnswerWith("stopVoiceListening",
                                       host::HostActivity::VoiceListeningDone(
                                           words[1], java::ByteArray(bytes.begin(), bytes.end())));
    } else if (command == "include") {
        if (argc != 1) return usage("include FILE");
        // The lines are only queued here; Step's loop takes them next, in the same pass if none of
        // them waits.
        Include(line, words[1]);
    } else if (command == "back") {
        engine::testing::pressBack();
    } else if (command == "answer") {
        if (argc != 1) return usage("answer INDEX");
        if (!Answer(std::atoi(words[1].c_str()))) Output::Say("host: no dialog with button " + words[1]);
    } else if (command == "wait") {
        double seconds = 0;
        if (argc != 1 || !ParseSeconds(words[1], seconds)) return usage("wait SECONDS");
        Wait(seconds, std::string());
    } else if (command == "wait-for") {
        // Stays in force unless a second argument is given, which ParseSeconds then writes over
        // it.
        double seconds = kDefaultWaitForSeconds;
        if (argc < 1 || argc > 2 || (argc == 2 && !ParseSeconds(words[2], seconds))) {
            return usage("wait-for TEXT [SECONDS]");
        }
        Wait(seconds, words[1]);
    } else if (command == "wait-text") {
        double seconds = kDefaultWaitForSeconds;
        if (argc < 2 || argc > 3 || (argc == 3 && !ParseSeconds(words[3], seconds))) {
            return usage("wait-text SELECTOR TEXT [SECONDS]");
        }
        // Wait takes the text before the selector, the reverse of the order on the command line.
        Wait(seconds, words[2], words[1]);
    } else if (command == "dump") {
        std::istringstream dump(engine::testing::dumpScene());
        std::string row;
        Output::Say("dump:");
        // Each row is printed as a line of its own, so that all of them get the indent.
        while (std::getline(dump, row)) {
            Output::Say("  " + row);
        }
    } else if (command == "config") {
        m_session.FetchConfig();
    } else if (command == "connect") {
        m_session.Connect();
    } else if (command == "drop") {
        m_session.Drop();
    } else if (command == "elsewhere") {
        m_session.Elsewhere();
    } else if (command == "background") {
        engine::Application::getInstance()->enterBackground();
    } else if (command == "foreground") {
        engine::Application::getInstance()->enterForeground();
    } else if (command == "quit") {
        // Without an argument the status is 0; "quit 3" ends with 3.
        Finish(argc >= 1 ? std::atoi(words[1].c_str()) : 0);
    } else {
        Output::Say("host: unknown command \"" + command + "\"");
    }
}

}  // namespace desktop
