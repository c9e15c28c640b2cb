/*
 * Runs one update as a chain of callbacks: fetch the version text, compare it with the stored one,
 * fetch the zip, unpack it, store the new version and report. _state exists from update() until
 * finish() and doubles as the busy flag. Unpacking may run on a pool thread, so it works on copies
 * plus a shared State, and comes back to the engine thread before it looks at the manager. Each
 * failure ends in fail(), which closes the run before it tells the delegate.
 */
#include "engine/assets/AssetsManager.h"

#include <cstdio>

#include "base/Spew.h"
#include "engine/assets/ZipUnpacker.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Scheduler.h"
#include "engine/network/Downloader.h"
#include "engine/network/WorkerPool.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace assets {

namespace {

// Both downloads share one downloader and one set of callbacks; these identifiers tell progress
// and errors apart.
constexpr const char* kVersionTask = "version";
constexpr const char* kPackageTask = "package";

// Strips spaces and control characters, so "1.4\r\n" becomes "1.4". The cast keeps bytes of 0x80
// and above from counting as negative, and thus as blanks.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

// Shared with the unpack job, which may outlast the manager or the run. A null `owner` tells a
// late result that nobody is waiting for it.
struct AssetsManager::State {
    AssetsManager* owner = nullptr;  // engine thread; null once the manager is gone
    std::unique_ptr<network::Downloader> downloader;
    std::string zipPath;
};

AssetsManager* AssetsManager::create(const std::string& packageUrl, const std::string& versionFileUrl,
                                     const std::string& storagePath) {
    AssetsManager* m = new AssetsManager(packageUrl, versionFileUrl, storagePath);
    if (!m->init()) {
        m->release();
        return nullptr;
    }
    return autoreleased(m);
}

AssetsManager::AssetsManager(const std::string& packageUrl, const std::string& versionFileUrl,
                             const std::string& storagePath)
    : _packageUrl(packageUrl),
      _versionFileUrl(versionFileUrl),
      _storagePath(storagePath),
      _maxUnpackedSize(ZipUnpacker::kDefaultMaxTotalBytes) {
    if (!_storagePath.empty() && _storagePath.back() != '/') _storagePath += '/';
}

AssetsManager::~AssetsManager() {
    if (_state) {
        _state->owner = nullptr;
        _state.reset();
    }
}

std::string AssetsManager::versionKey() const {
    // The query of a version URL changes with every check ("?r=<time>"); the package stays the same.
    return "AssetsManager.version:" + _versionFileUrl.substr(0, _versionFileUrl.find('?'));
}

std::string AssetsManager::getVersion() const { return KeyValueStore::getInstance()->getStringForKey(versionKey()); }

void AssetsManager::deleteVersion() { KeyValueStore::getInstance()->deleteValueForKey(versionKey()); }

void AssetsManager::update() {
    if (_state) return;
    _state = std::make_shared<State>();
    _state->owner = this;
    // No real percentage is -1, so the first report goes out even when it is 0.
    _lastPercent = -1;

    network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 1;
    hints.connectTimeoutInSeconds = _connectionTimeout;
    _state->downloader = std::make_unique<network::Downloader>(hints);
    network::Downloader& d = *_state->downloader;
    // The downloader dies with the manager, so its reports never outlive `this`.
    d.onDataTaskSuccess = [this](const network::DownloadTask&, std::vector<unsigned char>& data) {
        onVersion(std::string(data.begin(), data.end()));
    };
    d.onFileTaskSuccess = [this](const network::DownloadTask&) { onPackage(); };
    d.onTaskProgress = [this](const network::DownloadTask& task, int64_t, int64_t received, int64_t expected) {
        if (task.identifier != kPackageTask || expected <= 0) return;
        // Rounds down: 999 of 1000 bytes is 99, and 100 appears only when the expected size is
        // reached. Unchanged values are dropped, so the delegate hears about whole steps only.
        int percent = static_cast<int>(received * 100 / expected);
        if (percent > 100) percent = 100;
        if (percent == _lastPercent) return;
        _lastPercent = percent;
        // The delegate may let go of the manager inside its callback; the extra reference keeps
        // the object alive until the call is over.
        retain();
        if (_delegate) _delegate->onProgress(percent);
        release();
    };
    d.onTaskError = [this](const network::DownloadTask& task, int code, int internal, const std::string& text) {
        Warning("AssetsManager: %s download failed (%d, %d): %s\n", task.identifier.c_str(), code, internal,
                text.c_str());
        // Only a file problem while saving the package is reported as CREATE_FILE; the version
        // text goes to memory, so its errors count as NETWORK.
        const bool fileProblem = task.identifier == kPackageTask && code == network::Downloader::kErrorFile;
        fail(fileProblem ? ErrorCode::CREATE_FILE : ErrorCode::NETWORK);
    };
    d.createDownloadDataTask(_versionFileUrl, kVersionTask);
}

void AssetsManager::onVersion(const std::string& text) {
    const std::string version = Trim(text);
    if (version.empty()) {
        Warning("AssetsManager: empty version file\n");
        fail(ErrorCode::NETWORK);
        return;
    }
    // Versions are compared as plain text, not ranked: with "1.3" stored, a server that says "1.2"
    // also triggers a download.
    if (version == getVersion()) {
        fail(ErrorCode::NO_NEW_VERSION);
        return;
    }
    // Held in memory until the unpacking succeeds. If a later step fails, the stored version is
    // unchanged and the next check tries again.
    _newVersion = version;
    if (!FileUtils::getInstance()->createDirectory(_storagePath)) {
        Warning("AssetsManager: cannot create the store folder %s\n", _storagePath.c_str());
        fail(ErrorCode::CREATE_FILE);
        return;
    }
    // Beside the store folder, never in it: a half-fetched package is no part of what it serves.
    _state->zipPath = _storagePath.substr(0, _storagePath.size() - 1) + ".package.zip";
    _state->downloader->createDownloadFileTask(_packageUrl, _state->zipPath, kPackageTask);
}

void AssetsManager::onPackage() {
    std::shared_ptr<State> state = _state;
    // Copied here on the engine thread, so the job does not read the manager's members from
    // another thread.
    const std::string zip = state->zipPath;
    const std::string store = _storagePath;
    const uint64_t limit = _maxUnpackedSize;
    auto job = [state, zip, store, limit] {
        const ZipUnpacker::Result r = ZipUnpacker(limit).Unpack(zip, store);
        // The zip goes whether or not it unpacked, so a refused package is not left on disk.
        std::remove(zip.c_str());
        std::string message = r.message;
        if (!r.entry.empty()) message += " (" + r.entry + ")";
        // `owner` belongs to the engine thread, so the check and the call through it both happen
        // there.
        Director::getInstance()->getScheduler()->performFunctionInEngineThread([state, ok = r.ok(), message] {
            if (state->owner) state->owner->onUnpacked(ok, message);
        });
    };
    if (network::Downloader::isInlineTransfers()) {
        job();
    } else {
        network::SharedTransferPool().Submit(std::move(job));
    }
}

void AssetsManager::onUnpacked(bool ok, const std::string& message) {
    if (!ok) {
        Warning("AssetsManager: package %s not unpacked: %s\n", _packageUrl.c_str(), message.c_str());
        fail(ErrorCode::UNCOMPRESS);
        return;
    }
    KeyValueStore::getInstance()->setStringForKey(versionKey(), _newVersion);
    // Ends the run before the delegate hears of it: inside onSuccess isUpdating() is false and a
    // new update() can start. The version is stored earlier still, so getVersion() already returns
    // the new one.
    finish();
    retain();
    if (_delegate) _delegate->onSuccess();
    release();
}

// Also the way out for NO_NEW_VERSION, so delegates get an ordinary "nothing to do" through
// onError. As with success, the run is closed first and a retry from the callback is possible.
void AssetsManager::fail(ErrorCode code) {
    finish();
    retain();
    if (_delegate) _delegate->onError(code);
    release();
}

// `owner` is cleared before the pointer is dropped because an unpack job may still hold the State.
void AssetsManager::finish() {
    if (!_state) return;
    _state->owner = nullptr;
    _state.reset();
}

}  // namespace assets
}  // namespace engine
