/*
 * Sends the user's requests to the video service, each signed with a token that has to be fetched
 * first. Load queues a request and either sends it at once or asks for the token; ParseToken
 * stores the token and then runs through the queue. A LoadRequest sends itself at most once, with
 * what BuildRequest puts together, and passes its reply to the screen that asked. A failed signed
 * request clears the token, which leads the client back to fetching one.
 */
#include "fable/FableUploadData.h"

#include <algorithm>
#include <cctype>

#include "base/Spew.h"
#include "crypto/md5.h"
#include "engine/base/Clock.h"
#include "fable/VideoReply.h"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

namespace {

// The path is appended to the service root. For kinds that are not posted it ends in "?type=",
// ready for the number that BuildRequest adds.
struct Kind {
    const char* path;
    bool post;
};

// Indexed by TYPE. "WacthLog" and "Seach" are the service's own spellings.
const Kind kKinds[] = {
    {"Collection/AddLog", true}, {"Collection/Get?type=", false}, {"Collection/DelLog", true},
    {"Collection/DelLogs", true}, {"Praise/AddLog", true},        {"Praise/Get?type=", false},
    {"WacthLog/Post", true},      {"WacthLog/Get?type=", false},  {"Seach/Post", true},
    {"Seach/Get?type=", false},
};

// A token member goes into header lines: a control byte in it could add lines of its own.
bool IsHeaderSafe(const std::string& text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xE5 would be negative there and
    // pass for a control byte.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const unsigned char b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7f;
    });
}

// The document must be an object, which ParseToken tests before. The explicit length keeps a zero
// byte inside the text, so the check sees it. After a false result, out may already be
// overwritten.
bool ReadTokenMember(const rapidjson::Value& doc, const char* name, std::string& out) {
    const auto member = doc.FindMember(name);
    if (member == doc.MemberEnd() || !member->value.IsString()) {
        return false;
    }
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return IsHeaderSafe(out);
}

}  // namespace

// ---- LoadRequest ----

FableUploadData::LoadRequest::LoadRequest(const std::string& data, int videoType, TYPE type,
                                          FableUploadData::ICallback* callback, FableUploadData* owner)
    : m_data(data), m_videoType(videoType), m_type(type), m_callback(callback), m_owner(owner) {}

FableUploadData::LoadRequest::~LoadRequest() { HttpRequestUtil::Instance()->RemoveCallback(this); }

void FableUploadData::LoadRequest::ReqData(const std::string& signToken, const std::string& staffId,
                                           const std::string& gradeId) {
    // ParseToken offers the token to the whole queue, including requests sent earlier; this keeps
    // those from going out twice.
    if (m_sent) {
        return;
    }
    // Whole seconds written in the form of milliseconds: 1700000000 becomes "1700000000000".
    const std::string timestamp = std::to_string(engine::Clock::get().wallSeconds()) + "000";
    const std::string nonce = Vesk::MakeNumberString(Vesk::RandomLong(1, 1000000));
    SignedRequest request;
    if (!BuildRequest(AppSettings::Get(AppSettings::kVideoServiceRoot), m_type, m_data, m_videoType, signToken,
                      staffId, gradeId, timestamp, nonce, request)) {
        Warning("FableUploadData: request kind %d does not exist; nothing sent\n", static_cast<int>(m_type));
        return;
    }
    // Set before sending, because a send that fails at once calls back from inside. It is not
    // reset on failure, so the same request is not repeated.
    m_sent = true;
    Msg("FableUploadData: request kind %d, timestamp %s, body of %zu bytes\n", static_cast<int>(m_type),
        timestamp.c_str(), request.body.size());
    // A posted body holds at least "=", even with empty data, so an empty body reliably means a
    // GET.
    if (!request.body.empty()) {
        HttpRequestUtil::Instance()->ReqPostWithHeaders(request.url, request.body, request.headers, this);
    } else {
        HttpRequestUtil::Instance()->ReqWithHeaders(request.url, request.headers, this);
    }
}

void FableUploadData::LoadRequest::OnGotData(const std::vector<char>* bytes) {
    NiPointer<LoadRequest> self(this);  // the requester may remove itself from inside its call
    Msg("FableUploadData: reply to kind %d, %zu bytes\n", static_cast<int>(m_type), bytes ? bytes->size() : 0);
    if (m_callback) {
        m_callback->OnGotData(bytes, m_data, m_type);
    }
}

void FableUploadData::LoadRequest::OnHttpRequestError(int code) {
    NiPointer<LoadRequest> self(this);
    Warning("FableUploadData: request kind %d failed (%d)\n", static_cast<int>(m_type), code);
    // The token is dropped before the requester hears of the failure, so a Load made from its
    // callback already asks for a new one.
    m_owner->OnSignedRequestFailed();
    if (m_callback) {
        m_callback->OnGotData(nullptr, m_data, m_type);
    }
}

// ---- FableUploadData ----

FableUploadData* FableUploadData::GetInstance() {
    static FableUploadData* instance = new FableUploadData();  // kept until the process ends
    return instance;
}

// The request is queued in either case: the queue's reference keeps it alive until the reply
// comes, and without a token it waits there for ParseToken.
void FableUploadData::Load(ICallback* callback, const std::string& data, TYPE type, int videoType) {
    NiPointer<LoadRequest> request(new LoadRequest(data, videoType, type, callback, this));
    m_requests.AddToTail(request);
    if (!m_signToken.empty() || m_sentWithToken) {
        request->ReqData(m_signToken, m_staffId, m_gradeId);
        m_sentWithToken = true;
    } else {
        ReqToken();
    }
}

// Runs from the end, so that a removal does not shift entries still to be looked at. When the
// queue held the last reference, the request's destructor also cancels its reply.
void FableUploadData::RemoveCallback(ICallback* callback) {
    for (int i = m_requests.Count() - 1; i >= 0; --i) {
        if (m_requests[i]->m_callback == callback) {
            m_requests.Remove(i);
        }
    }
}

// Keeps the token. The flag has to be cleared here, because the cancelled token reply will no
// longer do it and ReqToken would otherwise refuse to ask again.
void FableUploadData::Destory() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    m_tokenRequested = false;
    m_requests.RemoveAll();
}

void FableUploadData::Reset() {
    Destory();
    m_signToken.clear();
    m_staffId.clear();
    m_gradeId.clear();
    m_sentWithToken = false;
}

void FableUploadData::ReqToken() {
    if (m_tokenRequested) {
        return;  // the reply on its way serves every request queued meanwhile
    }
    std::string userId;
    std::string gradeId;
    if (Actor* player = Game::Instance()->GetPlayer()) {
        userId = player->GetUserIdText();
        gradeId = player->GetGradeId();
    } else {
        Warning("FableUploadData: no current player; the token is asked for without a user\n");
    }
    // Set before the call: if the request fails at once, OnHttpRequestError clears the flag, and
    // setting it afterwards would block later token requests.
    m_tokenRequested = true;
    // Both values are percent-encoded, so an "&" or "=" in them cannot add a parameter to the
    // query.
    HttpRequestUtil::Instance()->Req(AppSettings::Get(AppSettings::kVideoServiceRoot) +
                                         "Service/GetToken?staffId=" + Vesk::UrlEncodeComponent(userId) +
                                         "&gradid=" + Vesk::UrlEncodeComponent(gradeId),
                                     this);
}

// The three members are read into locals and taken over together, so an unusable reply changes
// nothing. The queued requests then stay and go out after a later good reply.
void FableUploadData::ParseToken(const std::vector<char>* bytes) {
    if (!bytes) {
        return;
    }
    rapidjson::Document doc;
    std::string signToken;
    std::string staffId;
    std::string gradeId;
    // The reply is a bearer secret: only its size is logged.
    if (!fable::ReadReply(bytes, doc) || !doc.IsObject() || !ReadTokenMember(doc, "SignToken", signToken) ||
        !ReadTokenMember(doc, "StaffId", staffId) || !ReadTokenMember(doc, "Gradid", gradeId)) {
        Warning("FableUploadData: token reply of %zu bytes not usable; nothing sent\n", bytes->size());
        return;
    }
    Msg("FableUploadData: token ok (%zu bytes)\n", bytes->size());
    m_signToken = signToken;
    m_staffId = staffId;
    m_gradeId = gradeId;
    // Over a copy: a requester may leave from inside a send that fails at once.
    const CUtlVector<NiPointer<LoadRequest>> requests(m_requests);
    for (int i = 0; i < requests.Count(); ++i) {
        requests[i]->ReqData(m_signToken, m_staffId, m_gradeId);
    }
}

void FableUploadData::OnGotData(const std::vector<char>* bytes) {
    m_tokenRequested = false;
    ParseToken(bytes);
}

// The queue is left as it is; the next Load without a token asks again.
void FableUploadData::OnHttpRequestError(int code) {
    m_tokenRequested = false;
    Warning("FableUploadData: token request failed (%d)\n", code);
}

// The flag goes together with the token, because Load takes either one as leave to send.
void FableUploadData::OnSignedRequestFailed() {
    m_signToken.clear();
    m_staffId.clear();
    m_gradeId.clear();
    m_sentWithToken = false;
}

std::string FableUploadData::Sign(const std::string& text) {
    std::string sorted = text;
    // Bytes from 0x80 up count as negative and come before ASCII: 0xE5 is -27 and sorts ahead of
    // "A" (65). The casts give the same order on platforms where char is unsigned.
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); });
    std::string digest = MD5Hex(sorted);
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return digest;
}

// Works from its arguments alone, so time and nonce come from the caller and equal input gives an
// equal request.
bool FableUploadData::BuildRequest(const std::string& root, TYPE type, const std::string& data, int videoType,
                                   const std::string& signToken, const std::string& staffId,
                                   const std::string& gradeId, const std::string& timestamp,
                                   const std::string& nonce, SignedRequest& out) {
    const int index = static_cast<int>(type);
    // Checked before the table is indexed. A kind added after TYPE_HOT_LIST needs this bound and
    // kKinds extended together.
    if (index < 0 || index > TYPE_HOT_LIST) {
        return false;
    }
    const Kind& kind = kKinds[index];
    std::string text = timestamp + nonce + staffId + signToken;
    out.url = root + kind.path;
    out.body.clear();
    // Data "42" is posted as "=42" and signed in that form. For a GET with video type 3 the
    // address ends in "type=3", but the signed text gets "type3", without the equals sign. A GET
    // ignores the data, and a POST ignores the video type.
    if (kind.post) {
        out.body = "=" + data;
        text += out.body;
    } else {
        const std::string vt = Vesk::MakeNumberString(videoType);
        out.url += vt;
        text += "type" + vt;
    }
    // Timestamp, nonce and staff id are the same strings that were signed, so the service can
    // repeat the calculation. The token is not among the headers; it enters only the signature.
    out.headers = {"staffid:" + staffId, "gradid:" + gradeId, "timestamp:" + timestamp, "nonce:" + nonce,
                   "signature:" + Sign(text)};
    return true;
}
