#include "login/scene/StartScene.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "java/JavaCalls.h"
#include "login/scene/SceneKit.h"
#include "strings/JsonDepth.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"

namespace {

// The update note is retained while it exists, so that a note whose layer went away is never touched freed.
engine::Label* g_updateNote = nullptr;
std::atomic<bool> g_updating{false};
std::mutex g_buddyMutex;
std::string g_buddyType;

constexpr const char* kUpdatePath = "newindex/index/XXTMobileVersion?city=";
constexpr const char* kUpdateQuery = "&appname=3&apptype=1";

void RemoveUpdateNote() {
    if (g_updateNote) {
        g_updateNote->removeFromParent();
        g_updateNote->release();
        g_updateNote = nullptr;
    }
}

// The update failed or does not apply.
void EndUpdate() {
    g_updating = false;
    RemoveUpdateNote();
}

void OnEngineThread(std::function<void()> work) {
    engine::Director* director = engine::Director::getInstance();
    if (director->isEngineThread()) {
        work();
    } else {
        director->getScheduler()->performFunctionInEngineThread(std::move(work));
    }
}

bool StartsWithHttps(const std::string& path) {
    static const std::string scheme = "https://";
    if (path.size() <= scheme.size()) {
        return false;
    }
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(path[i])) != scheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

engine::Scene* StartScene::createScene(IListener* listener) {
    StartScene* layer = StartScene::create();
    if (layer) {
        layer->m_pListener = listener;
    }
    return loginscene::WrapInScene(layer, "StartScene");
}

StartScene::~StartScene() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    // The player's last events (the stop on exit) are still on their way and may outlive the screen.
    if (m_pVideoPlayer) {
        m_pVideoPlayer->addEventListener(nullptr);
    }
}

bool StartScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Node* root = loginscene::LoadLayout("StartScene.csb");
    if (root) {
        addChild(root);
    }
    loginscene::OnClick(root, "btnLogin", [this] {
        if (m_pListener) {
            m_pListener->OnLogin();
        }
    });
    loginscene::OnClick(root, "btnRegister", [this] {
        if (m_pListener) {
            m_pListener->OnRegister();
        }
    });
    m_pBackground = loginscene::Find(root, "bg");
    if (m_pBackground) {
        m_pBackground->setVisible(false);
    }

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_pVideoPlayer = engine::ui::VideoPlayer::create();
    m_pVideoPlayer->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    m_pVideoPlayer->setContentSize(visible);
    m_pVideoPlayer->setLocalZOrder(1);
    m_pVideoPlayer->addEventListener(
        [this](engine::Ref*, engine::ui::VideoPlayer::EventType type) { OnVideoEvent(static_cast<int>(type)); });
    addChild(m_pVideoPlayer);

    // The host draws the video beneath the GL view.
    director->setClearColor(engine::Color4F(0, 0, 0, 0));
    Play();
    return true;
}

void StartScene::Play() {
    if (!m_pVideoPlayer) {
        return;
    }
    ResourceUtil::PuseImageSearchPath("login");
    m_pVideoPlayer->setFileName(engine::FileUtils::getInstance()->fullPathForFilename("start.mp4"));
    m_pVideoPlayer->play();
    ResourceUtil::PopImageSearchPath();
}

void StartScene::OnVideoEvent(int event) {
    if (event == static_cast<int>(engine::ui::VideoPlayer::EventType::COMPLETED)) {
        Play();
    }
}

void StartScene::onExit() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    if (m_pVideoPlayer) {
        m_pVideoPlayer->setVisible(false);
        m_pVideoPlayer->stop();
    }
    engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
    engine::Layer::onExit();
}

void StartScene::chkBuddyType() {
    Msg("chkBuddyType\n");
    java::JavaCalls::getInstance().callWith(GetHostActivityClass(), "chkBuddyType", "()V");
    chkUpdate();
}

void StartScene::chkUpdate() {
    const std::string buddy = StartSceneBuddyType();
    Msg("chkUpdate\n");
    Msg("Buddytype : %s\n", buddy.c_str());
    if (buddy == "zj" || buddy == "sx") {
        HttpRequestUtil::Instance()->Req(AppSettings::Get(AppSettings::kWebSiteRoot) + kUpdatePath + buddy + kUpdateQuery,
                                         this);
        return;
    }
    EndUpdate();
}

UpdateInfo ReadUpdateInfo(const std::vector<char>* body) {
    UpdateInfo info;
    if (!body || body->empty()) {
        return info;
    }
    const std::string text(body->begin(), body->end());
    boost::property_tree::ptree tree;
    try {
        // The reader descends once per level: a reply nested deeper than any real one is refused first.
        if (JsonNestedTooDeeply(text)) {
            throw std::runtime_error("nested too deeply");
        }
        std::istringstream in(text);
        boost::property_tree::read_json(in, tree);
    } catch (const boost::property_tree::json_parser_error& e) {
        info.result = UpdateInfo::kParseError;
        info.parseError = e.message();
        return info;
    } catch (const std::exception& e) {
        info.result = UpdateInfo::kParseError;
        info.parseError = e.what();
        return info;
    }
    info.result = UpdateInfo::kWrongInfo;
    const auto code = tree.get_optional<int>("ResultCode");
    if (!code) {
        return info;
    }
    info.resultCode = *code;
    const auto value = tree.get_child_optional("Value");
    if (info.resultCode != 1 || !value) {
        return info;
    }
    const auto path = value->get_child_optional("path");
    const auto version = value->get_child_optional("version");
    if (!path || !version || !path->empty() || !version->empty()) {
        return info;  // missing, or objects and arrays instead of texts
    }
    info.path = path->data();
    info.version = version->data();
    if (StartsWithHttps(info.path)) {
        info.result = UpdateInfo::kUpdate;
    }
    return info;
}

void StartScene::OnGotData(const std::vector<char>* body) {
    const UpdateInfo info = ReadUpdateInfo(body);
    if (body) {
        Msg("UpdateInfo %zu bytes\n", body->size());
    }
    switch (info.result) {
    case UpdateInfo::kNoBody:
        Msg("get update info failed\n");
        EndUpdate();
        return;
    case UpdateInfo::kParseError:
        Msg("GetParseError %s\n", info.parseError.c_str());
        EndUpdate();
        return;
    case UpdateInfo::kWrongInfo:
        Msg("getRet %d\n", info.resultCode);
        Msg("update info wrong\n");
        EndUpdate();
        return;
    case UpdateInfo::kUpdate:
        Msg("getRet %d\n", info.resultCode);
        Msg("path: %s\n", info.path.c_str());
        Msg("version: %s\n", info.version.c_str());
        java::JavaCalls::getInstance().callWith(GetHostActivityClass(), "chkUpdate",
                                                "(Ljava/lang/String;Ljava/lang/String;)V", info.version, info.path);
        return;
    }
}

void StartScene::OnHttpRequestError(int) {}

void StartScene::initTipLabel() {
    RemoveUpdateNote();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    g_updateNote = engine::Label::createWithSystemFont("正在检查更新", "", 24);
    g_updateNote->retain();
    g_updateNote->setTextColor(engine::Color4B(0, 0, 0, 255));
    g_updateNote->setVisible(true);
    g_updateNote->setPosition(engine::Vec2(win.width / 2, win.height / 5));
    addChild(g_updateNote);
    g_updating = true;
}

void StartScene::menuStartCallback(engine::Ref*) {}

void StartScene::menuLogoutCallback(engine::Ref*) { ChangeToAuthen(); }

void StartScene::menuSkipCallback(engine::Ref*) {
    if (!g_updating) {
        ChangeToAuthen();
    }
}

void StartScene::ChangeToAuthen() { m_pListener = nullptr; }

void OnAnimPlayed(StartScene* scene) {
    if (scene && !g_updating) {
        scene->ChangeToAuthen();
    }
}

bool StartSceneIsUpdating() { return g_updating; }

std::string StartSceneBuddyType() {
    std::lock_guard<std::mutex> lock(g_buddyMutex);
    return g_buddyType;
}

void nativeSetUpdateInfo(std::int32_t state) {
    Msg("set update info\n");
    if (state == 1) {
        Msg("loading apk\n");
        g_updating = true;
        OnEngineThread([] {
            if (g_updateNote) {
                g_updateNote->setString("需要更新。下载完成后，请安装！");
                g_updateNote->setVisible(true);
            }
        });
    } else {
        Msg("update end\n");
        g_updating = false;
        OnEngineThread([] {
            if (g_updateNote) {
                g_updateNote->setVisible(false);
            }
        });
    }
}

void nativeSetBuddyType(const std::string& text) {
    Msg("getBuddyType\n");
    std::lock_guard<std::mutex> lock(g_buddyMutex);
    g_buddyType = text;
}
