#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "tolvane/reading/ActivityPage.h"
#include "util/CUtlVector.h"
#include "util/FileManager.h"
#include "util/HttpLoadingUI.h"
#include "util/HttpRequestUtil.h"
#include "util/MessageBoxUtil.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tolvane {
namespace reading {

// The read-aloud activity of a picture book: the host records the child reading each page, the take is kept
// on the device, uploaded by the host and its address posted to the reading service; the recording star
// once every page has an uploaded take. Earlier takes are fetched for playing back.
class RecordPage : public ActivityPage,
                   public HttpLoadingUI::IDelegate,
                   public tsly::FileManager::ICallback,
                   public MessageBoxUtil::IDelegate,
                   public HttpRequestUtil::ICallback {
public:
    struct record_info {
        int sid = 0;
        std::string localPath;
        std::string remoteUrl;
        std::string uploadedUrl;
        unsigned int state = 0;
    };
    // One story page of the entry's "list".
    struct page_info {
        std::string sound;  // full paths ("" when refused)
        std::string img;
        std::string tip;
        int mintime = 0;
        int maxtime = 0;
    };
    enum State : unsigned int { kNone = 0, kUploading, kUploadFailed, kPosting, kPostFailed, kDone };

    class RecordUI;
    class EnterUI;
    class UI;
    class GuideUI;
    class WorksUI;

    // What the page tells the window that records: the host's recording and the upload results. The window
    // is also the node that carries the upload timer.
    class IScreen {
    public:
        // The page the running record request is for, or -1.
        virtual int GetRequestedIndex() const = 0;
        virtual void StartRecord() = 0;
        virtual void RecordSuccess() = 0;
        virtual void RecordFail() = 0;
        virtual void UploadRecordSuccess() = 0;
        virtual void UploadRecordFail() = 0;
        virtual void FirstCompleted() = 0;
        virtual engine::Node* ScreenNode() = 0;
        // The page went first.
        virtual void Forget() = 0;

    protected:
        ~IScreen() = default;
    };

    static constexpr const char* kLoadingName = "loading_ui";
    static constexpr const char* kTimeoutKey = "timeout_upload_record";
    static constexpr float kUploadTimeout = 30.0f;

    RecordPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath, int rid,
               std::string userId, std::string shareUrl, int stars);

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    void Back();
    void Record();
    void Works();
    void Share();

    int GetRecordState() const;
    bool IsUploading() const;
    void SetRecordUploadType(unsigned int from, unsigned int to);
    void UploadRecord();
    void UploadAllRecord();
    void CancelUploadAllRecord();
    void UploadAllRecordTimeout(float seconds);
    void UploadRecordInfo(record_info& record);
    void UploadStar();

    void AddLocalRecord(int sid, const std::string& path);
    void RemoveLocalRecord(int sid);
    bool GetLocalRecord(int sid, std::string& path) const;
    // The stored take of a book's page: its path when the file is there ("" and false otherwise).
    static bool StoredTake(int rid, int sid, std::string& path);
    // The book shared through the host, with no "|" left inside its two fields.
    static void ShareBook(const std::string& title, const std::string& url);
    std::string LocalKey(int sid) const;

    void ReqData();
    void StartLoadRecordAudio();
    void LoadRecordAudio();
    void UpdateProgress(int percent);

    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;
    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;
    void onButtonClick(int index) override;
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    void OnVoiceRecord(const std::string& json);
    void OnUploadFileDone(const std::string& json);

    // The entry's story pages, every file through the package path rule.
    std::vector<page_info> ReadPages() const;
    // The story reply's records; false (nothing) when the reply is no JSON envelope of ResultCode 1.
    static bool ParseStory(const std::string& body, std::vector<record_info>& records);
    // A host result: ret, and with ret 1 the file name and time; false when it is no JSON object with "ret".
    struct HostResult {
        int ret = 0;
        std::string filename;
        double time = 0;
        std::string url;
    };
    static bool ParseHostResult(const std::string& json, HostResult& result);

    static RecordPage* GetLivePage();

    CUtlVector<record_info>& GetRecords() { return m_records; }
    const CUtlVector<record_info>& GetRecords() const { return m_records; }
    // Page i's record, null outside the story.
    const record_info* RecordAt(int index) const;
    // The file of page i's take, "" when it has none.
    std::string TakeOf(int page) const;
    // Asks the host for a take, its results coming back to the live page.
    static void AskTake(float maxtime, float mintime);
    bool IsUploadAll() const { return m_uploadAll; }
    bool IsCompleteAtEntry() const { return m_completeAtEntry; }
    RecordUI* GetRecordUI() const { return m_recordUI; }
    EnterUI* GetEnterUI() const { return m_enterUI; }
    // A window that records on this page instead of the recording screen; withdrawn by the same window.
    void SetScreen(IScreen* screen);
    void RemoveScreen(IScreen* screen);
    IScreen* GetScreen() const { return m_screen; }

private:
    // Where the upload timer runs: the recording screen, or the scene before there is one.
    engine::Node* TimerNode() const;
    void ScheduleTimeout();
    void UnscheduleTimeout();
    void ShowScreen(int mode);

    std::string m_shareUrl;
    CUtlVector<record_info> m_records;
    bool m_uploadAll = false;
    bool m_completeAtEntry = false;
    int m_loadingPos = 0;
    float m_percent = 0.0f;
    RecordUI* m_recordUI = nullptr;
    IScreen* m_screen = nullptr;  // the recording screen, or a window set in its place
    EnterUI* m_enterUI = nullptr;
    bool m_starSent = false;
};

// The bridge's voice-record callback and the "upload_file" slot's function: the host's results reach the live
// page only.
void RecordPageVoiceRecord(const std::string& json);
void OnUploadFile(const std::string& json);

}  // namespace reading
}  // namespace tolvane
