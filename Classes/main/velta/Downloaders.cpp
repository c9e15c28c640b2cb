#include "velta/Downloaders.h"

#include <utility>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "examine/ExamineLoadingUI.h"
#include "game/ReleaseAfterPass.h"
#include "login/scene/SetPasswordScene.h"
#include "util/JniUtil.h"
#include "util/TimeUtil.h"

namespace velta {

using ErrorCode = engine::assets::AssetsManager::ErrorCode;

std::string WebRoot() { return engine::FileUtils::getInstance()->getWritablePath() + "httpd/www/"; }

std::string GameFolder(const std::string& game) { return WebRoot() + game + "/"; }

std::string ResourceFolder(const std::string& game) { return GameFolder(game) + "res/raw-assets/resources/"; }

bool IsPackageName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool IsPackageRoot(const std::string& root) { return IsPasswordSafeRoot(root); }

PackageUrls MakePackageUrls(const std::string& root, const std::string& game, const std::string& package,
                            long unixTime) {
    const std::string base = root + "/Quorvel/velta/" + game + "/" + package;
    return PackageUrls{base + ".zip", base + ".txt?r=" + std::to_string(unixTime)};
}

// ---- common ----

PackageDownloader::~PackageDownloader() { ReleaseAssets(); }

void PackageDownloader::onExit() {
    ReleaseAssets();
    engine::Node::onExit();
}

void PackageDownloader::Shutdown() {
    m_shutDown = true;
    ReleaseAssets();
}

void PackageDownloader::ReleaseAssets() {
    if (!m_assets) {
        return;
    }
    engine::assets::AssetsManager* assets = m_assets;
    m_assets = nullptr;
    assets->setDelegate(nullptr);
    assets->removeFromParent();
    // Not under its own feet: a report of the manager may be what brought us here.
    assets->autorelease();
}

bool PackageDownloader::Start(const std::string& game, const std::string& package, const std::string& store) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(store)) {
        files->createDirectory(store);
    }
    const PackageUrls urls = MakePackageUrls(TolvaneUrl, game, package, TimeUtil::getTime());
    Msg("===== pak_url %s\n", urls.zip.c_str());
    Msg("===== ver_url %s\n", urls.version.c_str());
    Msg("===== store_path %s\n", store.c_str());
    if (!IsPackageRoot(TolvaneUrl)) {
        Warning("web games: the setting qvd_url_root is neither an https nor a loopback root; no package is "
                "fetched from it\n");
        return false;
    }
    ReleaseAssets();
    m_assets = engine::assets::AssetsManager::create(urls.zip, urls.version, store);
    m_assets->retain();
    m_assets->setDelegate(this);
    m_assets->setConnectionTimeout(3);
    m_assets->update();
    return true;
}

void PackageDownloader::Later(std::function<void()> work) {
    retain();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, work = std::move(work)] {
        if (!m_shutDown) {
            work();
        }
        release();
    });
}

// ---- the main package ----

TermDownloader* TermDownloader::create() {
    TermDownloader* node = new TermDownloader();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return engine::autoreleased(node);
}

TermDownloader::~TermDownloader() { MessageBoxUtil::RemoveDelegate(this); }

void TermDownloader::Shutdown() {
    m_delegate = nullptr;
    MessageBoxUtil::RemoveDelegate(this);
    PackageDownloader::Shutdown();
}

void TermDownloader::StartLoading(const std::string& name) {
    m_name = name;
    if (ExamineLoadingUI* loading = ExamineLoadingUI::CreateUI(nullptr)) {
        loading->UpdateTitle("正在加载......");
        loading->setName(kLoadingName);
        addChild(loading);
    }
    if (!Start(name, name, WebRoot())) {
        Later([this] { FailNetwork(); });
    }
}

void TermDownloader::onProgress(int percent) {
    if (auto* loading = dynamic_cast<ExamineLoadingUI*>(getChildByName(kLoadingName))) {
        loading->UpdateProgress(percent);
    }
}

void TermDownloader::onSuccess() {
    HoldUntilPassEnd(this);
    removeChildByName(kLoadingName);
    if (m_delegate) {
        m_delegate->OnTermDownloaderDone();
    }
    removeFromParent();
}

void TermDownloader::onError(ErrorCode code) {
    Msg("TermDownloader::onError %d\n", static_cast<int>(code));
    switch (code) {
    case ErrorCode::NO_NEW_VERSION:
        if (engine::FileUtils::getInstance()->isFileExist(GameFolder(m_name) + "index.html")) {
            onSuccess();
            return;
        }
        // The files went while the recorded version stayed: fetch the package once more.
        if (!m_retried) {
            m_retried = true;
            Warning("web games: %s is current but has no index.html; fetching it again\n", m_name.c_str());
            Later([this] { Retry(); });
            return;
        }
        ShowError("处理资源文件出错，请退出重试");
        return;
    case ErrorCode::CREATE_FILE:
        ShowError("创建资源文件出错，请退出重试");
        return;
    case ErrorCode::NETWORK:
    case ErrorCode::UNCOMPRESS:
    default:
        // A code this build does not know is an error too, or the overlay would stay for good.
        ShowError("处理资源文件出错，请退出重试");
        return;
    }
}

void TermDownloader::Retry() {
    if (m_assets) {
        m_assets->deleteVersion();
        m_assets->update();
    }
}

void TermDownloader::ShowError(const char* message) {
    m_dialogShown = true;
    MessageBoxUtil::PopupDialog("", message, "好", nullptr, this);
}

void TermDownloader::onButtonClick(int /*index*/) {
    if (!m_dialogShown) {
        return;
    }
    m_dialogShown = false;
    HoldUntilPassEnd(this);
    removeChildByName(kLoadingName);
    if (m_delegate) {
        m_delegate->OnTermDownloaderError();
    }
    removeFromParent();
}

// ---- a sub-package ----

GameDownloader* GameDownloader::create() {
    GameDownloader* node = new GameDownloader();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return engine::autoreleased(node);
}

void GameDownloader::DownloadAssets(const std::string& game, const std::string& package) {
    if (!Start(game, package, ResourceFolder(game))) {
        Later([this] { FailNetwork(); });
    }
}

void GameDownloader::onProgress(int percent) {
    m_lastProgress = percent;
    if (m_delegate) {
        m_delegate->OnGameDownloaderProgress(m_key, percent);
    }
}

void GameDownloader::onSuccess() {
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnGameDownloaderDone(m_key);
    }
    removeFromParent();
}

void GameDownloader::onError(ErrorCode code) {
    Msg("================GameDownloader::onError %d\n", static_cast<int>(code));
    if (code == ErrorCode::NO_NEW_VERSION) {
        onSuccess();
        return;
    }
    // Every other code, known or not, is a failure: the page is told and the download leaves the list.
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnGameDownloaderError(m_key);
    }
    removeFromParent();
}

}  // namespace velta
