#include "util/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Spew.h"
#include "crypto/md5.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "vesk/Vesk.h"

namespace tsly {

namespace {

constexpr const char* kTempSuffix = ".tmp";

// Writes beside the target and renames into place, so a failed or cut write never leaves a file that
// looks cached. Returns 0, or the errno of the step that failed.
int WriteCacheFile(const std::string& path, const std::vector<unsigned char>& data) {
    const std::string temp = path + kTempSuffix;
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        return errno ? errno : EIO;
    }
    int error = 0;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file) != data.size()) {
        error = errno ? errno : EIO;
    }
    if (std::fclose(file) != 0 && !error) {
        error = errno ? errno : EIO;
    }
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno ? errno : EIO;
    }
    if (error) {
        std::remove(temp.c_str());
    }
    return error;
}

}  // namespace

std::string ConvertUrlToFileName(const std::string& url) { return MD5Hex(url); }

std::string GetFilePath(const std::string& url) {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + ConvertUrlToFileName(url);
}

// ---- FileLoader ----

FileManager::FileLoader::FileLoader(FileManager* manager, const std::string& url)
    : m_manager(manager), m_url(url), m_fileName(ConvertUrlToFileName(url)) {}

FileManager::FileLoader::~FileLoader() = default;

void FileManager::FileLoader::AddCallback(ICallback* callback) {
    if (callback && !m_callbacks.HasElement(callback)) {
        m_callbacks.AddToTail(callback);
    }
}

void FileManager::FileLoader::RemoveCallback(ICallback* callback) { m_callbacks.FindAndRemove(callback); }

engine::network::DownloaderHints FileManager::FileLoader::DownloadSettings() {
    engine::network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 32;
    hints.timeoutInSeconds = 45;
    hints.tempFileNameSuffix = kTempSuffix;
    return hints;
}

void FileManager::FileLoader::Start() {
    m_downloader = std::make_shared<engine::network::Downloader>(DownloadSettings());
    m_downloader->onTaskError = [this](const engine::network::DownloadTask& task, int code, int internalCode,
                                       const std::string& text) { OnError(task, code, internalCode, text); };
    m_downloader->onTaskProgress = [this](const engine::network::DownloadTask& task, int64_t /*received*/,
                                          int64_t totalReceived, int64_t totalExpected) {
        OnProgress(static_cast<double>(totalReceived), static_cast<double>(totalExpected), task);
    };
    m_downloader->onFileTaskSuccess = [this](const engine::network::DownloadTask& task) { OnFileSuccess(task); };
    m_downloader->onDataTaskSuccess = [this](const engine::network::DownloadTask& task,
                                             std::vector<unsigned char>& data) { OnDataSuccess(task, data); };
    m_downloader->createDownloadDataTask(Vesk::UrlEncode(m_url), GetFilePath(m_url));
}

template <class F>
void FileManager::FileLoader::Finish(F report) {
    NiPointer<FileLoader> self(this);  // alive until the reports are done, whatever they do
    // Finished before anyone hears: a requester that asks again from its report starts a new download
    // instead of joining this one.
    m_finished = true;
    const CUtlVector<ICallback*> callbacks(m_callbacks);
    for (int i = 0; i < callbacks.Count(); ++i) {
        // Skip requesters that withdrew during an earlier report.
        if (m_callbacks.HasElement(callbacks[i])) {
            report(callbacks[i]);
        }
    }
    m_manager->RemoveLoader(this);
}

void FileManager::FileLoader::Cancel() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_cancelled = true;
    m_callbacks.RemoveAll();
    if (m_downloader) {
        m_downloader->cancelAll();
    }
}

bool FileManager::FileLoader::DropIfCancelled() {
    if (!m_cancelled) {
        return false;
    }
    NiPointer<FileLoader> self(this);
    m_manager->RemoveLoader(this);
    return true;
}

void FileManager::FileLoader::OnDataSuccess(const engine::network::DownloadTask& /*task*/,
                                            std::vector<unsigned char>& data) {
    if (DropIfCancelled()) {
        return;  // a success already on its way when the transfer was cancelled writes nothing
    }
    const std::string path = GetFilePath(m_url);
    const int error = WriteCacheFile(path, data);
    if (error) {
        Warning("FileManager: cannot write %s: %s\n", path.c_str(), std::strerror(error));
        const std::string text = std::string("cannot write the downloaded file: ") + std::strerror(error);
        Finish([this, error, &text](ICallback* callback) {
            callback->OnLoadedError(m_url, engine::network::Downloader::kErrorFile, error, text);
        });
        return;
    }
    Finish([this](ICallback* callback) { callback->OnLoadedComplete(m_url); });
}

void FileManager::FileLoader::OnFileSuccess(const engine::network::DownloadTask& /*task*/) {
    if (DropIfCancelled()) {
        return;
    }
    Finish([this](ICallback* callback) { callback->OnLoadedComplete(m_url); });
}

void FileManager::FileLoader::OnError(const engine::network::DownloadTask& /*task*/, int errorCode,
                                      int internalErrorCode, const std::string& errorText) {
    if (DropIfCancelled()) {
        return;
    }
    Finish([&](ICallback* callback) { callback->OnLoadedError(m_url, errorCode, internalErrorCode, errorText); });
}

void FileManager::FileLoader::OnProgress(double received, double expected,
                                         const engine::network::DownloadTask& /*task*/) {
    NiPointer<FileLoader> self(this);
    const CUtlVector<ICallback*> callbacks(m_callbacks);
    for (int i = 0; i < callbacks.Count(); ++i) {
        if (m_callbacks.HasElement(callbacks[i])) {
            callbacks[i]->OnLoadedProgress(m_url, received, expected);
        }
    }
}

// ---- FileManager ----

FileManager* FileManager::getInstance() {
    static FileManager instance;
    return &instance;
}

FileManager::~FileManager() = default;

int FileManager::StartLoadingFile(const std::string& url, ICallback* callback) {
    if (IsFileExist(url)) {
        if (callback) {
            callback->OnLoadedComplete(url);
        }
        return 1;
    }
    if (FileLoader* loader = FindLoader(ConvertUrlToFileName(url))) {
        loader->AddCallback(callback);
        return 1;
    }
    NiPointer<FileLoader> loader(new FileLoader(this, url));
    loader->AddCallback(callback);
    loader->Start();
    m_loaders.AddToTail(loader);
    return 1;
}

void FileManager::RemoveCallback(ICallback* callback) {
    for (int i = 0; i < m_loaders.Count(); ++i) {
        m_loaders[i]->RemoveCallback(callback);
    }
}

void FileManager::RemoveCallback(const std::string& url, ICallback* callback) {
    const std::string fileName = ConvertUrlToFileName(url);
    for (int i = 0; i < m_loaders.Count(); ++i) {
        if (m_loaders[i]->GetFileName() == fileName) {
            m_loaders[i]->RemoveCallback(callback);
        }
    }
}

void FileManager::CancelLoadingFile(const std::string& url, ICallback* callback) {
    FileLoader* loader = FindLoader(ConvertUrlToFileName(url));
    if (!loader) {
        return;
    }
    loader->RemoveCallback(callback);
    if (!loader->HasCallbacks()) {
        loader->Cancel();
    }
}

bool FileManager::IsFileExist(const std::string& url) const {
    return engine::FileUtils::getInstance()->isFileExist(GetFilePath(url));
}

bool FileManager::IsFileLoading(const std::string& url) const {
    return FindLoader(ConvertUrlToFileName(url)) != nullptr;
}

std::string FileManager::GetFileLocalPath(const std::string& url) const {
    const std::string path = GetFilePath(url);
    Msg(" ======GetFileLocalPath %s, %s\n", url.c_str(), path.c_str());
    return path;
}

bool FileManager::GetFile(const std::string& url, std::string& path) const {
    path = GetFilePath(url);
    return true;
}

bool FileManager::DeleteFile(const std::string& url) const {
    return engine::FileUtils::getInstance()->removeFile(GetFilePath(url));
}

bool FileManager::DeleteTempFile(const std::string& url) const {
    return engine::FileUtils::getInstance()->removeFile(GetFilePath(url) + kTempSuffix);
}

long FileManager::GetFileSize(const std::string& url) const {
    return engine::FileUtils::getInstance()->getFileSize(GetFilePath(url));
}

FileManager::FileLoader* FileManager::FindLoader(const std::string& fileName) const {
    for (int i = 0; i < m_loaders.Count(); ++i) {
        if (!m_loaders[i]->IsFinished() && m_loaders[i]->GetFileName() == fileName) {
            return m_loaders[i];
        }
    }
    return nullptr;
}

void FileManager::RemoveLoader(FileLoader* loader) {
    for (int i = 0; i < m_loaders.Count(); ++i) {
        if (m_loaders[i] == loader) {
            m_loaders.Remove(i);
            return;
        }
    }
}

}  // namespace tsly
