/*
 * Turns what the running app does into report lines through Output::Say. Two paths feed it:
 * observers registered in the constructor print as an event arrives, and Poll compares the current
 * state with what the last pass saw and prints the differences. Scene, alert, notice and tip are
 * remembered as retained pointers, while dialogs, host calls and message boxes are remembered as a
 * count of entries already reported. Request and page URLs are cut by UrlPath or UrlPage before
 * they are printed.
 */
#include "HostObserver.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <httplib.h>

#include "HostOutput.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/network/RequestObserver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/nodes/DrawNode.h"
#include "fmod/fmod.hpp"
#include "engine/ui/testing/UiTestKit.h"
#include "host/EngineJavaHelper.h"
#include "host/HostActivity.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"
#include "util/SimpleTipsUtil.h"

namespace desktop {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The casts drop the fraction, so 1136.5 by 640 reads 1136x640.
std::string SizeText(const engine::Size& size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// The scene must not be null. One without a name shows its description alone, so no empty pair of
// quotes is printed.
std::string SceneText(const engine::Scene* scene) {
    std::string text = scene->getDescription();
    if (!scene->getName().empty()) {
        text += " " + Quoted(scene->getName());
    }
    return text;
}

// Walks the tree depth first, a node's own text before those of its children. An invisible node
// ends the walk for its whole subtree. The recursion shares `out`, so the separator appears
// between texts and not in front of the first: "A" with a child "B" gives "A | B".
void CollectTexts(const engine::Node* node, std::string& out) {
    if (!node || !node->isVisible()) {
        return;
    }
    std::string text;
    if (engine::testing::nodeText(node, &text) && !text.empty()) {
        out += (out.empty() ? "" : " | ") + text;
    }
    for (const engine::Node* child : node->getChildren()) {
        CollectTexts(child, out);
    }
}

// A sound as the app named it: the asset prefix, or the resource folder it was found in, taken off.
std::string SoundName(const std::string& name) {
    const std::string shown = engine::testing::SoundRecorder::shownName(name);
    // The first search path that the name starts with is taken off. Empty paths are skipped,
    // because an empty prefix would match at once and end the search with nothing removed. With
    // the folder "res/", "res/sound/a.mp3" becomes "sound/a.mp3".
    for (const std::string& folder : engine::FileUtils::getInstance()->getSearchPaths()) {
        if (!folder.empty() && shown.compare(0, folder.size(), folder) == 0) {
            return shown.substr(folder.size());
        }
    }
    return shown;
}

// A page of the host's local web server is fetched as the web view would fetch it, so that a run shows
// what the server gives the page.
void FetchLocalPage(const std::string& url) {
    // The slash after the port closes the prefix, so a setting of 80 does not match a URL on port
    // 8080. The same server under the name localhost does not match either.
    const std::string prefix = "http://127.0.0.1:" + AppSettings::Get(AppSettings::kLocalWebPort) + "/";
    if (url.compare(0, prefix.size(), prefix) != 0) {
        return;
    }
    // The request runs on the calling thread and holds it until the reply or a timeout, up to 3
    // seconds for the connection and 10 for a read.
    httplib::Client client("127.0.0.1", Vesk::atoi(AppSettings::Get(AppSettings::kLocalWebPort).c_str()));
    client.set_connection_timeout(3);
    client.set_read_timeout(10);
    const std::string target = url.substr(prefix.size() - 1);
    const httplib::Result result = client.Get(target);
    // The result is false when no reply came at all. An error status such as 404 is still a reply
    // and is printed with its number below.
    if (!result) {
        Output::Say("http: GET " + UrlPath(url) + " failed");
        return;
    }
    Output::Say("http: GET " + UrlPath(url) + " " + std::to_string(result->status) + " " +
                std::to_string(result->body.size()));
}

}  // namespace

// Each registration returns an id that the destructor needs to take it back. The callbacks capture
// nothing, so they hold no pointer to this object.
Observer::Observer() {
    m_requestObserver = engine::network::addRequestObserver([](const engine::network::RequestRecord& r) {
        Output::Say("http: " + r.method + " " + UrlPath(r.url) + " " + std::to_string(r.status) + " " +
                    std::to_string(r.bytes));
    });
    m_soundObserver = FMOD::standin::AddPlayObserver([](const FMOD::standin::PlayRecord& r) {
        Output::Say("sound: " + SoundName(r.name));
    });
    m_soundStopObserver = FMOD::standin::AddStopObserver([](const FMOD::standin::PlayRecord& r) {
        Output::Say("sound stopped: " + SoundName(r.name));
    });
    m_webObserver = engine::ui::WebView::addObserver([](const engine::ui::WebView::Activity& a) {
        // Only a load carries a page URL to cut and perhaps fetch; other activity is printed with
        // its text as it stands.
        const bool load = a.kind == engine::ui::WebView::Activity::Kind::Load;
        Output::Say("web view: " + (load ? UrlPage(a.text) : a.text));
        if (load) {
            FetchLocalPage(a.text);
        }
    });
    m_timelineObserver = engine::ui::Timeline::addPlayObserver([](const engine::ui::Timeline::PlayRecord& r) {
        Output::Say("animation: " + r.node + " " + r.animation + (r.loop ? " (loop)" : ""));
    });
    m_videoObserver = engine::ui::VideoPlayer::addObserver([](const engine::ui::VideoPlayer::Activity& a) {
        // The other events only echo the calls before them.
        if (a.isEvent && a.text != "COMPLETED") {
            return;
        }
        const std::string url = "setURL ";
        Output::Say("video: " + (a.text.compare(0, url.size(), url) == 0 ? url + UrlPage(a.text.substr(url.size())) : a.text));
    });
}

Observer::~Observer() {
    engine::network::removeRequestObserver(m_requestObserver);
    FMOD::standin::RemovePlayObserver(m_soundObserver);
    FMOD::standin::RemoveStopObserver(m_soundStopObserver);
    engine::ui::WebView::removeObserver(m_webObserver);
    engine::ui::VideoPlayer::removeObserver(m_videoObserver);
    engine::ui::Timeline::removePlayObserver(m_timelineObserver);
    // Gives back the references that Changed took for the objects seen last; a null entry means
    // there was none.
    for (engine::Ref* seen : {m_scene, m_alert, m_notice, m_tip}) {
        if (seen) {
            seen->release();
        }
    }
}

std::string Observer::TextsOf(const engine::Node* node) {
    std::string out;
    CollectTexts(node, out);
    return out;
}

// Returns true whenever the pointer differs, also when `now` is null. Callers therefore test the
// new object as well before they print, and one that went away is forgotten without a line.
bool Observer::Changed(engine::Ref*& seen, engine::Ref* now) {
    if (seen == now) {
        return false;
    }
    if (now) {
        now->retain();
    }
    if (seen) {
        seen->release();
    }
    seen = now;
    return true;
}

// Pending page loads are finished first, so that what they change at once is seen by the polls
// after them in the same pass.
void Observer::Poll() {
    FinishWebLoads();
    PollScene();
    PollResolution();
    PollDialogs();
    PollMessageBoxes();
    PollHostCalls();
    m_stage.Poll();
}

void Observer::FinishWebLoads() {
    for (engine::ui::WebView* view : engine::ui::WebView::liveViews()) {
        if (view->isLoading()) {
            view->finishLoading();
        }
    }
}

// m_messageBoxes is the index of the next box to report. After 3 reported boxes, a list of 1 sets
// it back to 0 and that box is printed as new.
void Observer::PollMessageBoxes() {
    const std::vector<engine::MessageBoxRecord> boxes = engine::testing::messageBoxes();
    if (boxes.size() < m_messageBoxes) {
        m_messageBoxes = 0;  // a test cleared them
    }
    for (; m_messageBoxes < boxes.size(); ++m_messageBoxes) {
        const engine::MessageBoxRecord& box = boxes[m_messageBoxes];
        Output::Say("message box: " + Quoted(box.title) + " " + Quoted(box.text));
    }
}

void Observer::PollScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Changed stands first so that the remembered scene is updated even when no scene is running.
    if (!Changed(m_scene, scene) || !scene) {
        return;
    }
    // While a transition runs, it is itself the running scene, so its target is named here. The
    // target gets a line of its own once it becomes the running scene. A kind other than JumpZoom
    // is printed as a flip.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        const bool jump = transition->getKind() == engine::TransitionScene::Kind::JumpZoom;
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", transition->getDuration());
        Output::Say(std::string("scene: ") + (jump ? "jump-zoom" : "flip") + " of " + seconds + " s to " +
                    (transition->getInScene() ? SceneText(transition->getInScene()) : "nothing"));
        return;
    }
    Output::Say("scene: " + SceneText(scene));
}

void Observer::PollResolution() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        return;
    }
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    const float scale = director->getContentScaleFactor();
    // The comparison is exact, so the smallest difference counts as a change. m_scale starts at 0,
    // which makes the first view with another scale be reported.
    if (frame.width == m_frame.width && frame.height == m_frame.height && design.width == m_design.width &&
        design.height == m_design.height && scale == m_scale) {
        return;
    }
    m_frame = frame;
    m_design = design;
    m_scale = scale;
    char scaleText[16];
    // %g drops trailing zeros: 2.0 prints as 2 and 1.5 as 1.5.
    std::snprintf(scaleText, sizeof scaleText, "%g", scale);
    Output::Say("resolution: frame " + SizeText(frame) + ", design " + SizeText(design) + ", scale " + scaleText);
}

void Observer::PollDialogs() {
    const std::vector<host::EngineJavaHelper::Dialog> shown = host::EngineJavaHelper::Shown();
    for (; m_dialogs < shown.size(); ++m_dialogs) {
        const host::EngineJavaHelper::Dialog& d = shown[m_dialogs];
        Output::Say("dialog: " + Quoted(d.title) + " " + Quoted(d.message) + " buttons " + Quoted(d.first) + " " +
                    Quoted(d.second));
    }
    // The texts are read when the cover is a new object. A text that changes inside the same cover
    // gives no further line.
    CoverLayer* alert = ModalAlertDialog::GetDialogCover();
    if (Changed(m_alert, alert) && alert) {
        Output::Say("alert: " + TextsOf(alert));
    }
    CoverLayer* notice = ModalAlertDialog::GetNoticeCover();
    if (Changed(m_notice, notice) && notice) {
        Output::Say("notice: " + TextsOf(notice));
    }
    engine::DrawNode* tip = SimpleTipsUtil::GetTipNode();
    if (Changed(m_tip, tip) && tip) {
        Output::Say("tip: " + TextsOf(tip));
    }
}

void Observer::PollHostCalls() {
    const std::vector<host::HostActivity::Call> calls = host::HostActivity::Calls();
    for (; m_hostCalls < calls.size(); ++m_hostCalls) {
        const host::HostActivity::Call& call = calls[m_hostCalls];
        std::string args;
        for (const std::string& arg : call.args) {
            args += (args.empty() ? "" : ", ") + arg;
        }
        Output::Say("host call: " + call.method + "(" + args + ")");
        // The first closeActivity decides the close code; later ones are printed but change
        // nothing. A call without arguments gives 0, and so does an argument that does not start
        // with a number.
        if (call.method == "closeActivity" && !m_closed) {
            m_closed = true;
            m_closeCode = call.args.empty() ? 0 : std::atoi(call.args[0].c_str());
        }
    }
}

}  // namespace desktop
