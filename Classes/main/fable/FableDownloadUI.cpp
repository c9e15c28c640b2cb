#include "fable/FableDownloadUI.h"

#include <cstdio>
#include <cstdlib>

#include "base/Spew.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "fable/FableWidgets.h"
#include "fable/VideoItemList.h"
#include "game/Game.h"
#include "util/ModalAlertDialog.h"
#include "util/ResourceUtil.h"

namespace {

using fable_widgets::Path;
using fable_widgets::Show;
using fable_widgets::SetText;
using fable_widgets::OnClick;

constexpr double kMegabyte = 1048576.0;
const char* const kRowButtons[] = {"btnPause", "btnContinue", "btnPlayer", "btnSelect"};
const char* const kMarks[] = {"sprPause", "sprContinue", "sprWaiting", "sprError"};

DownloadManager* Videos() { return FableDownloadManager::GetVideoInstance(); }

std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fM", bytes / kMegabyte);
    return text;
}

}  // namespace

FableDownloadUI* FableDownloadUI::create(IDelegate* delegate) {
    FableDownloadUI* window = new FableDownloadUI();
    window->m_delegate = delegate;
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool FableDownloadUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode("download.csb");
    ResourceUtil::PopImageSearchPath();
    InitData();
    if (!root) {
        Warning("FableDownloadUI: no layout download.csb\n");
        return true;
    }
    m_root = root;
    m_root->retain();
    addChild(m_root);
    OnClick(Path(m_root, "topBar", "btnBack"), [this] { OnClickBack(); });
    OnClick(Path(m_root, "topBar", "btnEdit"), [this] { EnterEdit(); });
    OnClick(Path(m_root, "topBar", "btnCancel"), [this] { LeaveEdit(); });
    Show(Path(m_root, "topBar", "btnCancel"), false);
    Show(m_root->getChildByName("bottomBar"), false);
    OnClick(Path(m_root, "bottomBar", "btnSelectAll"), [this] { SelectAll(); });
    OnClick(Path(m_root, "bottomBar", "btnDelete"), [this] {
        if (UpdateSelectNum() > 0) {
            ModalAlertDialog::Confirm("确定要删除吗？", this, menu_selector(FableDownloadUI::OnConfirmDelete),
                                      menu_selector(FableDownloadUI::OnCancelDelete));
        }
    });
    if (engine::Node* none = m_root->getChildByName("none")) {
        OnClick(none->getChildByName("btn"), [this] { OnClickBack(); });
    }
    if (engine::Node* container = m_root->getChildByName("container")) {
        engine::ui::TableView* table = engine::ui::TableView::create(this, container->getContentSize());
        table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
        table->setDelegate(this);
        table->setPosition(engine::Vec2(0, 0));
        container->addChild(table, 0, kTableTag);
        table->reloadData();
    }
    UpdateSelectNum();
    UpdateNone();
    return true;
}

FableDownloadUI::~FableDownloadUI() {
    if (engine::ui::TableView* table = Table()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    Videos()->RemoveCallbackAll(this);
    if (m_root) {
        m_root->release();
    }
}

engine::ui::TableView* FableDownloadUI::Table() const {
    engine::Node* container = m_root ? m_root->getChildByName("container") : nullptr;
    return container ? dynamic_cast<engine::ui::TableView*>(container->getChildByTag(kTableTag)) : nullptr;
}

void FableDownloadUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    Videos()->AddCallbackAll(this);
}

void FableDownloadUI::onExit() {
    Videos()->RemoveCallbackAll(this);
    m_rows.RemoveAll();
    SwallowTouchLayerColor::onExit();
}

void FableDownloadUI::InitData() {
    m_rows.RemoveAll();
    const CUtlVector<NiPointer<DownloadManager::Task>>& tasks = Videos()->GetTasks();
    for (int i = 0; i < tasks.Count(); ++i) {
        data_t row;
        const DownloadManager::Task& task = *tasks[i];
        if (!GetData(row, task.m_key)) {
            // A video the published list does not name (another library's) shows its file name, and an id
            // of its own that no video has, so that its buttons find it.
            row.id = -(i + 1);
            row.key = task.m_key;
            const size_t slash = task.m_key.rfind('/');
            row.title = slash == std::string::npos ? task.m_key : task.m_key.substr(slash + 1);
        }
        row.total = task.m_total;
        row.loaded = task.m_loaded;
        row.status = task.m_status;
        m_rows.AddToTail(row);
    }
}

int FableDownloadUI::GetData(data_t& row, const std::string& key) const {
    VideoDataManager* list = VideoDataManagerSingleton::Instance();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        NiPointer<VideoData> video = list->GetDataByIndex(i);
        if (video->m_videoPath == key) {
            row.id = video->m_id;
            row.title = video->m_name;
            row.key = key;
            row.cover = video->m_imgPath;
            return 1;
        }
    }
    return 0;
}

void FableDownloadUI::OnClickBack() {
    retain();
    if (m_delegate) {
        IDelegate* delegate = m_delegate;
        m_delegate = nullptr;
        delegate->OnDownloadingLayerExit();
    }
    removeFromParent();
    release();
}

engine::Size FableDownloadUI::tableCellSizeForIndex(engine::ui::TableView*, ssize_t) {
    switch (Game::Instance()->GetDeviceKind()) {
    case 1:
        return engine::Size(640, 110);
    case 2:
        return engine::Size(768, 130);
    default:
        return engine::Size(640, 280);
    }
}

ssize_t FableDownloadUI::numberOfCellsInTableView(engine::ui::TableView*) { return m_rows.Count(); }

engine::ui::TableViewCell* FableDownloadUI::CreateCell() {
    engine::ui::TableViewCell* cell = engine::ui::TableViewCell::create();
    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* row = engine::ui::LayoutLoader::createNode("down.csb");
    ResourceUtil::PopImageSearchPath();
    if (row) {
        row->setAnchorPoint(engine::Vec2(0, 0));
        row->setPosition(engine::Vec2(24, 0));
        cell->addChild(row, 0, kRowTag);
    }
    return cell;
}

engine::ui::TableViewCell* FableDownloadUI::tableCellAtIndex(engine::ui::TableView* table, ssize_t idx) {
    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (!cell || !cell->getChildByTag(kRowTag)) {
        cell = CreateCell();
    }
    SetCell(cell, static_cast<int>(idx));
    return cell;
}

void FableDownloadUI::SetCell(engine::ui::TableViewCell* cell, int index) {
    engine::Node* row = cell ? cell->getChildByTag(kRowTag) : nullptr;
    if (!row || index < 0 || index >= m_rows.Count()) {
        return;
    }
    row->setName("down_" + std::to_string(m_rows[index].id));  // found by the video it shows
    UpdateCellIcon(row, m_rows[index]);
    UpdateCellTitle(row, m_rows[index]);
    UpdateCellProgress(row, m_rows[index]);
    UpdateCellStatus(row, m_rows[index]);
}

void FableDownloadUI::UpdateCellIcon(engine::Node* row, const data_t& data) {
    engine::Node* icon = row->getChildByName("icon");
    if (!icon) {
        return;
    }
    if (engine::Node* old = icon->getChildByName("spr")) {
        old->removeFromParent();
    }
    VideoImage* image = VideoImage::create();
    const engine::Size size = icon->getContentSize();
    image->setContentSize(size);
    image->setPosition(engine::Vec2(size.width / 2, size.height / 2) - engine::Vec2(size.width / 2, size.height / 2));
    image->setName("spr");
    icon->addChild(image);
    image->LoadImage(data.cover);
}

void FableDownloadUI::UpdateCellTitle(engine::Node* row, const data_t& data) {
    SetText(row->getChildByName("txtTitle"), data.title);
}

std::string FableDownloadUI::ProgressText(double loaded, double total) {
    return Megabytes(loaded) + "/" + Megabytes(total);
}

float FableDownloadUI::Percent(double loaded, double total) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", total > 1 ? loaded / total * 100.0 : 0.0);
    return static_cast<float>(std::atof(text));
}

void FableDownloadUI::UpdateCellProgress(engine::Node* row, const data_t& data) {
    engine::Node* progress = row->getChildByName("txtProgress");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Path(row, "loading", "loadingBar"));
    engine::Node* percentText = Path(row, "loading", "txt");
    if (!progress || !bar || !percentText) {
        return;
    }
    SetText(progress, ProgressText(data.loaded, data.total));
    const float percent = Percent(data.loaded, data.total);
    bar->setPercent(percent);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", percent);
    SetText(percentText, text);
}

void FableDownloadUI::UpdateCellStatus(engine::Node* row, const data_t& data) {
    for (const char* name : kRowButtons) {
        engine::Node* button = row->getChildByName(name);
        if (!button) {
            continue;
        }
        button->setTag(data.id);
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) {
            const std::string which = name;
            widget->addClickEventListener([this, which, button](engine::Ref*) { OnRowButton(which.c_str(), button->getTag()); });
        }
        Show(button, false);
    }
    for (const char* mark : kMarks) {
        Show(row->getChildByName(mark), false);
    }
    Show(row->getChildByName("txtProgress"), false);
    Show(row->getChildByName("loading"), false);
    switch (data.status) {
    case DownloadManager::STATUS_LOADING:
    case DownloadManager::STATUS_PAUSE:
        Show(row->getChildByName(data.status == DownloadManager::STATUS_LOADING ? "btnPause" : "btnContinue"), true);
        Show(row->getChildByName("txtProgress"), true);
        Show(row->getChildByName("loading"), true);
        break;
    case DownloadManager::STATUS_WAITING:
        Show(row->getChildByName("sprWaiting"), true);
        break;
    case DownloadManager::STATUS_LOADED:
        Show(row->getChildByName("btnPlayer"), true);
        Show(row->getChildByName("txtProgress"), true);
        SetText(row->getChildByName("txtProgress"), Megabytes(data.total));
        break;
    case DownloadManager::STATUS_ERROR:
        Show(row->getChildByName("btnContinue"), true);
        Show(row->getChildByName("sprError"), true);
        break;
    default:
        break;
    }
    if (m_editMode) {
        for (const char* name : {"btnPause", "btnContinue", "sprPause", "sprContinue", "sprWaiting"}) {
            Show(row->getChildByName(name), false);
        }
        if (auto* select = dynamic_cast<engine::ui::Widget*>(row->getChildByName("btnSelect"))) {
            select->setVisible(true);
            select->setHighlighted(data.selected);
        }
    }
}

int FableDownloadUI::RowOf(int id) const {
    for (int i = 0; i < m_rows.Count(); ++i) {
        if (m_rows[i].id == id) {
            return i;
        }
    }
    return -1;
}

void FableDownloadUI::OnRowButton(const char* name, int id) {
    const int index = RowOf(id);
    if (index < 0) {
        return;
    }
    const std::string which = name;
    if (which == "btnPause") {
        Videos()->Pause(m_rows[index].key);
    } else if (which == "btnContinue") {
        Videos()->Resume(m_rows[index].key);
    } else if (which == "btnSelect") {
        if (m_editMode) {
            m_rows[index].selected = !m_rows[index].selected;
            UpdateData();
            UpdateSelectNum();
        }
    } else if (which == "btnPlayer" && m_delegate) {
        VideoDataManager* list = VideoDataManagerSingleton::Instance();
        if (!list || !list->GetData(id)) {
            return;  // no record to play it from: the player would open on nothing
        }
        CUtlVector<NiPointer<VideoData>> loaded;
        for (int i = 0; i < m_rows.Count(); ++i) {
            NiPointer<VideoData> video = list->GetData(m_rows[i].id);
            if (m_rows[i].status == DownloadManager::STATUS_LOADED && video) {
                loaded.AddToTail(video);
            }
        }
        setVisible(false);
        m_delegate->ChangeToVideoPlayScene(loaded, id, getTag());
    }
}

void FableDownloadUI::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    const int index = static_cast<int>(cell->getIdx());
    Msg("the tableviewcell idx : %d\n", index);
    if (m_editMode && index >= 0 && index < m_rows.Count()) {
        m_rows[index].selected = !m_rows[index].selected;
        SetCell(cell, index);
        UpdateSelectNum();
    }
}

void FableDownloadUI::OnUpdateStatus(const std::string& key, double total, double loaded, int status) {
    for (int i = 0; i < m_rows.Count(); ++i) {
        if (m_rows[i].key != key) {
            continue;
        }
        m_rows[i].total = total;
        m_rows[i].loaded = loaded;
        m_rows[i].status = static_cast<DownloadManager::DOWNLOAD_STATUS>(status);
        if (engine::ui::TableView* table = Table()) {
            if (engine::ui::TableViewCell* cell = table->cellAtIndex(i)) {
                if (engine::Node* row = cell->getChildByTag(kRowTag)) {
                    UpdateCellStatus(row, m_rows[i]);
                    UpdateCellProgress(row, m_rows[i]);
                }
            }
        }
    }
}

void FableDownloadUI::UpdateData() {
    engine::ui::TableView* table = Table();
    if (!table) {
        return;
    }
    for (engine::ui::TableViewCell* cell : table->getCellsUsed()) {
        SetCell(cell, static_cast<int>(cell->getIdx()));
    }
}

int FableDownloadUI::UpdateSelectNum() {
    int count = 0;
    for (int i = 0; i < m_rows.Count(); ++i) {
        count += m_rows[i].selected ? 1 : 0;
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(Path(m_root, "bottomBar", "btnDelete"))) {
        button->setTitleText("删除(" + std::to_string(count) + ")");
    }
    if (auto* all = dynamic_cast<engine::ui::Widget*>(Path(m_root, "bottomBar", "btnSelectAll"))) {
        all->setHighlighted(m_rows.Count() > 0 && count == m_rows.Count());
    }
    return count;
}

void FableDownloadUI::UpdateNone() {
    if (!m_root) {
        return;
    }
    Show(m_root->getChildByName("none"), m_rows.Count() == 0);
    Show(Path(m_root, "topBar", "btnEdit"), m_rows.Count() > 0);
}

void FableDownloadUI::EnterEdit() {
    m_editMode = true;
    Show(Path(m_root, "topBar", "btnEdit"), false);
    Show(Path(m_root, "topBar", "btnCancel"), true);
    if (engine::Node* bar = m_root->getChildByName("bottomBar")) {
        bar->stopAllActions();
        bar->setPosition(engine::Vec2(0, -80));
        bar->setVisible(true);
        bar->runAction(engine::MoveTo::create(0.3f, engine::Vec2(0, 0)));
    }
    UpdateData();
}

void FableDownloadUI::LeaveEdit() {
    m_editMode = false;
    Show(Path(m_root, "topBar", "btnEdit"), m_rows.Count() > 0);
    Show(Path(m_root, "topBar", "btnCancel"), false);
    if (engine::Node* bar = m_root->getChildByName("bottomBar")) {
        bar->stopAllActions();
        bar->setPosition(engine::Vec2(0, 0));
        bar->setVisible(true);
        bar->runAction(engine::MoveTo::create(0.3f, engine::Vec2(0, -80)));
    }
    for (int i = 0; i < m_rows.Count(); ++i) {
        m_rows[i].selected = false;
    }
    UpdateSelectNum();
    UpdateData();
}

void FableDownloadUI::SelectAll() {
    const bool every = UpdateSelectNum() == m_rows.Count();
    for (int i = 0; i < m_rows.Count(); ++i) {
        m_rows[i].selected = !every;
    }
    UpdateSelectNum();
    UpdateData();
}

void FableDownloadUI::OnConfirmDelete(engine::Ref*) {
    CUtlVector<std::string> keys;
    for (int i = m_rows.Count() - 1; i >= 0; --i) {
        if (m_rows[i].selected) {
            keys.InsertBefore(0, m_rows[i].key);
            m_rows.Remove(i);
        }
    }
    Videos()->Removes(keys);
    LeaveEdit();
    UpdateNone();
    if (engine::ui::TableView* table = Table()) {
        table->reloadData();
    }
}

void FableDownloadUI::OnCancelDelete(engine::Ref*) { LeaveEdit(); }
