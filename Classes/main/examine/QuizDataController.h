#pragma once

#include <string>
#include <vector>

#include "examine/ExamineModel.h"
#include "util/CUtlVector.h"
#include "util/FileManager.h"
#include "util/HttpRequestUtil.h"

namespace tinyxml2 {
class XMLElement;
}

// Turns a game id into a playable question set: requests the set from the interface service, parses it into
// groups of questions and the set's settings, then fetches every picture and sound it names into the
// remote-file cache, one after another, with progress. Belongs to one exercise session, its delegate.
// Engine thread.
class QuizDataController : public tsly::FileManager::ICallback, public HttpRequestUtil::ICallback {
public:
    class IDelegate {
    public:
        virtual void OnDataLoaded() = 0;
        // Every media file is in the cache (also when there was none to fetch).
        virtual void OnImageLoaded() = 0;
        virtual void OnImageProgress(int percent) = 0;
        virtual void OnQuizLoadingError(const std::string& message) = 0;
        virtual int GetId() = 0;

    protected:
        ~IDelegate() = default;
    };

    enum Stage { kStageRequest = 0, kStageMedia = 1, kStageDone = 2 };

    QuizDataController() = default;
    ~QuizDataController() override;
    QuizDataController(const QuizDataController&) = delete;
    QuizDataController& operator=(const QuizDataController&) = delete;

    // Stores the delegate and requests the set.
    void Init(IDelegate* delegate);
    // After an error: requests the set again (stage 0) or resumes the media queue at its head (stage 1).
    void ReLoad();
    // Late replies and downloads no longer reach the controller.
    void Destroy();

    // Parses a set; false for invalid XML, a type code not in the table, no group or an unsafe media path.
    bool ParseXML(const std::string& text);
    // The question type of a type code ("XZ" also looks at the article), or -1.
    static int TypeOfCode(const std::string& code, const std::string& article);

    // HttpRequestUtil::ICallback
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;
    // tsly::FileManager::ICallback
    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

    // The set, read directly by the session and the frame.
    IDelegate* m_delegate = nullptr;
    ExamineSet m_groups;
    CUtlVector<std::string> m_otherList;  // element 0 is the "article" text
    int m_type = 0;
    int m_life = 0;
    int m_totalTime = 0;  // seconds
    int m_passScore = 0;
    std::string m_taskText;
    CUtlVector<std::string> m_mediaQueue;
    int m_mediaTotal = 0;
    int m_stage = kStageRequest;
    int m_failedCount = 0;

private:
    void ReqData();
    void MakeAssetsLoadingList();
    void LoadAssets();
    bool ReadValue(const tinyxml2::XMLElement* element, std::string& value) const;
    bool ReadQuestions(const tinyxml2::XMLElement* group, ExamineGroup& questions) const;
    bool ReadCategories(const tinyxml2::XMLElement* group, ExamineGroup& items) const;

    std::string m_pictureRoot;  // taken at each parse
};
