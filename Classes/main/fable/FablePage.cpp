#include "fable/FablePage.h"

#include "base/Spew.h"
#include "fable/FableWindow.h"
#include "fable/VideoReply.h"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "util/SimpleTipsUtil.h"
#include "vesk/Vesk.h"

FablePage::FablePage(GameState::IDelegate* delegate, int videoType, int backTarget)
    : GameState(delegate), m_videoType(videoType), m_backTarget(backTarget) {
    VideoDataManagerSingleton::SetVideoDataManager(&m_list);
}

FablePage::FablePage(GameState::IDelegate* delegate, const std::string& launchText) : GameState(delegate) {
    const std::vector<std::string> items = Vesk::explode("|", launchText);
    if (items.size() >= 4) {
        if (Actor* player = Game::Instance()->GetPlayer()) {
            player->SetUserIdText(items[1]);
            player->SetUserId(Vesk::atoi(items[1].c_str()));
        }
        m_videoType = Vesk::atoi(items[2].c_str());
        m_backTarget = Vesk::atoi(items[3].c_str());
    }
    VideoDataManagerSingleton::SetVideoDataManager(&m_list);
}

FablePage::~FablePage() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    FableUploadData::GetInstance()->RemoveCallback(this);
    if (VideoDataManagerSingleton::Instance() == &m_list) {
        VideoDataManagerSingleton::SetVideoDataManager(nullptr);
    }
    if (m_scene) {
        m_scene->ClearDelegate();
        m_scene->release();
    }
}

void FablePage::OnInit() {
    GameState::OnInit();
    m_scene = FablePageScene::createScene(this, m_videoType);
    if (m_scene) {
        m_scene->retain();
        m_delegate->ChangeScene(m_scene, 0);
    }
    HttpRequestUtil::Instance()->Req(
        AppSettings::Get(AppSettings::kVideoServiceRoot) + "Video/Get?type=" + Vesk::MakeNumberString(m_videoType),
        this);
    for (FableUploadData::TYPE type : {FableUploadData::TYPE_COLLECTED_LIST, FableUploadData::TYPE_PRAISED_LIST,
                                       FableUploadData::TYPE_WATCHED_LIST}) {
        FableUploadData::GetInstance()->Load(this, "", type, m_videoType);
    }
}

void FablePage::OnShutdown() {
    if (VideoDataManagerSingleton::Instance() == &m_list) {
        VideoDataManagerSingleton::SetVideoDataManager(nullptr);
    }
    FableUploadData::GetInstance()->RemoveCallback(this);
    HttpRequestUtil::Instance()->RemoveCallback(this);
    if (m_scene) {
        m_scene->ClearDelegate();
    }
    GameState::OnShutdown();
}

void FablePage::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    if (m_scene) {
        // The topmost window first: the player, the download list, search, the favourites.
        engine::Node* windows[] = {m_scene->getChildByName(FablePageScene::kPlayerName),
                                   m_scene->getChildByTag(FablePageScene::kTagDownloads),
                                   m_scene->getChildByTag(FablePageScene::kTagSearch),
                                   m_scene->getChildByTag(FablePageScene::kTagCollection)};
        for (engine::Node* node : windows) {
            if (auto* window = dynamic_cast<FableWindow*>(node)) {
                window->CloseWindow();
                return;
            }
        }
    }
    Exit();
}

void FablePage::Exit() {
    if (!m_delegate) {
        return;
    }
    switch (m_backTarget) {
    case 1:
        m_delegate->ChangeState("yuwen", 0, 0);
        break;
    case 2:
        m_delegate->ChangeState("english", 0, 0);
        break;
    default:
        // Opened with no page to go back to: the library must still be leavable.
        m_delegate->ChangeState("Exit", 0, 0);
        break;
    }
}

void FablePage::OnGotData(const std::vector<char>* bytes) {
    if (!bytes) {
        return;
    }
    Msg("FablePage: video list of %zu bytes\n", bytes->size());
    rapidjson::Document doc;
    int error = 0;
    if (!fable::ReadReply(bytes, doc, &error)) {
        Msg("GetParseError %d\n", error);
    }
    if (VideoDataManager* list = VideoDataManagerSingleton::Instance()) {
        list->Parse(doc);
    }
    if (m_scene) {
        m_scene->OnVideoDataListInited();
    }
}

void FablePage::OnHttpRequestError(int code) {
    Warning("FablePage: the video list failed (%d)\n", code);
    SimpleTipsUtil::CreateTips(kListFailedTip, 0, nullptr, engine::Color4F(0, 0, 0, 1));
}

void FablePage::OnGotData(const std::vector<char>* bytes, const std::string& /*data*/, FableUploadData::TYPE type) {
    if (!bytes) {
        return;
    }
    Msg("FablePage: list of kind %d, %zu bytes\n", static_cast<int>(type), bytes->size());
    rapidjson::Document doc;
    int error = 0;
    if (!fable::ReadReply(bytes, doc, &error)) {
        Msg("GetParseError %d\n", error);
    }
    if (VideoDataManager* list = VideoDataManagerSingleton::Instance()) {
        list->Parse(doc, type);
    }
}
