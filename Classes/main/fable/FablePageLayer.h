#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "fable/FableUploadData.h"
#include "fable/VideoData.h"
#include "fable/VideoItemList.h"
#include "util/CUtlVector.h"

namespace engine {
namespace ui {
class Button;
class CheckBox;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

// The main list of the video library: the videos of the library's type with a filter (all, not watched,
// watched), a sort (service order, by watch count, by like count), likes and favourites, a batch download
// (asking first on mobile data) and the buttons to the other windows.
class FablePageLayer : public engine::Layer, public FableUploadData::ICallback, public VideoItemList::IDelegate {
public:
    class IDelegate {
    public:
        virtual void ChangeToCollectionScene() = 0;
        virtual void ChangeToSearchScene() = 0;
        virtual void ChangeToDownloadingScene() = 0;
        virtual void ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) = 0;
        virtual void Exit() = 0;
        virtual int GetMajorType() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLayoutFolder = "classroom/fable";
    static constexpr const char* kLayoutFile = "fable.csb";
    static constexpr const char* kMobileDataWarning = "您当前正在使用4G流量下载视频是否继续？";

    static FablePageLayer* create(IDelegate* delegate);
    ~FablePageLayer() override;
    void onEnter() override;
    void onExit() override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void UpdateVideoItemList(bool resetSelection);
    // The shown videos: the library's list filtered, then sorted (a stable sort: equal counts keep the
    // service's order).
    void GetFiltedDataList(CUtlVector<NiPointer<VideoData>>& out) const;
    int GetFilter() const { return m_filter; }
    int GetSort() const { return m_sort; }
    VideoItemList* GetItemList() const { return m_list; }

    // VideoItemList::IDelegate
    void OnLike(int id, bool liked) override;
    void OnCollect(int id, bool collected) override;
    void OnSelectedAll(bool all) override;
    void OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) override;
    // FableUploadData::ICallback
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override;
    // A like or favourite the service did not take: the record's mark goes back and a tip says so.
    static void TakeBackFailedMark(const std::string& data, FableUploadData::TYPE type);

    // Answers of the mobile-data warning.
    void OnConfirmDownload(engine::Ref* sender);
    void OnCancelDownload(engine::Ref* sender);

protected:
    FablePageLayer() = default;

private:
    void loadUI();
    void OnFilter(engine::ui::CheckBox* box, bool on);
    void OnSortButton(bool on);
    void OnSortMenu(engine::ui::CheckBox* box, bool on);
    void StartSelection();
    void CancelSelection();
    void OnClickDownload();
    void DownloadSelected();
    void LeaveFor(void (IDelegate::*open)());
    void HideSortMenu();

    engine::ui::CheckBox* m_sortButtons[3] = {nullptr, nullptr, nullptr};
    engine::ui::CheckBox* m_filterBoxes[3] = {nullptr, nullptr, nullptr};
    engine::ui::CheckBox* m_sortBoxes[3] = {nullptr, nullptr, nullptr};
    engine::ui::CheckBox* m_selectAll = nullptr;
    engine::Node* m_sortMenu = nullptr;
    engine::Node* m_bottomBar = nullptr;
    engine::Node* m_filterMarker = nullptr;
    engine::Node* m_download = nullptr;
    engine::Node* m_cancelSelect = nullptr;
    engine::Node* m_startSelect = nullptr;
    engine::ui::Text* m_count = nullptr;
    engine::Node* m_root = nullptr;  // the layout, retained
    VideoItemList* m_list = nullptr;
    IDelegate* m_delegate = nullptr;
    int m_filter = 0;
    int m_sort = 0;
};
