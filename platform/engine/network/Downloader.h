#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;  // transfers of one downloader at the same time; more wait
    uint32_t timeoutInSeconds = 45;          // read time-out of each transfer, and its connect time-out
    std::string tempFileNameSuffix = ".tmp"; // file tasks write storagePath + suffix, renamed when complete
    uint32_t connectTimeoutInSeconds = 0;    // when set, the connect time-out instead
};

class DownloadTask {
public:
    DownloadTask(std::string url, std::string path, std::string id)
        : requestURL(std::move(url)), storagePath(std::move(path)), identifier(std::move(id)) {}
    const std::string requestURL;
    const std::string storagePath;  // empty for a data task
    const std::string identifier;
    bool isDataTask() const { return storagePath.empty(); }
};

// Downloads into memory (data tasks) or into files (file tasks) on worker threads. Every report comes on
// the engine thread: progress while bytes arrive, then exactly one of success or error per task. Create,
// cancel and destroy on the engine thread; a destroyed downloader reports nothing more.
class Downloader {
public:
    enum Error : int {
        kErrorNetwork = -1,    // no reply: could not connect, time-out, broken transfer (internal code 0)
        kErrorStatus = -2,     // a reply other than 2xx (internal code: the status)
        kErrorFile = -3,       // the file could not be written or moved into place (internal code: errno)
        kErrorCancelled = -4,  // cancelTask or cancelAll
    };

    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorText)>
        onTaskError;
    // bytesReceived since the last report; totalBytesExpected is 0 when the server announced no length.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl,
                                                               const std::string& identifier = "");
    // The folder of storagePath is created when missing; an existing file is replaced only on success.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Stops the transfer; its error report (kErrorCancelled) follows on a later pass. False when the task
    // is not this downloader's or has already ended.
    bool cancelTask(const std::shared_ptr<const DownloadTask>& task);
    void cancelAll();
    // Tasks created and not yet reported as ended.
    int getTaskCount() const;

    // Process-wide seams for tests: the transport of later transfers (null: cpp-httplib), and transfers
    // made inside create...Task on the caller's thread (reports still come on later passes).
    static void setTransport(std::shared_ptr<HttpTransport> transport);
    static void setInlineTransfers(bool inlineTransfers);
    static bool isInlineTransfers();

    struct Core;

private:
    std::shared_ptr<const DownloadTask> add(std::shared_ptr<DownloadTask> task);

    std::shared_ptr<Core> _core;
};

}  // namespace network
}  // namespace engine
