#include "util/HttpRequestUtil.h"

#include <cstring>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "util/CUtlVector.h"
#include "vesk/id_LessFunc.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

const int kConnectTimeoutSeconds = 3;
const int kReadTimeoutSeconds = 10;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// HttpRequestUtil

HttpRequestUtil* HttpRequestUtil::Instance() {
    static HttpRequestUtil instance;
    return &instance;
}

HttpRequestUtil::HttpRequestUtil() : m_requests(Vesk::id_LessFunc) {}

HttpRequestUtil::~HttpRequestUtil() {
    // Attempts still in flight keep their records; those must not reach a utility that is gone.
    for (unsigned short at = m_requests.FirstInorder(); m_requests.IsValidIndex(at);
         at = m_requests.NextInorder(at)) {
        m_requests.Element(at)->m_owner = nullptr;
    }
}

NiPointer<HttpRequestUtil::RequestNode> HttpRequestUtil::NewNode(ICallback* callback) {
    ++m_lastId;
    return new RequestNode(m_lastId, callback, this);
}

void HttpRequestUtil::AddNode(RequestNode* node) { m_requests.InsertOrReplace(node->m_id, node); }

void HttpRequestUtil::Req(const std::string& url, ICallback* callback) {
    NiPointer<RequestNode> node = NewNode(callback);
    node->Req(url);
    AddNode(node);
}

void HttpRequestUtil::ReqWithHeaders(const std::string& url, const std::vector<std::string>& headers,
                                     ICallback* callback) {
    NiPointer<RequestNode> node = NewNode(callback);
    node->ReqWithHeaders(url, headers);
    AddNode(node);
}

void HttpRequestUtil::ReqPost(const std::string& url, const std::string& body, ICallback* callback) {
    NiPointer<RequestNode> node = NewNode(callback);
    node->ReqPost(url, body);
    AddNode(node);
}

void HttpRequestUtil::ReqPostWithHeaders(const std::string& url, const std::string& body,
                                         const std::vector<std::string>& headers, ICallback* callback) {
    NiPointer<RequestNode> node = NewNode(callback);
    node->ReqPostWithHeaders(url, body, headers);
    AddNode(node);
}

void HttpRequestUtil::RemoveCallback(ICallback* callback) {
    if (!callback) {
        return;  // requests made without a callback have no owner to withdraw them
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    CUtlVector<int> detached;
    for (unsigned short at = m_requests.FirstInorder(); m_requests.IsValidIndex(at);
         at = m_requests.NextInorder(at)) {
        RequestNode* node = m_requests.Element(at);
        if (node->m_callback == callback) {
            node->Exit();
            detached.AddToTail(m_requests.Key(at));
        }
    }
    for (int id : detached) {
        m_requests.Remove(id);
    }
}

void HttpRequestUtil::RemoveCallback(int id) { m_requests.Remove(id); }

int HttpRequestUtil::GetPendingCount() const { return m_requests.Count(); }

// ---------------------------------------------------------------------------------------------------------
// RequestNode

HttpRequestUtil::RequestNode::RequestNode(int id, ICallback* callback, HttpRequestUtil* owner)
    : m_id(id), m_callback(callback), m_owner(owner) {}

HttpRequestUtil::RequestNode::~RequestNode() {}

void HttpRequestUtil::RequestNode::Req(const std::string& url) {
    m_url = url;
    m_kind = KIND_GET;
    SendAttempt();
}

void HttpRequestUtil::RequestNode::ReqWithHeaders(const std::string& url, const std::vector<std::string>& headers) {
    m_url = url;
    m_headers = headers;
    m_kind = KIND_GET_WITH_HEADERS;
    SendAttempt();
}

void HttpRequestUtil::RequestNode::ReqPost(const std::string& url, const std::string& body) {
    m_url = url;
    m_body = body;
    m_kind = KIND_POST;
    SendAttempt();
}

void HttpRequestUtil::RequestNode::ReqPostWithHeaders(const std::string& url, const std::string& body,
                                                      const std::vector<std::string>& headers) {
    m_url = url;
    m_body = body;
    m_headers = headers;
    m_kind = KIND_POST_WITH_HEADERS;
    SendAttempt();
}

void HttpRequestUtil::RequestNode::SendAttempt() { m_request = MyHttpRequest::Send(this); }

void HttpRequestUtil::RequestNode::DiscardAttempt() {
    if (m_request) {
        MyHttpRequest* request = m_request;
        m_request = nullptr;
        request->Discard();
    }
}

void HttpRequestUtil::RequestNode::OnGotData(const std::vector<char>* bytes) {
    // The callback may detach this record, which drops the last reference but ours.
    NiPointer<RequestNode> self(this);
    if (m_callback) {
        m_callback->OnGotData(bytes);
    }
    if (m_owner) {
        m_owner->RemoveCallback(m_id);
    }
}

void HttpRequestUtil::RequestNode::OnError() {
    NiPointer<RequestNode> self(this);
    ++m_tries;
    if (m_tries < m_maxTries) {
        DiscardAttempt();
        SendAttempt();
        return;
    }
    if (m_callback) {
        m_callback->OnHttpRequestError(1);
    }
    if (m_owner) {
        m_owner->RemoveCallback(m_id);
    }
}

void HttpRequestUtil::RequestNode::Exit() {
    Log("=== HttpRequestUtil::RequestNode::Exit %p\n", static_cast<void*>(this));
    m_callback = nullptr;
    m_owner = nullptr;
    DiscardAttempt();
}

// ---------------------------------------------------------------------------------------------------------
// MyHttpRequest

MyHttpRequest::MyHttpRequest(HttpRequestUtil::RequestNode* node) : m_node(node) {}

MyHttpRequest::~MyHttpRequest() {
    if (m_node && m_node->m_request == this) {
        m_node->m_request = nullptr;
    }
}

void MyHttpRequest::DeleteThis() { delete this; }

void MyHttpRequest::Discard() { m_node = nullptr; }

MyHttpRequest* MyHttpRequest::Send(HttpRequestUtil::RequestNode* node) {
    // The engine's client and the posted dispatch hold the attempt; the last of them to let go deletes it.
    std::shared_ptr<MyHttpRequest> attempt(new MyHttpRequest(node), [](MyHttpRequest* r) { r->DeleteThis(); });

    // Settings of the one shared client, so they are set again before every attempt.
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeoutSeconds);
    client->setTimeoutForRead(kReadTimeoutSeconds);

    HttpRequest* request = new HttpRequest();
    bool post = node->m_kind == HttpRequestUtil::RequestNode::KIND_POST ||
                node->m_kind == HttpRequestUtil::RequestNode::KIND_POST_WITH_HEADERS;
    request->setRequestType(post ? HttpRequest::Type::POST : HttpRequest::Type::GET);
    request->setUrl(node->m_url);
    if (node->m_kind == HttpRequestUtil::RequestNode::KIND_GET_WITH_HEADERS ||
        node->m_kind == HttpRequestUtil::RequestNode::KIND_POST_WITH_HEADERS) {
        request->setHeaders(node->m_headers);
    }
    if (post) {
        // The body is sent as text, so it ends at its first zero byte.
        const char* body = node->m_body.c_str();
        request->setRequestData(body, std::strlen(body));
    }
    request->setResponseCallback(
        [attempt](HttpClient* c, HttpResponse* response) { attempt->onHttpRequestCompleted(c, response); });
    client->send(request);
    request->release();
    return attempt.get();
}

void MyHttpRequest::Post(void (MyHttpRequest::*dispatch)()) {
    std::shared_ptr<MyHttpRequest> self = shared_from_this();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [self, dispatch] { ((*self).*dispatch)(); });
}

void MyHttpRequest::onHttpRequestCompleted(HttpClient* client, HttpResponse* response) {
    (void)client;
    if (!m_node) {
        return;  // discarded: the reply is dropped, and the attempt with it
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!response) {
        Post(&MyHttpRequest::dispatchError);
        return;
    }
    const std::string& tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
    if (!tag.empty()) {
        Log("%s completed\n", tag.c_str());
    }
    if (!response->isSucceed()) {
        Log("response failed error buffer: %s\n", response->getErrorBuffer());
        Post(&MyHttpRequest::dispatchError);
        return;
    }
    // Status and size only: reply bodies can carry tokens and personal data.
    const std::vector<char>* data = response->getResponseData();
    Log("HTTP Status Code: %ld, tag = %s, %zu bytes\n", response->getResponseCode(), tag.c_str(), data->size());
    if (response->getResponseCode() == 200) {
        m_reply = *data;
        Post(&MyHttpRequest::dispatchBufferCallbacks);
    } else {
        Post(&MyHttpRequest::dispatchError);
    }
}

void MyHttpRequest::dispatchBufferCallbacks() {
    std::lock_guard<std::mutex> lock(m_mutex);
    NiPointer<HttpRequestUtil::RequestNode> node = m_node;
    Log("=== onHttpRequestCompleted %p\n", static_cast<void*>(static_cast<HttpRequestUtil::RequestNode*>(node)));
    if (node) {
        node->OnGotData(&m_reply);
    }
}

void MyHttpRequest::dispatchError() {
    NiPointer<HttpRequestUtil::RequestNode> node = m_node;
    if (node) {
        node->OnError();
    }
}
