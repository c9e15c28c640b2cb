#pragma once

#include <string>
#include <vector>

#include "util/HttpRequestUtil.h"

namespace tolvane {

// Fetches the published weeks of a grade for the history page and the history popup.
class HistoryInfoDownloader final : public HttpRequestUtil::ICallback {
public:
    struct info_t {
        int Id = 0;
        int Years = 0;
        int Weeks = 0;
        int Gradeid = 0;
        std::string STime;
        std::string ETime;
        std::string Title;
        std::string Pics;
        std::string Explain;
        std::string CreateTime;
    };

    class IDelegate {
    public:
        virtual void OnInfoListDone(const std::vector<info_t>& weeks) = 0;
        virtual void OnError() = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit HistoryInfoDownloader(IDelegate* delegate) : m_delegate(delegate) {}
    // A pending request dies with the downloader: a late reply finds nobody.
    ~HistoryInfoDownloader();
    HistoryInfoDownloader(const HistoryInfoDownloader&) = delete;
    HistoryInfoDownloader& operator=(const HistoryInfoDownloader&) = delete;

    // The first 50 weeks of the grade.
    void ReqData(int gradeId);
    // The week with that id from the last good reply, or null.
    const info_t* GetInfo(int id) const;
    const std::vector<info_t>& GetWeeks() const { return m_weeks; }

    // A reply whose code is not 1 is a failure like a failed request: the delegate hears OnError.
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    // The weeks of a reply body; false when the envelope is not a good reply.
    static bool ParseWeeks(const std::string& body, std::vector<info_t>& weeks);
    // "MM.DD-MM.DD" from the first and last day; empty when either is shorter than a date.
    static std::string DateText(const std::string& first, const std::string& last);
    // The week is this ISO week of this ISO year.
    static bool IsCurrent(const info_t& week, int isoYear, int isoWeek);

private:
    IDelegate* m_delegate;
    std::vector<info_t> m_weeks;
};

}  // namespace tolvane
