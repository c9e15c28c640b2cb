/*
 * Fetches up to 50 weeks of a grade, keeps the last good list and passes it to the delegate.
 * ReqData starts the request and OnGotData parses the reply through ParseWeeks. GetInfo then looks
 * weeks up in the kept list, which a failed request leaves as it was. The static helpers format
 * and compare a week's dates without touching that state.
 */
#include "tolvane/HistoryInfoDownloader.h"

#include "base/Spew.h"
#include "tolvane/ReplyFields.h"
#include "util/JniUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {

namespace {

constexpr std::size_t kDateLength = 10;

// Cuts month and day out of a date that starts with the year: "2024-03-05" gives "03-05", then
// "03.05". The text must have at least kDateLength characters, which DateText checks first.
std::string ShortDate(const std::string& date) {
    std::string text = date.substr(5, kDateLength - 5);
    for (char& c : text) {
        if (c == '-') {
            c = '.';
        }
    }
    return text;
}

}  // namespace

HistoryInfoDownloader::~HistoryInfoDownloader() { HttpRequestUtil::Instance()->RemoveCallback(this); }

void HistoryInfoDownloader::ReqData(int gradeId) {
    const std::string url = TolvaneUrl + "/IOS/NewQRLMList?gradeid=" +
                            Vesk::UrlEncodeComponent(Vesk::MakeNumberString(gradeId)) + "&p=1&ps=50";
    HttpRequestUtil::Instance()->Req(url, this);
}

// The pointer leads into m_weeks and is good only until the next good reply replaces the list.
const HistoryInfoDownloader::info_t* HistoryInfoDownloader::GetInfo(int id) const {
    for (const info_t& week : m_weeks) {
        if (week.Id == id) {
            return &week;
        }
    }
    return nullptr;
}

bool HistoryInfoDownloader::ParseWeeks(const std::string& body, std::vector<info_t>& weeks) {
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(body, message, value) != 1) {
        return false;
    }
    weeks.clear();
    ReplyFields fields("NewQRLMList");
    auto list = value.find("List");
    // A good envelope without "List" counts as success with no weeks, so the delegate gets an
    // empty list and not an error.
    if (list == value.not_found()) {
        Warning("NewQRLMList reply without a week list\n");
        return true;
    }
    for (const auto& child : list->second) {
        const boost::property_tree::ptree& item = child.second;
        info_t week;
        week.Id = fields.Int(item, "Id");
        week.Years = fields.Int(item, "Years");
        week.Weeks = fields.Int(item, "Weeks");
        week.Gradeid = fields.Int(item, "Gradeid");
        week.STime = fields.Text(item, "STime");
        week.ETime = fields.Text(item, "ETime");
        week.Title = fields.Text(item, "Title");
        week.Pics = fields.Text(item, "Pics");
        week.Explain = fields.Text(item, "Explain");
        week.CreateTime = fields.Text(item, "CreateTime");
        weeks.push_back(std::move(week));
    }
    return true;
}

void HistoryInfoDownloader::OnGotData(const std::vector<char>* body) {
    std::vector<info_t> weeks;
    if (!ParseWeeks(std::string(body->begin(), body->end()), weeks)) {
        Warning("NewQRLMList: no good reply\n");
        if (m_delegate) {
            m_delegate->OnError();
        }
        return;
    }
    // Stored before the delegate is called, so that it can already use GetInfo from inside
    // OnInfoListDone.
    m_weeks = std::move(weeks);
    if (m_delegate) {
        m_delegate->OnInfoListDone(m_weeks);
    }
}

void HistoryInfoDownloader::OnHttpRequestError(int /*code*/) {
    if (m_delegate) {
        m_delegate->OnError();
    }
}

std::string HistoryInfoDownloader::DateText(const std::string& first, const std::string& last) {
    if (first.size() < kDateLength || last.size() < kDateLength) {
        return std::string();
    }
    return ShortDate(first) + "-" + ShortDate(last);
}

// Both numbers must match, and the year must be the ISO one: 30 December 2024 lies in week 1 of
// ISO year 2025.
bool HistoryInfoDownloader::IsCurrent(const info_t& week, int isoYear, int isoWeek) {
    return week.Years == isoYear && week.Weeks == isoWeek;
}

}  // namespace tolvane
