/*
 * Draws a vertical grid of videos, two cells to a row, and turns presses in the cells into calls
 * on one owner. A new list goes into m_shown and the table reloads; rows are then built on demand
 * from m_items, which keeps one cell per id alive between rows. Cells listen to their records, so
 * a change told by a record redraws its cell without a reload. Selection is held by id in
 * m_selected rather than in the boxes, so a row built later can be set from it. The separate cover
 * picture draws a cached file at once or waits for the download queue.
 */
#include "fable/VideoItemList.h"

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"

namespace {

constexpr const char* kFolder = "classroom/fable";
constexpr float kCellY = 15.0f;

// Gives null for a null parent, a missing child and a child of another type alike, so callers test
// the result and a layout without that widget just loses the feature.
template <class T>
T* Child(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void SetText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
        label->setString(text);
    }
}

}  // namespace

// ---- VideoItem ----

VideoItem::~VideoItem() {
    // The record holds plain listener pointers and can outlive this cell, so the cell leaves its
    // list before its memory goes.
    StopListening();
    if (m_root) {
        m_root->release();
    }
}

bool VideoItem::init() {
    // The pushed path must cover just the layout's loading; it is popped before the null test so
    // that a failed load restores it too.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode("video.csb");
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        Warning("VideoItem: no layout video.csb\n");
        return true;  // an empty cell, still a cell
    }
    m_root = root;
    // A reference of the cell's own, besides the one addChild takes; the destructor gives it back.
    m_root->retain();
    addChild(m_root);
    setContentSize(m_root->getContentSize());
    InitUI();
    return true;
}

void VideoItem::InitUI() {
    m_select = Child<engine::ui::CheckBox>(m_root, "checkSelect");
    m_like = Child<engine::ui::CheckBox>(m_root, "checkLike");
    m_collect = Child<engine::ui::CheckBox>(m_root, "checkCollect");
    const int tags[] = {TAG_SELECT, TAG_LIKE, TAG_COLLECT};
    engine::ui::CheckBox* boxes[] = {m_select, m_like, m_collect};
    for (int i = 0; i < 3; ++i) {
        if (!boxes[i]) {
            continue;
        }
        boxes[i]->setTag(tags[i]);
        engine::ui::CheckBox* box = boxes[i];
        // One handler serves all three boxes and tells them apart by pointer and tag. It reads
        // m_id and m_list at the time of the press, so SetVideo can change both without binding
        // again.
        box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType type) {
            const bool on = type == engine::ui::CheckBox::EventType::SELECTED;
            if (box == m_like && on) {
                // UpdateLike makes the box usable again if a later update finds the record still
                // without the user's like.
                box->setEnabled(false);  // a like cannot be taken back
            }
            if (m_list) {
                m_list->OnVideoItemButtonCheck(m_id, box->getTag(), on);
            }
        });
    }
    engine::ui::Widget* shot = Child<engine::ui::Widget>(m_root, "imageScreenShot");
    if (!shot) {
        return;
    }
    // The cover passes touches on, so a drag that begins on it can still reach the scrolling
    // table.
    shot->setPropagateTouchEvents(true);
    shot->setSwallowTouches(false);
    if (engine::Node* holder = shot->getChildByName("nodeImage")) {
        IconNode* icon = IconNode::create();
        const engine::Size size = shot->getContentSize();
        icon->SetIconSize(static_cast<int>(size.width), static_cast<int>(size.height));
        icon->setContentSize(size);
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The shot's centre in the holder's coordinates: a 200 by 100 shot with its holder at (20,
        // 10) puts the icon at (80, 40).
        icon->setPosition(engine::Vec2(size.width / 2, size.height / 2) - holder->getPosition());
        holder->addChild(icon, 10, kCoverTag);
    }
    if (auto* play = Child<engine::ui::Button>(shot, "btnPlay")) {
        play->setTag(TAG_PLAY);
        play->addClickEventListener([this](engine::Ref*) {
            if (m_list) {
                m_list->OnVideoItemButtonClick(m_id, TAG_PLAY);
            }
        });
    }
}

// StopListening works on the old m_record, so it must run before the new one is stored. With a
// null record the id becomes 0 and the picture is left as it was.
void VideoItem::SetVideo(const NiPointer<VideoData>& record, IDelegate* list) {
    StopListening();
    m_record = record;
    m_id = record ? record->m_id : 0;
    m_list = list;
    setName(record ? "video_" + std::to_string(m_id) : std::string());  // found by the video it shows
    if (m_record) {
        m_record->AddDelegate(this);
        UpdateWithVideoData(m_record);
    }
}

// m_record stays set, so this may run several times for one record: on the list's exit, in its
// destructor and in the cell's own.
void VideoItem::StopListening() {
    if (m_record) {
        m_record->RemoveDelegate(this);
    }
}

void VideoItem::OnDataUpdated(NiPointer<VideoData> data) { UpdateWithVideoData(data); }

// A cell whose layout failed to load has no m_root and ignores updates.
void VideoItem::UpdateWithVideoData(const NiPointer<VideoData>& record) {
    if (!record || !m_root) {
        return;
    }
    UpdateLike(record);
    UpdateCollect(record);
    SetText(m_root->getChildByName("txtName"), record->m_name);
    engine::Node* shot = m_root->getChildByName("imageScreenShot");
    if (!shot) {
        return;
    }
    SetText(shot->getChildByName("txtWatchNum"), std::to_string(record->m_watchNum));
    if (engine::Node* holder = shot->getChildByName("nodeImage")) {
        if (auto* icon = dynamic_cast<IconNode*>(holder->getChildByTag(kCoverTag))) {
            icon->LoadFromUrl(FableDownloadManager::GetImageInstance()->GetFullUrl(record->m_imgPath));
        }
    }
}

// The record must not be null. Count and box stay hidden until the user's liked list has been
// applied, because m_praised says nothing reliable before that.
void VideoItem::UpdateLike(const NiPointer<VideoData>& record) {
    engine::Node* count = m_root ? m_root->getChildByName("txtLikeNum") : nullptr;
    const bool shown = record->m_praiseListLoaded;
    if (count) {
        count->setVisible(shown);
        SetText(count, std::to_string(record->m_praiseNum));
    }
    if (m_like) {
        m_like->setVisible(shown);
        m_like->setSelected(record->m_praised);
        // The list's setting and the record's mark both have a say: usable but already liked still
        // gives a disabled box.
        m_like->setEnabled(m_likeUsable && !record->m_praised);
    }
}

// Unlike UpdateLike this leaves the enabled state alone, so what EnableCollectButton set survives
// every update and a collected video can be unticked.
void VideoItem::UpdateCollect(const NiPointer<VideoData>& record) {
    engine::Node* count = m_root ? m_root->getChildByName("txtCollectNum") : nullptr;
    const bool shown = record->m_collectionListLoaded;
    if (count) {
        count->setVisible(shown);
        SetText(count, std::to_string(record->m_collectionNum));
    }
    if (m_collect) {
        m_collect->setVisible(shown);
        m_collect->setSelected(record->m_collected);
    }
}

void VideoItem::ShowSelectButton(bool show) {
    if (m_select) {
        m_select->setVisible(show);
    }
}

void VideoItem::UpdateSelectState(bool selected) {
    if (m_select) {
        m_select->setSelected(selected);
    }
}

bool VideoItem::IsSelected() const { return m_select && m_select->isSelected(); }

void VideoItem::EnableLikeButton(bool usable) {
    m_likeUsable = usable;
    if (m_like) {
        m_like->setEnabled(usable && !(m_record && m_record->m_praised));
    }
}

void VideoItem::EnableCollectButton(bool usable) {
    if (m_collect) {
        m_collect->setEnabled(usable);
    }
}

// ---- VideoItemList ----

VideoItemList* VideoItemList::create(const engine::Size& size, IDelegate* owner) {
    VideoItemList* list = new VideoItemList();
    // A plain pointer: the owner must outlive the list or clear itself with SetOwner(nullptr),
    // after which presses are dropped.
    list->m_owner = owner;
    if (!list->initWithSize(size)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool VideoItemList::initWithSize(const engine::Size& size) {
    setContentSize(size);
    m_table = engine::ui::TableView::create(this, size);
    if (!m_table) {
        return false;
    }
    m_table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // Row 0, with the first two videos, goes at the top.
    m_table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    m_table->setDelegate(this);
    addChild(m_table, 0, kTableTag);
    return true;
}

// The table is a child and is destroyed after this body, so it must lose its pointers to the list
// first.
VideoItemList::~VideoItemList() {
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    for (auto& entry : m_items) {
        entry.second->StopListening();
        // Someone else may still hold the cell after the release below; without a list pointer a
        // late press in it goes nowhere.
        entry.second->SetVideo(nullptr, nullptr);
        entry.second->release();
    }
}

void VideoItemList::onExit() {
    // Every cell made, shown or filtered out: a record outlives the list.
    for (auto& entry : m_items) {
        entry.second->StopListening();
    }
    engine::Node::onExit();
}

engine::Size VideoItemList::RowSize(int deviceKind) {
    switch (deviceKind) {
    case 2:
        return engine::Size(768, 320);
    case 3:
        return engine::Size(800, 320);
    default:
        return engine::Size(640, 280);
    }
}

// These belong to the widths of RowSize: the default row is 640 wide with cells starting at 10 and
// 340, which leaves 330 from one start to the next. Change both together.
float VideoItemList::CellX(int deviceKind, int column) {
    switch (deviceKind) {
    case 2:
        return column ? 400.0f : 30.0f;
    case 3:
        return column ? 425.0f : 25.0f;
    default:
        return column ? 340.0f : 10.0f;
    }
}

void VideoItemList::OnDataUpdated(const CUtlVector<NiPointer<VideoData>>& list) {
    m_shown.SetDataList(list);
    if (m_table) {
        m_table->reloadData();
    }
}

// Rounds up: 5 videos give (5 + 1) / 2 = 3 rows, the last with one cell, and 0 videos give 0 rows.
ssize_t VideoItemList::numberOfCellsInTableView(engine::ui::TableView*) { return (m_shown.GetCount() + 1) / 2; }

engine::Size VideoItemList::tableCellSizeForIndex(engine::ui::TableView*, ssize_t) {
    return RowSize(Game::Instance()->GetDeviceKind());
}

VideoItem* VideoItemList::CellFor(const NiPointer<VideoData>& record) {
    auto found = m_items.find(record->m_id);
    if (found != m_items.end()) {
        return found->second;
    }
    VideoItem* item = VideoItem::create();
    item->SetVideo(record, this);
    // The list's Enable methods reach just the cells that exist when they run, so a new cell takes
    // the remembered settings here.
    item->EnableCollectButton(m_collectUsable);
    item->EnableLikeButton(m_likeUsable);
    // Keeps the cell alive while it is in no row; the list's destructor releases it.
    item->retain();
    m_items[record->m_id] = item;
    return item;
}

engine::ui::TableViewCell* VideoItemList::tableCellAtIndex(engine::ui::TableView* table, ssize_t row) {
    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused row still carries its former videos. Removing them does not destroy them, since
        // m_items holds a reference to each.
        cell->removeAllChildren();
    } else {
        cell = engine::ui::TableViewCell::create();
    }
    const int kind = Game::Instance()->GetDeviceKind();
    for (int column = 0; column < 2; ++column) {
        // Row 2 asks for indexes 4 and 5; with 5 videos index 5 gives null and the right half
        // stays empty.
        NiPointer<VideoData> record = m_shown.GetDataByIndex(static_cast<int>(row) * 2 + column);
        if (!record) {
            break;
        }
        VideoItem* item = CellFor(record);
        // The kept cell may still sit in a row that has not been reused yet, and a node can have
        // one parent at a time.
        if (item->getParent()) {
            item->removeFromParent();
        }
        item->setPosition(engine::Vec2(CellX(kind, column), kCellY));
        // A cell made after select mode began has missed ShowSelectButton and SelectAll, so its
        // box is set from the list's own state.
        item->ShowSelectButton(m_selectMode);
        if (m_selectMode) {
            item->UpdateSelectState(m_selected.HasElement(record->m_id));
        }
        cell->addChild(item);
    }
    return cell;
}

void VideoItemList::ShowSelectButton(bool show) {
    for (auto& entry : m_items) {
        if (!show) {
            entry.second->UpdateSelectState(false);
        }
        entry.second->ShowSelectButton(show);
    }
    m_selectMode = show;
    m_selected.RemoveAll();
}

// Takes the ids from m_shown, so videos whose rows were not built yet count as selected too. The
// owner is not told through OnSelectedAll.
void VideoItemList::SelectAll(bool select) {
    m_selected.RemoveAll();
    if (select) {
        for (int i = 0; i < m_shown.GetCount(); ++i) {
            m_selected.AddToTail(m_shown.GetDataByIndex(i)->m_id);
        }
    }
    for (auto& entry : m_items) {
        entry.second->UpdateSelectState(select);
    }
}

// Walks the shown videos rather than m_selected, so the result follows the display order and
// leaves out ids no longer shown. Records are appended; out is not emptied.
void VideoItemList::GetSelectDataList(CUtlVector<NiPointer<VideoData>>& out) const {
    for (int i = 0; i < m_shown.GetCount(); ++i) {
        NiPointer<VideoData> record = m_shown.GetDataByIndex(i);
        if (m_selected.HasElement(record->m_id)) {
            out.AddToTail(record);
        }
    }
}

void VideoItemList::EnableLikeButtton(bool usable) {
    m_likeUsable = usable;
    for (auto& entry : m_items) {
        entry.second->EnableLikeButton(usable);
    }
}

void VideoItemList::EnableCollectButton(bool usable) {
    m_collectUsable = usable;
    for (auto& entry : m_items) {
        entry.second->EnableCollectButton(usable);
    }
}

// Null for a shown video too, as long as its row has not been built.
VideoItem* VideoItemList::GetItemById(int id) const {
    auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second;
}

void VideoItemList::OnVideoItemButtonCheck(int id, int tag, bool on) {
    if (!m_owner) {
        return;
    }
    NiPointer<VideoData> record = m_shown.GetData(id);
    switch (tag) {
    case VideoItem::TAG_LIKE:
        // The owner is called first and so still sees the old mark on the record. Setting the mark
        // here does not notify the record's listeners.
        m_owner->OnLike(id, on);
        if (record) {
            record->m_praised = on;
        }
        break;
    case VideoItem::TAG_COLLECT:
        m_owner->OnCollect(id, on);
        if (record) {
            record->m_collected = on;
        }
        break;
    case VideoItem::TAG_SELECT:
        // An id is kept once, which lets the count below be compared: with 4 shown, the third tick
        // gives false and the fourth true.
        if (on && !m_selected.HasElement(id)) {
            m_selected.AddToTail(id);
        } else if (!on) {
            m_selected.FindAndRemove(id);
        }
        m_owner->OnSelectedAll(m_selected.Count() == m_shown.GetCount());
        break;
    default:
        break;
    }
}

void VideoItemList::OnVideoItemButtonClick(int id, int tag) {
    if (!m_owner || tag != VideoItem::TAG_PLAY) {
        return;
    }
    // The owner gets a list of this one video, or an empty one if the id is no longer shown, and
    // the id in either case.
    CUtlVector<NiPointer<VideoData>> one;
    if (NiPointer<VideoData> record = m_shown.GetData(id)) {
        one.AddToTail(record);
    }
    m_owner->OnPlayVideo(one, id);
}

// ---- VideoImage ----

VideoImage::~VideoImage() { FableDownloadManager::GetImageInstance()->RemoveCallbackAll(this); }

void VideoImage::LoadImage(const std::string& path) {
    if (path == m_path) {
        return;
    }
    m_path = path;
    DownloadManager* covers = FableDownloadManager::GetImageInstance();
    const std::string file = covers->GetPath(path);
    if (engine::FileUtils::getInstance()->isFileExist(file)) {
        Show(file);
    } else {
        // The queue now holds this node as a callback, which is why the destructor withdraws it.
        covers->Add(path, this);
    }
}

void VideoImage::OnUpdateStatus(const std::string& key, double, double, int status) {
    if (status == DownloadManager::STATUS_LOADED) {
        Show(FableDownloadManager::GetImageInstance()->GetPath(key));
    }
}

void VideoImage::Show(const std::string& file) {
    removeAllChildren();
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        return;
    }
    const engine::Size own = sprite->getContentSize();
    const engine::Size want = getContentSize();
    if (own.width > 0 && own.height > 0) {
        // Each axis is scaled by itself, so the picture fills the node without keeping its
        // proportions: 400 by 300 in a 200 by 100 node gives 0.5 and about 0.33. The test above
        // avoids a division by zero.
        sprite->setScaleX(want.width / own.width);
        sprite->setScaleY(want.height / own.height);
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(engine::Vec2(0, 0));
    addChild(sprite);
}
