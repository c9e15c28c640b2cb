#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tolvane/ExplainInfoDownloader.h"
#include "tolvane/SlidingPopup.h"

namespace tolvane {

// The week's explanation popup: the week's title and explanation, then seven day tabs.
class ExplainLayer : public SlidingPopup, public ExplainInfoDownloader::IDelegate {
public:
    static constexpr const char* kName = "explain_popup";

    // Autoreleased; null when it cannot be built.
    static ExplainLayer* CreateLayer(int weekId);

    void onEnter() override;
    std::string getDescription() const override { return "ExplainLayer"; }

    void OnInfoListDone(const std::vector<ExplainInfoDownloader::info_t>& explanations) override;
    void OnError() override;
    void OnClick(engine::Ref* sender);

protected:
    explicit ExplainLayer(int weekId) : m_downloader(new ExplainInfoDownloader(this)), m_weekId(weekId) {}
    ~ExplainLayer() override = default;
    bool init() override;
    void Exit() override;

private:
    void SelectTab(engine::Node* tabs, int idx);

    std::unique_ptr<ExplainInfoDownloader> m_downloader;
    std::vector<ExplainInfoDownloader::info_t> m_explanations;
    int m_weekId;
    bool m_asked = false;
};

}  // namespace tolvane
