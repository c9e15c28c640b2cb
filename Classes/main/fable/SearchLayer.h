#pragma once

#include <string>
#include <vector>

#include "engine/ui/widgets/EditBox.h"
#include "fable/FableUploadData.h"
#include "fable/FableWindow.h"
#include "fable/VideoData.h"
#include "fable/VideoItemList.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

// The modal search window of the library: the typed text is looked for in the names of the library's
// videos; the last searches of each video type are kept in the settings store; a hot list shows the
// service's hot videos, filled up with random ones. Playing a found video tells the service of the hit.
class SearchLayer : public SwallowTouchLayerColor,
                    public engine::ui::EditBoxDelegate,
                    public FableUploadData::ICallback,
                    public VideoItemList::IDelegate,
                    public FableWindow {
public:
    class IDelegate {
    public:
        virtual void OnSearchLayerExit() = 0;
        virtual void ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) = 0;
        virtual int GetMajorType() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLayoutFolder = "classroom/fable";
    static constexpr const char* kLayoutFile = "sousuo.csb";
    static constexpr const char* kHistoryItemFile = "historysearch.csb";
    static constexpr const char* kHotItemFile = "hotsearch.csb";
    static constexpr const char* kHistoryKeyPrefix = "fable_search_history_";
    static constexpr const char* kResultListName = "videoItemList";
    static constexpr int kShownHistory = 5;
    static constexpr int kHotCount = 10;
    static constexpr int kHotRows = 5;
    static constexpr float kSearchDelay = 0.1f;

    static SearchLayer* create(IDelegate* delegate);
    ~SearchLayer() override;
    void onEnter() override;
    void onExit() override;

    void OnClickClose();
    void Close() { OnClickClose(); }
    void CloseWindow() override { OnClickClose(); }

    void Search(std::string text);
    void UpdateHistory();
    void UpdateHot();
    void GetHotList(CUtlVector<int>& ids);
    void CreateResult(const CUtlVector<NiPointer<VideoData>>& list);
    void HideAll();
    void ReadHistory(std::vector<std::string>& history) const;
    void WriteHistory(const std::vector<std::string>& history) const;
    void DeleteHistory() const;
    static std::string HistoryKey(int videoType);

    const std::vector<std::string>& GetHistory() const { return m_history; }
    const CUtlVector<int>& GetHotIds() const { return m_hotIds; }
    bool IsEditing() const { return m_editing; }
    engine::ui::EditBox* GetEditBox() const { return m_editBox; }
    VideoItemList* GetResultList() const;

    // The window takes every touch that no widget over it claims; one ends the keyboard's editing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    void StartSearch();

    void OnLike(int id, bool liked) override;
    void OnCollect(int id, bool collected) override;
    void OnSelectedAll(bool) override {}
    void OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) override;
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override;

protected:
    SearchLayer() = default;
    bool init() override;

private:
    int MajorType() const { return m_delegate ? m_delegate->GetMajorType() : 0; }
    void PlayHot(int id);
    void ClearText();
    void ClearHistory();
    void PlaceHistoryBelow(float hotBottomFromTop, bool anyHot);

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;  // retained
    engine::ui::EditBox* m_editBox = nullptr;
    std::vector<std::string> m_history;  // newest first
    CUtlVector<int> m_hotIds;            // the service's, used for the first hot list only
    bool m_editing = false;
    std::string m_pendingText;
};
