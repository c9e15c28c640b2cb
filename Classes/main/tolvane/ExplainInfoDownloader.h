#pragma once

#include <string>
#include <vector>

#include "util/HttpRequestUtil.h"

namespace tolvane {

// Fetches a week's explanations: entry 0 is the week's, entries 1 to 7 the days'.
class ExplainInfoDownloader final : public HttpRequestUtil::ICallback {
public:
    struct info_t {
        int Type = 0;
        int Orders = 0;
        std::string Title;
        std::string Explain;
    };

    class IDelegate {
    public:
        virtual void OnInfoListDone(const std::vector<info_t>& explanations) = 0;
        virtual void OnError() = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit ExplainInfoDownloader(IDelegate* delegate) : m_delegate(delegate) {}
    ~ExplainInfoDownloader();
    ExplainInfoDownloader(const ExplainInfoDownloader&) = delete;
    ExplainInfoDownloader& operator=(const ExplainInfoDownloader&) = delete;

    void ReqData(int weekId);

    // A reply whose code is not 1 is a failure like a failed request.
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    static bool ParseExplanations(const std::string& body, std::vector<info_t>& explanations);

private:
    IDelegate* m_delegate;
};

}  // namespace tolvane
