#pragma once

#include <string>

#include "engine/ui/widgets/TableView.h"
#include "fable/DownloadManager.h"
#include "fable/FableWindow.h"
#include "fable/VideoData.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

// The modal window of the video queue: one row per task with its cover, title, progress and the control of
// its status; an edit mode deletes rows from the queue, files included; play opens the player with every
// loaded row.
class FableDownloadUI : public SwallowTouchLayerColor,
                        public engine::ui::TableViewDataSource,
                        public engine::ui::TableViewDelegate,
                        public DownloadManager::ICallback,
                        public FableWindow {
public:
    class IDelegate {
    public:
        virtual void OnDownloadingLayerExit() = 0;
        virtual void ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) = 0;

    protected:
        ~IDelegate() = default;
    };

    struct data_t {
        int id = 0;
        std::string title;
        std::string key;
        std::string cover;
        double total = 0;
        double loaded = 0;
        bool selected = false;
        DownloadManager::DOWNLOAD_STATUS status = DownloadManager::STATUS_WAITING;
    };

    static constexpr const char* kLayoutFolder = "classroom/fable";
    static constexpr int kTableTag = 100;
    static constexpr int kRowTag = 1;

    static FableDownloadUI* create(IDelegate* delegate);
    ~FableDownloadUI() override;
    void onEnter() override;
    void onExit() override;

    // The rows from the video queue's tasks, in task order.
    void InitData();
    // Id, title, key and cover of the video with that path in the published list; 0 when there is none.
    int GetData(data_t& row, const std::string& key) const;
    void OnClickBack();
    void CloseWindow() override { OnClickBack(); }
    int UpdateSelectNum();
    void UpdateNone();
    void UpdateData();
    const CUtlVector<data_t>& GetRows() const { return m_rows; }
    bool IsEditMode() const { return m_editMode; }
    // "1.5M/3.0M" and the percent with one decimal.
    static std::string ProgressText(double loaded, double total);
    static float Percent(double loaded, double total);

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void OnUpdateStatus(const std::string& key, double total, double loaded, int status) override;

    void OnConfirmDelete(engine::Ref* sender);
    void OnCancelDelete(engine::Ref* sender);

protected:
    FableDownloadUI() = default;
    bool init() override;

private:
    engine::ui::TableViewCell* CreateCell();
    void SetCell(engine::ui::TableViewCell* cell, int index);
    void UpdateCellIcon(engine::Node* row, const data_t& data);
    void UpdateCellTitle(engine::Node* row, const data_t& data);
    void UpdateCellProgress(engine::Node* row, const data_t& data);
    void UpdateCellStatus(engine::Node* row, const data_t& data);
    int RowOf(int id) const;
    void OnRowButton(const char* name, int id);
    void EnterEdit();
    void LeaveEdit();
    void SelectAll();
    engine::ui::TableView* Table() const;

    engine::Node* m_root = nullptr;  // retained
    IDelegate* m_delegate = nullptr;
    CUtlVector<data_t> m_rows;
    bool m_editMode = false;
};
