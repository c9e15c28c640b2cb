#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tolvane/HistoryInfoDownloader.h"
#include "tolvane/SlidingPopup.h"

namespace tolvane {

// The weekly page's history popup: the grade's weeks, three to a row, the last week first. A chosen week
// is opened once the popup has slid out.
class HistoryPageLayer : public SlidingPopup, public HistoryInfoDownloader::IDelegate {
public:
    static constexpr const char* kName = "history_popup";

    class IDelegate {
    public:
        virtual void UpdatePage(int weekId, int weekNumber) = 0;
        virtual int GetGrade() = 0;

    protected:
        ~IDelegate() = default;
    };

    // Autoreleased; null when it cannot be built.
    static HistoryPageLayer* CreateLayer(IDelegate* delegate, int weekId);

    void onEnter() override;
    std::string getDescription() const override { return "HistoryPageLayer"; }

    void OnInfoListDone(const std::vector<HistoryInfoDownloader::info_t>& weeks) override;
    void OnError() override;
    void OnClickItem(engine::Ref* sender);

    // The owner goes first: the popup then opens nothing.
    void ForgetDelegate() { m_delegate = nullptr; }
    int GetChosenId() const { return m_chosenId; }

protected:
    HistoryPageLayer(IDelegate* delegate, int weekId)
        : m_delegate(delegate), m_downloader(new HistoryInfoDownloader(this)), m_weekId(weekId) {}
    ~HistoryPageLayer() override = default;
    bool init() override;
    void Exit() override;

private:
    engine::Node* CreateItem(const HistoryInfoDownloader::info_t& week, int isoYear, int isoWeek);

    IDelegate* m_delegate;
    std::unique_ptr<HistoryInfoDownloader> m_downloader;
    int m_weekId;
    int m_chosenId = -1;
    bool m_asked = false;
};

}  // namespace tolvane
