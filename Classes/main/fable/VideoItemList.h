#pragma once

#include <map>
#include <string>

#include "engine/2d/Node.h"
#include "engine/ui/widgets/TableView.h"
#include "fable/DownloadManager.h"
#include "fable/VideoData.h"
#include "util/CUtlVector.h"

namespace engine {
namespace ui {
class CheckBox;
}
}  // namespace engine

// One video in the grid: cover, name, counts, the select, like and collect boxes and the play button. It
// follows its record and reports the user's input to its list.
class VideoItem : public engine::Node, public VideoData::IDelegate {
public:
    enum { TAG_SELECT = 1, TAG_LIKE = 2, TAG_COLLECT = 3, TAG_PLAY = 4 };
    static constexpr int kCoverTag = 10;

    class IDelegate {
    public:
        virtual void OnVideoItemButtonClick(int id, int tag) = 0;
        virtual void OnVideoItemButtonCheck(int id, int tag, bool on) = 0;

    protected:
        ~IDelegate() = default;
    };

    ENGINE_CREATE_FUNC(VideoItem)
    ~VideoItem() override;
    bool init() override;

    void SetVideo(const NiPointer<VideoData>& record, IDelegate* list);
    int GetId() const { return m_id; }
    // Stops following its record.
    void StopListening();

    void OnDataUpdated(NiPointer<VideoData> data) override;
    void UpdateWithVideoData(const NiPointer<VideoData>& record);
    void UpdateLike(const NiPointer<VideoData>& record);
    void UpdateCollect(const NiPointer<VideoData>& record);

    void ShowSelectButton(bool show);
    void UpdateSelectState(bool selected);
    bool IsSelected() const;
    void EnableLikeButton(bool usable);
    void EnableCollectButton(bool usable);
    void DisableLikeButton() { EnableLikeButton(false); }

protected:
    VideoItem() = default;

private:
    void InitUI();

    engine::Node* m_root = nullptr;
    int m_id = 0;
    NiPointer<VideoData> m_record;  // the record it listens to
    IDelegate* m_list = nullptr;
    bool m_likeUsable = true;  // the list's setting
    engine::ui::CheckBox* m_select = nullptr;
    engine::ui::CheckBox* m_like = nullptr;
    engine::ui::CheckBox* m_collect = nullptr;
};

// The scrolling grid of videos, two cells a row, shared by the main list, the favourites and the search
// results. Cells are made once per id and kept for the life of the list.
class VideoItemList : public engine::Node,
                      public engine::ui::TableViewDataSource,
                      public engine::ui::TableViewDelegate,
                      public VideoItem::IDelegate {
public:
    class IDelegate {
    public:
        virtual void OnLike(int id, bool liked) = 0;
        virtual void OnCollect(int id, bool collected) = 0;
        virtual void OnSelectedAll(bool all) = 0;
        virtual void OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kTableTag = 1;

    static VideoItemList* create(const engine::Size& size, IDelegate* owner);
    ~VideoItemList() override;
    void onExit() override;

    void OnDataUpdated(const CUtlVector<NiPointer<VideoData>>& list);
    void ShowSelectButton(bool show);
    void SelectAll(bool select);
    void GetSelectDataList(CUtlVector<NiPointer<VideoData>>& out) const;
    void EnableLikeButtton(bool usable);
    void EnableCollectButton(bool usable);
    VideoItem* GetItemById(int id) const;
    bool IsSelectMode() const { return m_selectMode; }
    int GetShownCount() const { return m_shown.GetCount(); }
    const VideoDataManager& GetShownData() const { return m_shown; }
    void SetOwner(IDelegate* owner) { m_owner = owner; }

    // The row size and the two cells' x by the device kind.
    static engine::Size RowSize(int deviceKind);
    static float CellX(int deviceKind, int column);

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) override {}

    void OnVideoItemButtonClick(int id, int tag) override;
    void OnVideoItemButtonCheck(int id, int tag, bool on) override;

protected:
    VideoItemList() = default;

private:
    bool initWithSize(const engine::Size& size);
    VideoItem* CellFor(const NiPointer<VideoData>& record);

    IDelegate* m_owner = nullptr;
    std::map<int, VideoItem*> m_items;  // id -> cell, retained
    bool m_selectMode = false;
    bool m_likeUsable = true;
    bool m_collectUsable = true;
    VideoDataManager m_shown;
    CUtlVector<int> m_selected;
    engine::ui::TableView* m_table = nullptr;
};

// A picture of a cover through the cover queue: shown at once when its file is cached, else when its
// download ends.
class VideoImage : public engine::Node, public DownloadManager::ICallback {
public:
    ENGINE_CREATE_FUNC(VideoImage)
    ~VideoImage() override;

    void LoadImage(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    void OnUpdateStatus(const std::string& key, double total, double loaded, int status) override;

protected:
    VideoImage() = default;

private:
    void Show(const std::string& file);

    std::string m_path;
};
