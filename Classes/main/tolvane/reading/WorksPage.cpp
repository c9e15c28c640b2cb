/*
 * Fetches the records of one picture book, brings its takes onto the device one at a time, then
 * has the window play the current page. OnInit shows the window and sends the request; the reply
 * fills m_takes, and LoadingAudio and OnLoadedComplete then take turns, with m_index as their
 * shared cursor, until the list is through. A failed request, an unreadable or empty reply and a
 * failed download all end in Back.
 */
#include "tolvane/reading/WorksPage.h"

#include <new>
#include <utility>

#include "engine/2d/Scene.h"
#include "examine/ExamineLoadingUI.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/MadeLayer.h"
#include "tolvane/reading/RecordPage.h"
#include "util/JniUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

WorksPage::WorksPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath,
                     int rid, std::string userId, std::string shareUrl)
    : ActivityPage(parent, entry, std::move(pakPath), rid, std::move(userId), "works"),
      m_shareUrl(std::move(shareUrl)) {}

void WorksPage::OnInit() {
    GameState::OnInit();
    // The scene comes first, because ReqData adds its loading box to m_scene.
    ShowScene(UI::CreateScene(this, m_ui));
    ReqData();
}

void WorksPage::OnShutdown() {
    // A late download reaches nobody.
    tsly::FileManager::getInstance()->RemoveCallback(this);
    // Forget cuts the window's pointer to this page, so a window that outlives it finds no entry
    // and its buttons do nothing.
    if (m_ui) {
        m_ui->Forget();
        m_ui = nullptr;
    }
    GameState::OnShutdown();
}

void WorksPage::Back() {
    if (m_delegate) {
        m_delegate->ChangeState("StartReadingHomePage", 0, 0);
    }
}

void WorksPage::Share() {
    if (m_entry) {
        RecordPage::ShareBook(ActivityFiles::Text(*m_entry, "share_title", "works"), m_shareUrl);
    }
}

// The bounds check matters: the window's pages come from the entry's list and the takes from the
// server's reply, so the counts can differ, and before the reply there are no takes.
std::string WorksPage::TakeOf(int page) const {
    return page >= 0 && page < m_takes.Count() ? m_takes[page].localPath : std::string();
}

void WorksPage::ReqData() {
    if (HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this)) {
        loading->UpdateTitle("正在加载");
        loading->ShowProgressBar(false);
        m_scene->addChild(loading);
        loading->Req(TolvaneUrl + "/IOS/NewQRLMReadStory?rid=" +
                         Vesk::UrlEncodeComponent(Vesk::MakeNumberString(m_rid)) + "&userid=" +
                         Vesk::UrlEncodeComponent(m_userId),
                     0);
    }
}

void WorksPage::OnHttpLoadingReqDone(const std::string& body, int /*tag*/) {
    std::vector<RecordPage::record_info> records;
    if (!RecordPage::ParseStory(body, records)) {
        Back();
        return;
    }
    tsly::FileManager* cache = tsly::FileManager::getInstance();
    m_takes.RemoveAll();
    for (const RecordPage::record_info& record : records) {
        audio_info take;
        take.id = record.sid;
        take.remoteUrl = record.remoteUrl;
        // The stored take wins over a cached download; a path still empty after both makes
        // LoadingAudio fetch the remote file.
        RecordPage::StoredTake(m_rid, take.id, take.localPath);
        if (take.localPath.empty() && !take.remoteUrl.empty() && cache->IsFileExist(take.remoteUrl)) {
            take.localPath = cache->GetFileLocalPath(take.remoteUrl);
        }
        m_takes.AddToTail(std::move(take));
    }
    if (m_takes.Count() == 0) {
        Back();
        return;
    }
    LoadAudioFile();
}

void WorksPage::OnHttpLoadingReqError(int /*code*/) { Back(); }

void WorksPage::LoadAudioFile() {
    if (ExamineLoadingUI* loading = ExamineLoadingUI::CreateUI(nullptr)) {
        loading->UpdateTitle("正在加载");
        loading->setName(kLoadingName);
        m_scene->addChild(loading);
    }
    m_index = 0;
    // Each take owns an equal part of the bar: with 4 takes it is 25, so half of the third one
    // (m_index 2) shows 50 + 12.5, cut to 62. The caller has ruled out an empty list.
    m_share = 100.0f / static_cast<float>(m_takes.Count());
    LoadingAudio();
}

void WorksPage::LoadingAudio() {
    // Starts one download at most and returns; OnLoadedComplete calls back in to go on. A take
    // with neither file nor address is passed over, and its page stays silent.
    for (; m_index < m_takes.Count(); ++m_index) {
        const audio_info& take = m_takes[m_index];
        if (take.localPath.empty() && !take.remoteUrl.empty()) {
            tsly::FileManager::getInstance()->StartLoadingFile(take.remoteUrl, this);
            return;
        }
    }
    m_scene->removeChildByName(kLoadingName);
    if (m_ui) {
        m_ui->UpdateTurn();
    }
}

void WorksPage::OnLoadedProgress(const std::string&, double received, double expected) {
    const double part = expected > 0 ? received / expected : 0.0;
    if (auto* loading = dynamic_cast<ExamineLoadingUI*>(m_scene->getChildByName(kLoadingName))) {
        loading->UpdateProgress(static_cast<int>(m_index * m_share + part * m_share));
    }
}

void WorksPage::OnLoadedComplete(const std::string& url) {
    // The cursor moves only for the address being waited for, and moves even if the path is empty,
    // so that take is not requested again.
    if (m_index < m_takes.Count() && m_takes[m_index].remoteUrl == url) {
        m_takes[m_index].localPath = tsly::FileManager::getInstance()->GetFileLocalPath(url);
        ++m_index;
    }
    LoadingAudio();
}

void WorksPage::OnLoadedError(const std::string&, int, int, const std::string&) { Back(); }

// ---- the screen ----

engine::Scene* WorksPage::UI::CreateScene(WorksPage* page, UI*& screen) {
    // The scene is returned even when the window could not be made, hence the null checks on m_ui
    // elsewhere.
    engine::Scene* scene = engine::Scene::create();
    screen = MadeLayer(new (std::nothrow) UI(page));
    if (screen) {
        scene->addChild(screen);
    }
    return scene;
}

}  // namespace reading
}  // namespace tolvane
