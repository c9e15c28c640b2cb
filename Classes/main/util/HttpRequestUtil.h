#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "util/CUtlMap.h"

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

class MyHttpRequest;

// The app's one way to fetch over HTTP. Each request is tried up to three times; the requester hears once,
// on the engine thread and on a scheduler pass after the one in which the engine's client handed over the
// response: the body of a 200 reply, or the error after the third failed attempt. Requests are made, and
// callbacks run, on the engine thread.
class HttpRequestUtil {
public:
    // What a requester implements.
    class ICallback {
    public:
        // The reply body (raw bytes, no terminator); the vector lives only for the call.
        virtual void OnGotData(const std::vector<char>* body) = 0;
        // The request failed for good; the code is always 1.
        virtual void OnHttpRequestError(int code) = 0;

    protected:
        ~ICallback() = default;
    };

    // One logical request, kept in the request table while it is pending.
    class RequestNode : public NiRefObject {
    public:
        enum Kind { KIND_NONE = -1, KIND_GET = 0, KIND_GET_WITH_HEADERS = 1, KIND_POST = 2, KIND_POST_WITH_HEADERS = 3 };

        RequestNode(int id, ICallback* callback, HttpRequestUtil* owner);
        ~RequestNode() override;

        // Store what is sent and send the first attempt.
        void Req(const std::string& url);
        void ReqWithHeaders(const std::string& url, const std::vector<std::string>& headers);
        void ReqPost(const std::string& url, const std::string& body);
        void ReqPostWithHeaders(const std::string& url, const std::string& body, const std::vector<std::string>& headers);

        // The current attempt's reply (status 200).
        void OnGotData(const std::vector<char>* bytes);
        // The current attempt failed: try again, or report the failure after the last try.
        void OnError();
        // Detaches the record from its callback and owner and discards its attempt.
        void Exit();

        int m_id;
        int m_tries = 0;
        int m_maxTries = 3;
        MyHttpRequest* m_request = nullptr;
        ICallback* m_callback;
        std::string m_url;
        std::vector<std::string> m_headers;
        std::string m_body;
        int m_kind = KIND_NONE;
        HttpRequestUtil* m_owner;

    private:
        void SendAttempt();
        void DiscardAttempt();
    };

    static HttpRequestUtil* Instance();

    void Req(const std::string& url, ICallback* callback);
    void ReqWithHeaders(const std::string& url, const std::vector<std::string>& headers, ICallback* callback);
    void ReqPost(const std::string& url, const std::string& body, ICallback* callback);
    void ReqPostWithHeaders(const std::string& url, const std::string& body, const std::vector<std::string>& headers,
                            ICallback* callback);

    // Drops every pending request of the callback: no reply of theirs reaches it afterwards.
    void RemoveCallback(ICallback* callback);
    // Drops the record of that id, if present.
    void RemoveCallback(int id);

    // Requests not yet delivered, failed or dropped.
    int GetPendingCount() const;
    // The id given to the latest request (0 before the first).
    int GetLastRequestId() const { return m_lastId; }

    ~HttpRequestUtil();

private:
    HttpRequestUtil();
    HttpRequestUtil(const HttpRequestUtil&) = delete;
    HttpRequestUtil& operator=(const HttpRequestUtil&) = delete;

    NiPointer<RequestNode> NewNode(ICallback* callback);
    void AddNode(RequestNode* node);

    CUtlMap<int, NiPointer<RequestNode>, unsigned short> m_requests;
    std::mutex m_mutex;
    int m_lastId = 0;
};

// One attempt of a record. It lives until its reply has been dispatched on the engine thread, or, when it
// was discarded first, until the engine's client lets go of it.
class MyHttpRequest : public std::enable_shared_from_this<MyHttpRequest> {
public:
    // Sets the client's time-outs and sends the record's request; returns the attempt in flight.
    static MyHttpRequest* Send(HttpRequestUtil::RequestNode* node);

    virtual ~MyHttpRequest();

    // Lets go of the record: whatever comes back for this attempt is dropped.
    void Discard();
    void DeleteThis();

private:
    explicit MyHttpRequest(HttpRequestUtil::RequestNode* node);

    void onHttpRequestCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void dispatchBufferCallbacks();
    void dispatchError();
    void Post(void (MyHttpRequest::*dispatch)());

    std::vector<char> m_reply;
    NiPointer<HttpRequestUtil::RequestNode> m_node;
    std::mutex m_mutex;
};
