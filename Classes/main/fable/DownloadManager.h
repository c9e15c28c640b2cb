#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"
#include "util/FileManager.h"

// A queue of file downloads kept by key on top of the remote-file cache, one transfer at a time. A key is a
// path as the video service gives it; the URL is the prefix followed by the key. A persistent queue keeps its
// waiting, paused and loaded keys in the key-value store and restores them when it is made. Engine thread.
class DownloadManager : public tsly::FileManager::ICallback {
public:
    enum DOWNLOAD_STATUS {
        STATUS_LOADING = 0,
        STATUS_PAUSE = 1,
        STATUS_WAITING = 2,
        STATUS_LOADED = 3,
        STATUS_ERROR = 4,
        STATUS_REMOVED = 5,
    };

    class ICallback {
    public:
        virtual void OnUpdateStatus(const std::string& key, double total, double loaded, int status) = 0;

    protected:
        ~ICallback() = default;
    };

    class Task : public NiRefObject {
    public:
        explicit Task(const std::string& key) : m_key(key) {}

        void AddCallback(ICallback* listener);
        void RemoveCallback(ICallback* listener);
        bool HasCallback(ICallback* listener) const { return m_callbacks.HasElement(listener); }
        // Tells the listeners, first to last; one that withdrew meanwhile is skipped.
        void UpdateState();
        void UpdateState(DOWNLOAD_STATUS status);

        std::string m_key;
        double m_total = 0;
        double m_loaded = 0;
        DOWNLOAD_STATUS m_status = STATUS_WAITING;

    private:
        CUtlVector<ICallback*> m_callbacks;
    };

    // The stored keys; the same for every persistent queue.
    static constexpr const char* kWaitingKey = "fable_waiting";
    static constexpr const char* kPauseKey = "fable_pause";
    static constexpr const char* kLoadedKey = "fable_loaded";
    static constexpr const char* kTotalPrefix = "fable_total_";
    static constexpr const char* kLoadPrefix = "fable_load_";
    // Smaller files count as failed transfers.
    static constexpr double kMinFileSize = 1024.0;

    DownloadManager(const std::string& prefix, const std::string& name, bool persist);
    ~DownloadManager() override;

    const std::string& GetName() const { return m_name; }
    bool IsPersist() const { return m_persist; }
    const std::string& GetPrefix() const { return m_prefix; }
    void SetPrefix(const std::string& prefix) { m_prefix = prefix; }

    // The key unchanged when it starts with the prefix, otherwise prefix + key.
    std::string GetFullUrl(const std::string& key) const;
    std::string GetPath(const std::string& key) const;
    void RemoveLocal(const std::string& key) const;

    NiPointer<Task> GetTask(const std::string& key) const;
    bool ChkIsExit(const std::string& key) const { return GetTask(key) != nullptr; }
    const CUtlVector<NiPointer<Task>>& GetTasks() const { return m_tasks; }

    void Add(const std::string& key, ICallback* listener);
    void Remove(const std::string& key);
    void Removes(const CUtlVector<std::string>& keys);
    void Pause(const std::string& key);
    void Resume(const std::string& key);
    // Starts the first waiting task when none is loading.
    void Start();
    // Pauses the loading task and cancels its transfer.
    void Stop();
    void StartLoading() { Start(); }
    void StopLoading() { Stop(); }
    void Destroy();

    void AddCallback(const std::string& key, ICallback* listener);
    void RemoveCallback(const std::string& key, ICallback* listener);
    void AddCallbackAll(ICallback* listener);
    void RemoveCallbackAll(ICallback* listener);

    // The stored lists. Only a persistent queue reads or writes them.
    void ReadWaitingAll(CUtlVector<std::string>& keys) const { ReadList(kWaitingKey, keys); }
    void ReadPauseAll(CUtlVector<std::string>& keys) const { ReadList(kPauseKey, keys); }
    void ReadLoadedAll(CUtlVector<std::string>& keys) const { ReadList(kLoadedKey, keys); }
    void WriteWaiting(const std::string& key) const { WriteList(kWaitingKey, key); }
    void WritePause(const std::string& key) const { WriteList(kPauseKey, key); }
    void WriteLoaded(const std::string& key) const { WriteList(kLoadedKey, key); }
    void DeleteWaiting(const std::string& key) const { DeleteFromList(kWaitingKey, key); }
    void DeletePause(const std::string& key) const { DeleteFromList(kPauseKey, key); }
    void DeleteLoaded(const std::string& key) const { DeleteFromList(kLoadedKey, key); }
    bool ChkWaiting(const std::string& key) const { return InList(kWaitingKey, key); }
    bool ChkPause(const std::string& key) const { return InList(kPauseKey, key); }
    bool ChkLoaded(const std::string& key) const { return InList(kLoadedKey, key); }
    void DeleteWaitingAll() const { DeleteStored(kWaitingKey); }
    void DeletePauseAll() const { DeleteStored(kPauseKey); }
    void DeleteLoadedAll() const { DeleteStored(kLoadedKey); }
    void WriteProgress(const Task& task) const;
    void ReadProgress(const std::string& key, double& total, double& loaded) const;
    void DeleteProgress(const std::string& key) const;

    // Reports of the file cache, matched to a task by URL.
    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double loaded, double total) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalCode, const std::string& message) override;

private:
    void Init();
    NiPointer<Task> FindByUrl(const std::string& url) const;
    NiPointer<Task> FirstWithStatus(DOWNLOAD_STATUS status) const;
    void Append(const std::string& key, DOWNLOAD_STATUS status, double total, double loaded);
    void CancelTransfer(const Task& task);
    void BeginTransfer(Task& task);
    // A transfer that failed or brought too little: files gone, key queued again, listeners told.
    void Fail(Task& task);

    void ReadList(const char* name, CUtlVector<std::string>& keys) const;
    void WriteList(const char* name, const std::string& key) const;
    void DeleteFromList(const char* name, const std::string& key) const;
    bool InList(const char* name, const std::string& key) const;
    void DeleteStored(const char* name) const;

    std::string m_name;
    bool m_persist;
    std::string m_prefix;
    CUtlVector<NiPointer<Task>> m_tasks;
};

// The video library's two queues, each made on first use: the video files (persistent) and the covers.
class FableDownloadManager {
public:
    static DownloadManager* GetVideoInstance();
    static DownloadManager* GetImageInstance();
    // Both dropped; the next use makes them again from the settings and the store (tests).
    static void Reset();
};
