#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"
#include "util/HttpRequestUtil.h"

// The one client of the video service for what concerns the user: favourites, likes, the watch log, the
// search log and the hot list. It fetches a token, queues every request, signs each with the token, a
// timestamp and a nonce, and hands each reply to the screen that asked. Engine thread only.
class FableUploadData : public HttpRequestUtil::ICallback {
public:
    // The request kinds; the kind decides method, path and signed suffix.
    enum TYPE {
        TYPE_COLLECT = 0,           // POST Collection/AddLog
        TYPE_COLLECTED_LIST = 1,    // GET Collection/Get?type=
        TYPE_UNCOLLECT = 2,         // POST Collection/DelLog
        TYPE_UNCOLLECT_SEVERAL = 3, // POST Collection/DelLogs
        TYPE_PRAISE = 4,            // POST Praise/AddLog
        TYPE_PRAISED_LIST = 5,      // GET Praise/Get?type=
        TYPE_WATCH = 6,             // POST WacthLog/Post
        TYPE_WATCHED_LIST = 7,      // GET WacthLog/Get?type=
        TYPE_SEARCH_HIT = 8,        // POST Seach/Post
        TYPE_HOT_LIST = 9,          // GET Seach/Get?type=
    };

    class ICallback {
    public:
        // bytes: the reply body, or null when the request failed for good (the screen takes back what it
        // showed ahead of the reply). data and type are those of the request.
        virtual void OnGotData(const std::vector<char>* bytes, const std::string& data, TYPE type) = 0;

    protected:
        ~ICallback() = default;
    };

    // One queued request. It stays queued, sent or not, until its requester is removed.
    class LoadRequest : public NiRefObject, public HttpRequestUtil::ICallback {
    public:
        LoadRequest(const std::string& data, int videoType, TYPE type, FableUploadData::ICallback* callback,
                    FableUploadData* owner);
        // A reply still on its way is dropped.
        ~LoadRequest() override;

        // Builds, signs and sends the request, once.
        void ReqData(const std::string& signToken, const std::string& staffId, const std::string& gradeId);

        void OnGotData(const std::vector<char>* bytes) override;
        void OnHttpRequestError(int code) override;

        std::string m_data;
        int m_videoType;
        TYPE m_type;
        FableUploadData::ICallback* m_callback;
        bool m_sent = false;

    private:
        FableUploadData* m_owner;
    };

    // What one signed request sends.
    struct SignedRequest {
        std::string url;
        std::string body;  // empty for the GET kinds
        std::vector<std::string> headers;
    };

    static FableUploadData* GetInstance();

    void Load(ICallback* callback, const std::string& data, TYPE type, int videoType);
    // Every request of the callback leaves the queue; their replies reach nobody.
    void RemoveCallback(ICallback* callback);
    void Destory();
    // Destory, and the token forgotten: the client as a new process has it (tests).
    void Reset();

    void ReqToken();
    void ParseToken(const std::vector<char>* bytes);

    // The token request's reply.
    void OnGotData(const std::vector<char>* bytes) override;
    void OnHttpRequestError(int code) override;

    bool HasToken() const { return !m_signToken.empty(); }
    bool IsTokenRequested() const { return m_tokenRequested; }
    int GetQueueCount() const { return m_requests.Count(); }

    // The service's signature: the bytes of the text sorted as signed 8-bit values, MD5, upper-case hex.
    // The service checks exactly this, so the scheme stays as it is (its weakness: any permutation of the
    // same bytes signs alike, and the token is handed out without a credential).
    static std::string Sign(const std::string& text);
    // The request of a kind as it goes out; false for a kind outside 0 to 9.
    static bool BuildRequest(const std::string& root, TYPE type, const std::string& data, int videoType,
                             const std::string& signToken, const std::string& staffId, const std::string& gradeId,
                             const std::string& timestamp, const std::string& nonce, SignedRequest& out);

private:
    FableUploadData() = default;
    ~FableUploadData() = default;
    FableUploadData(const FableUploadData&) = delete;
    FableUploadData& operator=(const FableUploadData&) = delete;

    friend class LoadRequest;
    // A signed request failed: the token may have expired, so the next Load fetches a new one.
    void OnSignedRequestFailed();

    CUtlVector<NiPointer<LoadRequest>> m_requests;
    std::string m_signToken;
    std::string m_staffId;
    std::string m_gradeId;
    bool m_sentWithToken = false;
    bool m_tokenRequested = false;  // one token request at a time
};
