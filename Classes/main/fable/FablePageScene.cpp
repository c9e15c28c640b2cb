/*
 * Keeps the main list as a child for the whole life of the scene and puts the other windows over
 * it. The list hides itself and calls one of the ChangeTo methods; the scene creates the window
 * with itself as delegate, and the window's exit call makes the opener visible again. A window
 * that cannot be created is treated as one that closed at once, so the user is not left with an
 * empty screen.
 */
#include "fable/FablePageScene.h"

#include "base/Spew.h"
#include "fable/DownloadManager.h"
#include "util/SoundConfigUtil.h"

FablePageScene* FablePageScene::createScene(IDelegate* delegate, int majorType) {
    FablePageScene* scene = new FablePageScene();
    scene->m_delegate = delegate;
    scene->m_majorType = majorType;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// A missing list does not fail the scene; GetListLayer then gives null, which its callers check.
bool FablePageScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    if (FablePageLayer* list = FablePageLayer::create(this)) {
        addChild(list, 0, kTagList);
    }
    return true;
}

void FablePageScene::onEnter() {
    engine::Scene::onEnter();
    FableDownloadManager::GetVideoInstance()->StartLoading();
    SoundConfigUtil::StopMusic();
}

// Mirrors onEnter: the download queue stops before the scene itself leaves.
void FablePageScene::onExit() {
    FableDownloadManager::GetVideoInstance()->StopLoading();
    engine::Scene::onExit();
}

FablePageLayer* FablePageScene::GetListLayer() const {
    return dynamic_cast<FablePageLayer*>(getChildByTag(kTagList));
}

void FablePageScene::Exit() {
    if (m_delegate) {
        m_delegate->Exit();
    }
}

void FablePageScene::ChangeToCollectionScene() {
    CollectionLayer* favourites = CollectionLayer::create(this);
    if (!favourites) {
        ShowList();
        return;
    }
    addChild(favourites, 1, kTagCollection);
}

void FablePageScene::ChangeToSearchScene() {
    SearchLayer* search = SearchLayer::create(this);
    if (!search) {
        ShowList();
        return;
    }
    addChild(search, 1, kTagSearch);
}

void FablePageScene::ChangeToDownloadingScene() {
    FableDownloadUI* downloads = FableDownloadUI::create(this);
    if (!downloads) {
        ShowList();
        return;
    }
    addChild(downloads, 1, kTagDownloads);
}

void FablePageScene::ChangeToVideoPlayScene(const CUtlVector<NiPointer<VideoData>>& list, int id, int openerTag) {
    VideoPlayerLayer* player = VideoPlayerLayer::create(this);
    if (!player) {
        OnVideoPlayerLayerExit(openerTag);
        return;
    }
    // The player gets its opener's tag, not one of its own, so two children share that tag while
    // it is open; the name tells it apart.
    player->Play(list, id);
    player->setTag(openerTag);
    player->setName(kPlayerName);
    addChild(player, kPlayerZOrder);
}

void FablePageScene::ShowList() {
    if (FablePageLayer* list = GetListLayer()) {
        list->setVisible(true);
    }
}

void FablePageScene::OnCollectionLayerExit() { ShowList(); }

void FablePageScene::OnSearchLayerExit() { ShowList(); }

void FablePageScene::OnDownloadingLayerExit() { ShowList(); }

// Shows whichever window opened the player: tag 1 is the main list, 5 the search window.
void FablePageScene::OnVideoPlayerLayerExit(int tag) {
    if (engine::Node* opener = getChildByTag(tag)) {
        opener->setVisible(true);
    }
}

// Before the list has built its layout this has no effect, and loadUI reads the data later.
void FablePageScene::OnVideoDataListInited() {
    if (FablePageLayer* list = GetListLayer()) {
        list->UpdateVideoItemList(true);
    }
}
