#pragma once

#include "engine/2d/Scene.h"
#include "fable/CollectionLayer.h"
#include "fable/FableDownloadUI.h"
#include "fable/FablePageLayer.h"
#include "fable/SearchLayer.h"
#include "fable/VideoData.h"
#include "fable/VideoPlayerLayer.h"
#include "util/CUtlVector.h"

// The one scene of the video library: the main list (tag 1) and the windows opened over it (favourites 2,
// download list 4, search 5, the player named "videoplayer"). It starts the video download queue when it
// comes on screen and pauses it when it goes.
class FablePageScene : public engine::Scene,
                       public FablePageLayer::IDelegate,
                       public VideoPlayerLayer::IDelegate,
                       public CollectionLayer::IDelegate,
                       public FableDownloadUI::IDelegate,
                       public SearchLayer::IDelegate {
public:
    class IDelegate {
    public:
        virtual void Exit() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kTagList = 1;
    static constexpr int kTagCollection = 2;
    static constexpr int kTagDownloads = 4;
    static constexpr int kTagSearch = 5;
    static constexpr const char* kPlayerName = "videoplayer";
    static constexpr int kPlayerZOrder = 100;  // over every other window

    static FablePageScene* createScene(IDelegate* delegate, int majorType);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    int GetMajorType() override { return m_majorType; }
    void Exit() override;
    void ChangeToCollectionScene() override;
    void ChangeToSearchScene() override;
    void ChangeToDownloadingScene() override;
    void ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) override;

    void OnCollectionLayerExit() override;
    void OnSearchLayerExit() override;
    void OnDownloadingLayerExit() override;
    void OnVideoPlayerLayerExit(int tag) override;
    // The state's video list has arrived.
    void OnVideoDataListInited();

    FablePageLayer* GetListLayer() const;
    // The state goes: nothing reaches it any more.
    void ClearDelegate() { m_delegate = nullptr; }

protected:
    FablePageScene() = default;

private:
    void ShowList();

    IDelegate* m_delegate = nullptr;
    int m_majorType = 0;
};
