#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class Session;

// The host's commands, from a script file first and then from standard input, one a line ("#" starts a
// comment; a quoted word may hold blanks):
//   tap NAME             tap the widget of that name in the running scene
//   type NAME TEXT       type into the edit box or text field of that name
//   back                 press the back key
//   answer INDEX         press button INDEX (0 or 1) of the dialog showing
//   wait SECONDS         let the app run
//   wait-for TEXT [S]    let the app run until a line with TEXT has been printed after the line the
//                        previous wait-for found (at most S seconds, 10 by default; the host fails after that)
//   dump                 print the running scene
//   config               fetch the server configuration
//   connect              open a socket session on the first game server of the configuration
//   drop                 let the in-process devserver drop the socket connection, as a lost network would
//   quit [CODE]          end the host
// The end of standard input quits.
class Console {
public:
    explicit Console(Session& session);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool LoadScript(const std::string& path, std::string& error);

    // Runs commands until one waits, input runs out for now, or the host is to stop. After each pass.
    void Step();
    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_exitCode; }

private:
    struct Input;
    using Clock = std::chrono::steady_clock;

    static std::vector<std::string> Words(const std::string& line);
    bool NextLine(std::string& line);
    void Run(const std::string& line);
    void Wait(double seconds, const std::string& text);
    bool Waiting();
    void Finish(int code);

    Session& m_session;
    std::deque<std::string> m_script;
    std::shared_ptr<Input> m_input;  // standard input, read on a thread of its own once the script is done
    bool m_finished = false;
    int m_exitCode = 0;

    // A wait in progress.
    bool m_waiting = false;
    Clock::time_point m_until;
    std::string m_waitText;    // empty: wait for the time only
    std::size_t m_waitFrom = 0;  // wait-for looks at the lines from here on: those after the last one waited for
};

}  // namespace desktop
