/*
 * Asks the server for one week's explanations and hands the parsed list, or an error, to the
 * delegate. ReqData gives this object to the shared request utility as the callback, and the
 * answer comes back through OnGotData or OnHttpRequestError. A null delegate is allowed and simply
 * hears nothing.
 */
#include "tolvane/ExplainInfoDownloader.h"

#include "base/Spew.h"
#include "tolvane/ReplyFields.h"
#include "util/JniUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {

// The request utility was handed a raw pointer in ReqData, so it must drop it before this object
// is gone.
ExplainInfoDownloader::~ExplainInfoDownloader() { HttpRequestUtil::Instance()->RemoveCallback(this); }

void ExplainInfoDownloader::ReqData(int weekId) {
    const std::string url =
        TolvaneUrl + "/IOS/NewQRLMExplain?wid=" + Vesk::UrlEncodeComponent(Vesk::MakeNumberString(weekId));
    HttpRequestUtil::Instance()->Req(url, this);
}

bool ExplainInfoDownloader::ParseExplanations(const std::string& body, std::vector<info_t>& explanations) {
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(body, message, value) != 1) {
        return false;
    }
    // Cleared only once the envelope has proved good: on false the caller's vector keeps what it
    // held.
    explanations.clear();
    ReplyFields fields("NewQRLMExplain");
    for (const auto& child : value) {
        info_t info;
        info.Type = fields.Int(child.second, "Type");
        info.Orders = fields.Int(child.second, "Orders");
        info.Title = fields.Text(child.second, "Title");
        info.Explain = fields.Text(child.second, "Explain");
        explanations.push_back(std::move(info));
    }
    return true;
}

void ExplainInfoDownloader::OnGotData(const std::vector<char>* body) {
    std::vector<info_t> explanations;
    if (!ParseExplanations(std::string(body->begin(), body->end()), explanations)) {
        Warning("NewQRLMExplain: no good reply\n");
        if (m_delegate) {
            m_delegate->OnError();
        }
        return;
    }
    if (m_delegate) {
        m_delegate->OnInfoListDone(explanations);
    }
}

void ExplainInfoDownloader::OnHttpRequestError(int /*code*/) {
    if (m_delegate) {
        m_delegate->OnError();
    }
}

}  // namespace tolvane
