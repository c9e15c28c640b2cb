#include "HostConsole.h"

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "HostOutput.h"
#include "HostSession.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/testing/UiTestKit.h"
#include "host/EngineJavaHelper.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

namespace desktop {

namespace {

constexpr double kDefaultWaitForSeconds = 10.0;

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
    if (host::EngineJavaHelper::IsShowing()) {
        return host::EngineJavaHelper::Click(index);
    }
    CoverLayer* cover = ModalAlertDialog::GetDialogCover();
    if (!cover) {
        return false;
    }
    std::vector<engine::MenuItem*> buttons;
    CollectMenuItems(cover, buttons);
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return false;
    }
    engine::testing::tapAt(engine::testing::worldCenter(buttons[static_cast<std::size_t>(index)]));
    return true;
}

bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && seconds >= 0 && seconds < 86400;
}

}  // namespace

// Lines of standard input, read on a thread of its own; the thread is left to the process end, since a read
// cannot be interrupted.
struct Console::Input {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;

    void Start(std::shared_ptr<Input> self) {
        std::thread([self] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard<std::mutex> lock(self->mutex);
                self->lines.push_back(line);
            }
            std::lock_guard<std::mutex> lock(self->mutex);
            self->ended = true;
        }).detach();
    }
};

Console::Console(Session& session) : m_session(session) {}

Console::~Console() = default;

bool Console::LoadScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        m_script.push_back(line);
    }
    return true;
}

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
            inWord = true;
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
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

bool Console::NextLine(std::string& line) {
    if (!m_script.empty()) {
        line = m_script.front();
        m_script.pop_front();
        return true;
    }
    if (!m_input) {
        m_input = std::make_shared<Input>();
        m_input->Start(m_input);
    }
    std::lock_guard<std::mutex> lock(m_input->mutex);
    if (!m_input->lines.empty()) {
        line = m_input->lines.front();
        m_input->lines.pop_front();
        return true;
    }
    if (m_input->ended) {
        line = "quit";
        return true;
    }
    return false;
}

void Console::Step() {
    std::string line;
    // A wait that times out finishes the run.
    while (!Waiting() && !m_finished && NextLine(line)) {
        Run(line);
    }
}

void Console::Wait(double seconds, const std::string& text) {
    m_waiting = true;
    m_until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    m_waitText = text;
}

bool Console::Waiting() {
    if (!m_waiting) {
        return false;
    }
    if (!m_waitText.empty()) {
        const std::size_t found = Output::Find(m_waitText, m_waitFrom);
        if (found != Output::kNone) {
            // The next wait looks at the lines after this one, also those printed meanwhile.
            m_waitFrom = found + 1;
            m_waiting = false;
            return false;
        }
    }
    if (Clock::now() < m_until) {
        return true;
    }
    m_waiting = false;
    if (!m_waitText.empty()) {
        Output::Say("host: timed out waiting for \"" + m_waitText + "\"");
        Finish(1);
    }
    return false;
}

void Console::Finish(int code) {
    m_finished = true;
    m_exitCode = code;
}

void Console::Run(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return;
    }
    Output::Echo(line);
    const std::string& command = words[0];
    const std::size_t argc = words.size() - 1;
    auto usage = [](const std::string& text) { Output::Say("host: usage: " + text); };
    if (command == "tap") {
        if (argc != 1) return usage("tap NAME");
        if (!engine::testing::tap(words[1])) Output::Say("host: no widget \"" + words[1] + "\" to tap");
    } else if (command == "type") {
        if (argc != 2) return usage("type NAME TEXT");
        if (!engine::testing::typeInto(words[1], words[2])) Output::Say("host: no edit box \"" + words[1] + "\"");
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
        double seconds = kDefaultWaitForSeconds;
        if (argc < 1 || argc > 2 || (argc == 2 && !ParseSeconds(words[2], seconds))) {
            return usage("wait-for TEXT [SECONDS]");
        }
        Wait(seconds, words[1]);
    } else if (command == "dump") {
        std::istringstream dump(engine::testing::dumpScene());
        std::string row;
        Output::Say("dump:");
        while (std::getline(dump, row)) {
            Output::Say("  " + row);
        }
    } else if (command == "config") {
        m_session.FetchConfig();
    } else if (command == "connect") {
        m_session.Connect();
    } else if (command == "drop") {
        m_session.Drop();
    } else if (command == "quit") {
        Finish(argc >= 1 ? std::atoi(words[1].c_str()) : 0);
    } else {
        Output::Say("host: unknown command \"" + command + "\"");
    }
}

}  // namespace desktop
