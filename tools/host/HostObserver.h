#pragma once

#include <cstddef>
#include <string>

#include "HostStage.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace desktop {

// Watches the running app and prints what a user of the device would notice. After each pass: the running
// scene, the view's resolution, native and in-scene dialogs, system message boxes, notices and tips, and
// every call of the core into the host activity; as they happen: each request that ends ("http: GET
// /path 200 512", never the query), each sound that starts ("sound: sound/a.mp3"), each page and script of
// a web view ("web view: http://host/path", "web view: <script>"), and the video player's calls and its
// COMPLETED event ("video: play"). A web view's page finishes loading on the pass after it was opened.
class Observer {
public:
    Observer();
    ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    void Poll();

    // The core asked the host to close the activity.
    bool ActivityClosed() const { return m_closed; }
    int CloseCode() const { return m_closeCode; }

    // The texts shown in a node's subtree, in drawing order, joined by " | ".
    static std::string TextsOf(const engine::Node* node);

private:
    // Keeps the last seen object alive, so that a new one at the same address is still told apart.
    static bool Changed(engine::Ref*& seen, engine::Ref* now);

    void PollScene();
    void PollResolution();
    void PollDialogs();
    void PollHostCalls();
    void PollMessageBoxes();
    void FinishWebLoads();

    engine::Ref* m_scene = nullptr;
    engine::Ref* m_alert = nullptr;
    engine::Ref* m_notice = nullptr;
    engine::Ref* m_tip = nullptr;
    engine::Size m_frame;
    engine::Size m_design;
    float m_scale = 0.0f;
    std::size_t m_dialogs = 0;
    std::size_t m_hostCalls = 0;
    std::size_t m_messageBoxes = 0;
    int m_requestObserver = 0;
    int m_soundObserver = 0;
    int m_soundStopObserver = 0;
    int m_webObserver = 0;
    int m_videoObserver = 0;
    int m_timelineObserver = 0;
    bool m_closed = false;
    int m_closeCode = 0;
    StageWatch m_stage;
};

}  // namespace desktop
