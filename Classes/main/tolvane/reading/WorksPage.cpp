#include "tolvane/reading/WorksPage.h"

#include <new>
#include <utility>

#include "engine/2d/Scene.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineLoadingUI.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/MadeLayer.h"
#include "tolvane/reading/RecordPage.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading/works";

template <class T>
T* Find(engine::Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

}  // namespace

WorksPage::WorksPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath,
                     int rid, std::string userId, std::string shareUrl)
    : GameState(parent),
      m_entry(entry),
      m_pakPath(std::move(pakPath)),
      m_rid(rid),
      m_userId(std::move(userId)),
      m_shareUrl(std::move(shareUrl)) {
    m_root = m_pakPath + "/" + (m_entry ? ActivityFiles::Text(*m_entry, "dir", "works") : std::string()) + "/";
}

WorksPage::~WorksPage() {
    if (m_scene) {
        m_scene->release();
    }
}

void WorksPage::OnInit() {
    GameState::OnInit();
    m_scene = UI::CreateScene(this, m_ui);
    m_scene->retain();
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
    ReqData();
}

void WorksPage::OnShutdown() {
    // A late download reaches nobody.
    tsly::FileManager::getInstance()->RemoveCallback(this);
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
    m_share = 100.0f / static_cast<float>(m_takes.Count());
    LoadingAudio();
}

void WorksPage::LoadingAudio() {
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
    if (m_index < m_takes.Count() && m_takes[m_index].remoteUrl == url) {
        m_takes[m_index].localPath = tsly::FileManager::getInstance()->GetFileLocalPath(url);
        ++m_index;
    }
    LoadingAudio();
}

void WorksPage::OnLoadedError(const std::string&, int, int, const std::string&) { Back(); }

// ---- the screen ----

engine::Scene* WorksPage::UI::CreateScene(WorksPage* page, UI*& screen) {
    engine::Scene* scene = engine::Scene::create();
    screen = MadeLayer(new (std::nothrow) UI(page));
    if (screen) {
        scene->addChild(screen);
    }
    return scene;
}

bool WorksPage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("huiben_zuopin.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    }
    m_wrapper = new ListViewWrapper();
    return true;
}

void WorksPage::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (m_entered || !m_root || !m_page) {
        return;
    }
    m_entered = true;
    if (auto* back = Find<engine::ui::Widget>(m_root, "btnBack")) {
        back->addClickEventListener([this](engine::Ref*) {
            if (m_page) m_page->Back();
        });
    }
    if (auto* share = Find<engine::ui::Widget>(m_root, "btnShare")) {
        share->addClickEventListener([this](engine::Ref*) { OnClickShare(); });
    }
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    auto* strip = Find<engine::ui::ListView>(m_root, "listview");
    const boost::property_tree::ptree* entry = m_page->GetEntry();
    if (!pages || !strip || !entry) {
        return;
    }
    pages->removeAllPages();
    pages->setCustomScrollThreshold(50);
    pages->setUsingCustomScrollThreshold(true);
    pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { PageViewEvent(0); });
    const ActivityFiles files(entry, m_page->GetPakPath());
    auto list = entry->find("list");
    int i = 0;
    if (list != entry->not_found()) {
        for (const auto& item : list->second) {
            const engine::Size size = pages->getContentSize();
            engine::ui::Layout* page = engine::ui::Layout::create();
            page->setContentSize(size);
            page->setPosition(engine::Vec2(0, 0));
            IconNode* picture = IconNode::create();
            picture->SetIconSize(static_cast<int>(size.width), static_cast<int>(size.height));
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const std::string img = files.File(ActivityFiles::Text(item.second, "img", "works"));
            if (!img.empty()) {
                picture->LoadFromLocal(img);
            }
            picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            page->addChild(picture);
            pages->addPage(page);
            strip->setScrollBarEnabled(false);
            if (engine::Node* thumbnail =
                    CreateItem(files.File(ActivityFiles::Text(item.second, "thumbnail", "works")), i)) {
                strip->pushBackCustomItem(static_cast<engine::ui::Widget*>(thumbnail));
            }
            ++i;
        }
    }
    m_wrapper->SetListView(strip);
}

engine::Node* WorksPage::UI::CreateItem(const std::string& thumbnail, int index) {
    engine::ui::Layout* holder = engine::ui::Layout::create();
    holder->setContentSize(engine::Size(200, 140));
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* item = engine::ui::LayoutLoader::createNode("zuopin.csb");
    ResourceUtil::PopImageSearchPath();
    if (item) {
        item->setName("item");
        item->setPosition(engine::Vec2(100, 70));
        holder->addChild(item);
        if (auto* bg = dynamic_cast<engine::ui::Widget*>(item->getChildByName("bg"))) {
            bg->setSwallowTouches(false);
            bg->setTag(index);
            bg->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
        }
        if (engine::Node* icon = item->getChildByName("icon")) {
            IconNode* picture = IconNode::create();
            if (!thumbnail.empty()) {
                picture->LoadFromLocal(thumbnail);
            }
            icon->addChild(picture);
        }
    }
    return holder;
}

void WorksPage::UI::OnClickItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    // A drag of the strip is no choice.
    if (!button || !pages || !m_wrapper->IsTap()) {
        return;
    }
    pages->scrollToPage(button->getTag());
}

void WorksPage::UI::PageViewEvent(int type) {
    if (type == 0) {
        UpdateTurn();
    }
}

float WorksPage::UI::JumpPercent(int current, int pages) {
    return pages < 2 ? -1.0f : static_cast<float>(current) / static_cast<float>(pages - 1) * 100.0f;
}

void WorksPage::UI::UpdateTurn() {
    SoundConfigUtil::StopAllEffects();
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    auto* strip = Find<engine::ui::ListView>(m_root, "listview");
    if (!pages || !strip || !m_page) {
        return;
    }
    const int current = static_cast<int>(pages->getCurrentPageIndex());
    const CUtlVector<audio_info>& takes = m_page->GetTakes();
    if (current >= 0 && current < takes.Count() && !takes[current].localPath.empty()) {
        SoundConfigUtil::PlayEffect(takes[current].localPath, nullptr);
    }
    for (const char* arrow : {"left", "right"}) {
        if (engine::Node* node = m_root->getChildByName(arrow)) {
            node->setVisible(false);
        }
    }
    // One page: the strip stays where it is.
    const int count = static_cast<int>(pages->getItems().size());
    const float percent = JumpPercent(current, count);
    if (percent >= 0) {
        strip->jumpToPercentHorizontal(percent);
    }
    const auto& items = strip->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* item = items[i]->getChildByName("item");
        if (!item) {
            continue;
        }
        const bool on = static_cast<int>(i) == current;
        item->setScale(on ? 1.4f : 1.0f);
        if (auto* bg = dynamic_cast<engine::ui::Widget*>(item->getChildByName("bg"))) {
            bg->setEnabled(!on);
        }
        if (engine::Node* fg = item->getChildByName("fg")) {
            fg->setVisible(!on);
        }
        if (engine::Node* bbg = item->getChildByName("bbg")) {
            bbg->setVisible(on);
        }
    }
}

void WorksPage::UI::OnClickShare() {
    if (m_page && m_page->GetEntry()) {
        RecordPage::ShareBook(ActivityFiles::Text(*m_page->GetEntry(), "share_title", "works"), m_page->GetShareUrl());
    }
}

void WorksPage::UI::onExit() {
    m_wrapper->SetListView(nullptr);
    SoundConfigUtil::StopAllEffects();
    SwallowTouchLayerColor::onExit();
}

}  // namespace reading
}  // namespace tolvane
