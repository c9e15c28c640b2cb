/*
 * Declares the layer that joins three callers: the video list reports through
 * VideoItemList::IDelegate, the upload service through ICallback, and window handling through
 * FableWindow. What the layer cannot do itself, such as playing a video, goes on to its own
 * IDelegate.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "fable/FableUploadData.h"
#include "fable/FableWindow.h"
#include "fable/VideoData.h"
#include "fable/VideoItemList.h"
#include "util/CUtlVector.h"

namespace engine {
namespace ui {
class CheckBox;
class Text;
}  // namespace ui
}  // namespace engine

// The user's collected videos, with like and collect unusable; a delete mode removes several at once after a
// confirmation.
class CollectionLayer : public engine::Layer,
                        public VideoItemList::IDelegate,
                        public FableUploadData::ICallback,
                        public FableWindow {
public:
    // Not owned by the layer and may be null; it has to outlive the layer, which keeps the bare
    // pointer.
    class IDelegate {
    public:
        virtual void OnCollectionLayerExit() = 0;
        virtual void ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) = 0;
        virtual int GetMajorType() = 0;

    protected:
        // Protected and not virtual, so nobody can delete a delegate through this interface.
        ~IDelegate() = default;
    };

    static constexpr const char* kLayoutFolder = "classroom/fable";
    static constexpr const char* kLayoutFile = "collection.csb";
    static constexpr const char* kDeleteQuestion = "确定要删除吗？";

    static CollectionLayer* create(IDelegate* delegate);
    ~CollectionLayer() override;
    void onExit() override;

    void closeLayer();
    void Close();
    void CloseWindow() override { Close(); }
    // Null when the layout, its holder or the list is absent, so callers check each time.
    VideoItemList* GetVideoItemList() const;

    // Likes and single collects are ignored here; loadUI also disables their buttons in the list.
    void OnLike(int, bool) override {}
    void OnCollect(int, bool) override {}
    void OnSelectedAll(bool all) override;
    void OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) override;
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override;

    // Answers of the confirmation.
    void OnConfirmDelete(engine::Ref* sender);
    void OnCancelDelete(engine::Ref* sender);

protected:
    CollectionLayer() = default;
    bool init() override;

private:
    void loadUI();
    void ShowCollected();
    void EnterDeleteMode();
    void LeaveDeleteMode();
    void UpdateDeleteLabel();

    engine::Node* m_root = nullptr;  // retained
    // This and the other widget pointers are borrowed from the tree under m_root and may be null
    // when the layout lacks the widget.
    engine::Node* m_bottomBar = nullptr;
    engine::Node* m_cancelDelete = nullptr;
    engine::Node* m_deleteMode = nullptr;
    engine::ui::Text* m_deleteLabel = nullptr;
    engine::ui::CheckBox* m_selectAll = nullptr;
    engine::Node* m_none = nullptr;
    IDelegate* m_delegate = nullptr;
};
