#pragma once

#include <memory>
#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"

namespace engine {
namespace network {
class Downloader;
class DownloadTask;
struct DownloaderHints;
}  // namespace network
}  // namespace engine

namespace tsly {

// The cache's name for a URL: the lower-case hex MD5 of its bytes as the requester gave them.
std::string ConvertUrlToFileName(const std::string& url);
// The writable folder followed by that name.
std::string GetFilePath(const std::string& url);

// The remote-file cache: a URL becomes a file in the writable folder named after the URL, fetched once and
// reused while the file exists. Requests for one URL share one download. Engine thread only.
class FileManager {
public:
    // Requesters register a raw pointer and withdraw it with RemoveCallback before they go away.
    class ICallback {
    public:
        virtual ~ICallback() = default;
        virtual void OnLoadedComplete(const std::string& url) = 0;
        virtual void OnLoadedProgress(const std::string& url, double received, double expected) = 0;
        virtual void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                                   const std::string& errorText) = 0;
    };

    // One running download and the requesters waiting for it.
    class FileLoader : public NiRefObject {
    public:
        FileLoader(FileManager* manager, const std::string& url);
        ~FileLoader() override;

        void Start();
        // What each download's engine downloader is made with: 32 tasks, 45 s, ".tmp".
        static engine::network::DownloaderHints DownloadSettings();
        void AddCallback(ICallback* callback);
        void RemoveCallback(ICallback* callback);
        bool HasCallback(ICallback* callback) const { return m_callbacks.HasElement(callback); }
        const std::string& GetUrl() const { return m_url; }
        const std::string& GetFileName() const { return m_fileName; }
        bool HasCallbacks() const { return m_callbacks.Count() > 0; }
        // True once its download has ended and its requesters are being told, or it was cancelled.
        bool IsFinished() const { return m_finished; }
        // Stops the transfer; nobody hears of it again and nothing is written to the cache. The loader stays
        // in the manager until the downloader has reported the end, so that no report reaches a freed loader.
        void Cancel();

    private:
        void OnDataSuccess(const engine::network::DownloadTask& task, std::vector<unsigned char>& data);
        void OnFileSuccess(const engine::network::DownloadTask& task);
        void OnError(const engine::network::DownloadTask& task, int errorCode, int internalErrorCode,
                     const std::string& errorText);
        void OnProgress(double received, double expected, const engine::network::DownloadTask& task);
        // After Cancel: leaves the manager and reports nothing; true when it did.
        bool DropIfCancelled();

        // Tells each requester still registered, in the order they asked, then leaves the manager.
        template <class F>
        void Finish(F report);

        FileManager* m_manager;
        std::string m_url;
        std::string m_fileName;
        CUtlVector<ICallback*> m_callbacks;
        std::shared_ptr<engine::network::Downloader> m_downloader;
        bool m_finished = false;
        bool m_cancelled = false;
    };

    static FileManager* getInstance();
    virtual ~FileManager();

    // Calls OnLoadedComplete at once when the file is cached; otherwise joins or starts its download.
    // Returns 1.
    int StartLoadingFile(const std::string& url, ICallback* callback);
    void RemoveCallback(ICallback* callback);
    void RemoveCallback(const std::string& url, ICallback* callback);
    // Withdraws the requester from the download of the URL and cancels the transfer when nobody else waits
    // for it; a later StartLoadingFile starts the file again from its first byte.
    void CancelLoadingFile(const std::string& url, ICallback* callback);

    bool IsFileExist(const std::string& url) const;
    bool IsFileLoading(const std::string& url) const;
    std::string GetFileLocalPath(const std::string& url) const;
    bool GetFile(const std::string& url, std::string& path) const;
    bool DeleteFile(const std::string& url) const;
    bool DeleteTempFile(const std::string& url) const;
    // Bytes, or -1 when the file is not cached.
    long GetFileSize(const std::string& url) const;

private:
    FileManager() = default;
    FileLoader* FindLoader(const std::string& fileName) const;
    void RemoveLoader(FileLoader* loader);

    CUtlVector<NiPointer<FileLoader>> m_loaders;
};

}  // namespace tsly
