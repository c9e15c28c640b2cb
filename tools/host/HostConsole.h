#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class Session;

// The host's commands, from a script file first and then from standard input, one a line ("#" starts a
// comment; a quoted word may hold blanks). SEL is a widget selector: NAME, a path A/B of names or #TAG,
// SEL@N for the N-th match, or text:TEXT (engine/ui/testing/Selector.h). Points and moves are in design
// points, y up.
//   tap SEL              tap the widget
//   tap-at X Y           tap the point, for windows whose tap target is an area rather than a widget
//   type SEL TEXT        type into the edit box or text field (or the first one below the node)
//   drag SEL DX DY       press the widget, move by (DX, DY) in ten steps, lift
//   drag X Y DX DY       the same from a point
//   drag-onto FROM TO    press FROM's widget, move to the centre of TO's node in steps of at most 20 points
//                        (a dragged item follows the finger), rest there for 0.2 seconds, lift
//   show SEL             print the node's line of the scene dump
//   back                 press the back key
//   answer INDEX         press button INDEX (0 or 1) of the dialog showing
//   page URL             the open web view navigates to URL (a page, or a call of the page's script scheme)
//   host-answer COMMAND KEY VALUE
//                        from now on, APIDelegate(COMMAND, ...) is answered with nativeAPIReturn(KEY, VALUE)
//                        a pass later
//   api-return KEY VALUE the host calls nativeAPIReturn(KEY, VALUE) now
//   open PARAM [ORIENTATION]
//                        the host switches module: nativeChangeState(PARAM, ORIENTATION); without one, the
//                        view's present orientation
//   video-length S       videos without a length of their own last S seconds from now on (60 at start)
//   reachable N          the network status the host reports from now on (0 none, 1 Wi-Fi, 2 mobile data)
//   recorder ok|fail|refuse
//                        the host's voice recorder from now on: takes, {"ret":0}, or the microphone refused
//                        ({"ret":3})
//   upload ok|fail       the host's uploader from now on: posts the take to the devserver, or fails
//   window NAME [ARGS]   opens a window that nothing in the app opens (HostWindows.h): "window exchange",
//                        "window marquee SN [PARAMS]", "window chat", "window register", "window forgot"
//   done                 press the keyboard's Done key: the edit box being edited hears its return
//   hold SEL SECONDS     press the widget, keep the finger there for SECONDS, lift it in place
//   hold-out SEL         press the widget, move the finger off it (above its top edge), lift it there
//   voice TEXT FILE      from now on the host answers stopVoiceListening with nativeVoiceListeningDone(TEXT,
//                        FILE's bytes) a pass later (FILE relative to the script)
//   include FILE         runs FILE's lines here (relative to the file that includes it); a file that cannot
//                        be read, or one that includes itself again, ends the host with status 2
//   wait SECONDS         let the app run
//   wait-for TEXT [S]    let the app run until a line with TEXT has been printed after the line the
//                        previous wait-for found (at most S seconds, 10 by default; the host fails after that)
//   wait-text SEL TEXT [S]
//                        let the app run until the node's shown text is TEXT (timed out as wait-for is)
//   dump                 print the running scene
//   config               fetch the server configuration
//   connect              open a socket session on the first game server of the configuration
//   drop                 let the in-process devserver drop the socket connection, as a lost network would
//   elsewhere            the in-process devserver tells every connection that its account signed in on
//                        another phone (0x145A8E)
//   background           the app goes to the background (no engine passes run there, as on the device)
//   foreground           the app comes back
//   quit [CODE]          end the host
// The end of standard input quits. A selector that matches nothing is reported and the script goes on.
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
    // A line and the files it came from, the outermost first (empty for standard input).
    struct Line {
        std::string text;
        std::shared_ptr<const std::vector<std::string>> files;
    };

    static std::vector<std::string> Words(const std::string& line);
    bool NextLine(Line& line);
    void Run(const Line& line);
    bool ReadScript(const std::string& path, const std::shared_ptr<const std::vector<std::string>>& outer,
                    std::deque<Line>& lines, std::string& error);
    void Include(const Line& from, const std::string& file);
    // For the time only, for a printed line holding `text`, or, with a selector, for the node showing `text`.
    void Wait(double seconds, const std::string& text, const std::string& selector = std::string());
    bool Waiting();
    void Finish(int code);
    // A path of a script line: relative ones are taken from the folder of the file the line came from.
    static std::string ScriptPath(const Line& from, const std::string& file);

    Session& m_session;
    std::deque<Line> m_script;
    std::shared_ptr<Input> m_input;  // standard input, read on a thread of its own once the script is done
    bool m_finished = false;
    int m_exitCode = 0;

    // A wait in progress.
    bool m_waiting = false;
    double m_until = 0;  // on the engine clock
    std::string m_waitText;    // empty: wait for the time only
    std::string m_waitNode;    // wait-text's selector; empty for the other waits
    std::size_t m_waitFrom = 0;  // wait-for looks at the lines from here on: those after the last one waited for

    // A finger that `hold` keeps down until its wait ends.
    bool m_holding = false;
    float m_holdX = 0;
    float m_holdY = 0;
    bool m_restingDrag = false;  // the finger of a drag-onto, at rest on its target
};

}  // namespace desktop
