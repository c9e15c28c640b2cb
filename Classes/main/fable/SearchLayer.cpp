/*
 * Drives a window that switches between hot videos, past searches, results and a nothing-found
 * picture. init builds the panels; onEnter reads the stored searches and requests the hot list,
 * whose reply comes to OnGotData and is drawn by UpdateHot. A typed text passes from editBoxReturn
 * through a short delay to Search, which the search button and the history items call directly.
 * Search updates m_history and hands the matches to CreateResult. m_root stays null when the
 * layout is missing, so code using it has to check.
 */
#include "fable/SearchLayer.h"

#include <algorithm>

#include "base/Spew.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "fable/FablePageLayer.h"
#include "fable/FableWidgets.h"
#include "fable/VideoReply.h"
#include "util/ResourceUtil.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

namespace {

using fable_widgets::OnClick;
using fable_widgets::Path;
using fable_widgets::SetText;
using fable_widgets::Show;

constexpr const char* kSearchKey = "fable_search_start";
constexpr float kGap = 20.0f;
constexpr float kHistoryBelowHot = 50.0f;

// The search path is pushed for this one load and popped before the null check, so a missing file
// still leaves push and pop paired.
engine::Node* LoadLayout(const char* file) {
    ResourceUtil::PuseImageSearchPath(SearchLayer::kLayoutFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        Warning("SearchLayer: no layout %s\n", file);
    }
    return node;
}

// Panels of the window let touches through to what lies under them.
void LetTouchesPass(engine::Node* node) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        widget->setSwallowTouches(false);
        widget->setPropagateTouchEvents(true);
    }
}

// May be null until a manager has been set, so callers test it before use.
VideoDataManager* Library() { return VideoDataManagerSingleton::Instance(); }

}  // namespace

SearchLayer* SearchLayer::create(IDelegate* delegate) {
    SearchLayer* layer = new SearchLayer();
    // Set before init, so that the delegate is in place for anything init does. The layer is
    // autoreleased only after init succeeds; the caller must add it to a parent or retain it to
    // keep it.
    layer->m_delegate = delegate;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SearchLayer::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = LoadLayout(kLayoutFile);
    if (!root) {
        return true;  // an empty window still closes with the back key
    }
    m_root = root;
    // The extra reference is dropped in the destructor, which needs the tree alive to reach the
    // edit box and the result list.
    m_root->retain();
    addChild(m_root);

    for (const char* close : {"btnBack", "btnCancel"}) {
        OnClick(Path(m_root, "imgTop", close), [this] { OnClickClose(); });
    }
    OnClick(Path(m_root, "imgTop", "btnDelete"), [this] { ClearText(); });
    OnClick(Path(m_root, "imgTop", "btnSearch"), [this] {
        // Tested at click time: the box is created further down, and stays null when the layout
        // has no panelText.
        if (m_editBox) {
            Search(m_editBox->getText());
        }
    });
    if (engine::Node* holder = Path(m_root, "imgTop", "panelText")) {
        LetTouchesPass(holder);
        const engine::Size size = holder->getContentSize();
        m_editBox = engine::ui::EditBox::create(size);
        m_editBox->setAnchorPoint(engine::Vec2(0, 0));
        m_editBox->setPosition(engine::Vec2(0, 0));
        m_editBox->setFontSize(28);
        m_editBox->setFontColor(engine::Color3B(0, 0, 0));
        m_editBox->setPlaceHolder("输入名称");
        m_editBox->setPlaceholderFontColor(engine::Color3B(127, 127, 127));
        m_editBox->setPlaceholderFontSize(28);
        m_editBox->setMaxLength(20);
        m_editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        m_editBox->setInputFlag(engine::ui::EditBox::InputFlag::SENSITIVE);
        m_editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::SEARCH);
        // The destructor resets this to null, so the box does not call a layer that is gone.
        m_editBox->setDelegate(this);
        holder->addChild(m_editBox);
    }
    for (const char* name : {"panelHot", "panelHistory", "panelResult"}) {
        engine::Node* panel = m_root->getChildByName(name);
        LetTouchesPass(panel);
        if (panel) {
            LetTouchesPass(panel->getChildByName("panel"));
        }
    }
    OnClick(Path(m_root, "panelHot", "btn"), [this] { UpdateHot(); });
    OnClick(Path(m_root, "panelHistory", "btn"), [this] { ClearHistory(); });
    Show(m_root->getChildByName("panelResult"), false);
    engine::Node* none = m_root->getChildByName("imgNone");
    Show(none, false);
    if (none) {
        OnClick(none->getChildByName("btn"), [this] { OnClickClose(); });
    }
    return true;
}

SearchLayer::~SearchLayer() {
    // Done here as well as in onExit, because a layer can be destroyed without having been on a
    // running scene.
    FableUploadData::GetInstance()->RemoveCallback(this);
    if (m_editBox) {
        m_editBox->setDelegate(nullptr);
    }
    if (VideoItemList* list = GetResultList()) {
        // This layer was given to the list as its owner in CreateResult; the link is cut before
        // the layer goes away.
        list->SetOwner(nullptr);
    }
    if (m_root) {
        m_root->release();
    }
}

void SearchLayer::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Entering again starts from the stored entries, not from a mix of those and the ones in
    // memory.
    m_history.clear();
    // The storage key depends on the video type, which only the delegate knows; without one the
    // history starts empty.
    if (m_delegate) {
        ReadHistory(m_history);
    }
    UpdateHistory();
    FableUploadData::GetInstance()->Load(this, "", FableUploadData::TYPE_HOT_LIST, MajorType());
}

void SearchLayer::onExit() {
    FableUploadData::GetInstance()->RemoveCallback(this);
    SwallowTouchLayerColor::onExit();
}

void SearchLayer::OnClickClose() {
    // Holds the layer through the call: removing it from its parent may drop the last other
    // reference while this method is still running. The delegate is told first, while the layer
    // still has its parent.
    retain();
    if (m_delegate) {
        m_delegate->OnSearchLayerExit();
    }
    removeFromParent();
    release();
}

// The list is found by name on each call and no pointer to it is kept. Null means that no search
// has had a match yet, or that the layout lacks the panel.
VideoItemList* SearchLayer::GetResultList() const {
    engine::Node* panel = m_root ? m_root->getChildByName("panelResult") : nullptr;
    return panel ? dynamic_cast<VideoItemList*>(panel->getChildByName(kResultListName)) : nullptr;
}

// Each video type has its own entry: type 2 is stored under fable_search_history_2.
std::string SearchLayer::HistoryKey(int videoType) { return kHistoryKeyPrefix + std::to_string(videoType); }

// Taken by value because the text is trimmed here, and because a history item's click passes its
// own string while UpdateHistory removes that item. Blank text returns early and leaves the panels
// as they are.
void SearchLayer::Search(std::string text) {
    StringUtil::Trim(text);
    if (text.empty()) {
        return;
    }
    // The stored form joins the entries by "|": a text holding one is searched but not kept.
    if (text.find('|') == std::string::npos) {
        // A repeated search moves to the front instead of appearing twice: with a, b, c in the
        // history, searching b gives b, a, c.
        auto same = std::find(m_history.begin(), m_history.end(), text);
        if (same != m_history.end()) {
            m_history.erase(same);
        }
        m_history.insert(m_history.begin(), text);
        WriteHistory(m_history);
        UpdateHistory();
    }
    CUtlVector<NiPointer<VideoData>> found;
    if (VideoDataManager* library = Library()) {
        for (int i = 0; i < library->GetCount(); ++i) {
            NiPointer<VideoData> video = library->GetDataByIndex(i);
            // A plain substring match on bytes, so upper and lower case differ.
            if (video->m_name.find(text) != std::string::npos) {
                found.AddToTail(video);
            }
        }
    }
    // Comes last because it hides the history panel that UpdateHistory may just have shown.
    CreateResult(found);
}

void SearchLayer::HideAll() {
    if (!m_root) {
        return;
    }
    for (const char* name : {"panelResult", "imgNone", "panelHot", "panelHistory"}) {
        Show(m_root->getChildByName(name), false);
    }
}

// Starts from all panels hidden, then shows either the nothing-found picture or the results, so
// the two never appear together.
void SearchLayer::CreateResult(const CUtlVector<NiPointer<VideoData>>& list) {
    HideAll();
    if (!m_root) {
        return;
    }
    if (list.Count() == 0) {
        Show(m_root->getChildByName("imgNone"), true);
        return;
    }
    engine::Node* panel = m_root->getChildByName("panelResult");
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    // The list is created at the first match and then reused; later searches only give it new
    // data.
    VideoItemList* results = GetResultList();
    if (!results) {
        results = VideoItemList::create(panel->getContentSize(), this);
        if (!results) {
            return;
        }
        results->setName(kResultListName);
        panel->addChild(results);
    }
    results->OnDataUpdated(list);
}

void SearchLayer::ReadHistory(std::vector<std::string>& history) const {
    const std::string stored = engine::KeyValueStore::getInstance()->getStringForKey(HistoryKey(MajorType()));
    StringUtil::Split(stored, "|", history);
}

void SearchLayer::WriteHistory(const std::vector<std::string>& history) const {
    std::string joined;
    // Only the first kShownHistory entries are stored, though m_history itself may grow longer
    // while the window is open. Since the newest come first, the oldest are the ones left out.
    for (size_t i = 0; i < history.size() && i < static_cast<size_t>(kShownHistory); ++i) {
        if (!history[i].empty()) {
            joined += (joined.empty() ? "" : "|") + history[i];
        }
    }
    engine::KeyValueStore::getInstance()->setStringForKey(HistoryKey(MajorType()), joined);
}

void SearchLayer::DeleteHistory() const {
    engine::KeyValueStore::getInstance()->deleteValueForKey(HistoryKey(MajorType()));
}

void SearchLayer::ClearHistory() {
    m_history.clear();
    // Writes an empty string under the key of the current video type; the other types keep their
    // histories.
    WriteHistory(m_history);
    Show(m_root ? m_root->getChildByName("panelHistory") : nullptr, false);
}

void SearchLayer::ClearText() {
    if (m_editBox) {
        m_editBox->setText("");
    }
    if (!m_root) {
        return;
    }
    Show(m_root->getChildByName("panelResult"), false);
    Show(m_root->getChildByName("imgNone"), false);
    Show(m_root->getChildByName("panelHot"), true);
    // Decides itself whether the history panel is shown, as it must stay hidden when there are no
    // entries.
    UpdateHistory();
}

void SearchLayer::UpdateHistory() {
    engine::Node* history = m_root ? m_root->getChildByName("panelHistory") : nullptr;
    if (!history) {
        return;
    }
    if (m_history.empty()) {
        history->setVisible(false);
        return;
    }
    history->setVisible(true);
    engine::Node* panel = history->getChildByName("panel");
    if (!panel) {
        return;
    }
    // The items are rebuilt from scratch on each call, so their names and tags match the current
    // order of m_history.
    panel->removeAllChildren();
    const float height = panel->getContentSize().height;
    for (size_t i = 0; i < m_history.size() && i < static_cast<size_t>(kShownHistory); ++i) {
        engine::Node* item = LoadLayout(kHistoryItemFile);
        if (!item) {
            return;
        }
        item->setName("history_" + std::to_string(i));
        SetText(item->getChildByName("txt"), m_history[i]);
        engine::Node* btn = item->getChildByName("btn");
        const engine::Size size = btn ? btn->getContentSize() : engine::Size();
        if (btn) {
            LetTouchesPass(btn);
            btn->setTag(static_cast<int>(i));
            // The text is captured, not the index, because Search reorders m_history and an index
            // could then mean another entry.
            const std::string entry = m_history[i];
            OnClick(btn, [this, entry] { Search(entry); });
        }
        // Items are stacked downwards from the panel's top by their centres. With a panel 300 high
        // and buttons 60 high, item 0 is at 300 - 30 = 270 and item 1 at 300 - (80 + 30) = 190.
        item->setPosition(engine::Vec2(size.width / 2, height - ((size.height + kGap) * i + size.height / 2)));
        panel->addChild(item);
    }
}

// Appends the service's ids and empties m_hotIds, so they are used once; a later call, as from the
// panel's button, draws at random until a new reply fills them again.
void SearchLayer::GetHotList(CUtlVector<int>& ids) {
    for (int i = 0; i < m_hotIds.Count(); ++i) {
        ids.AddToTail(m_hotIds[i]);
    }
    m_hotIds.RemoveAll();
    VideoDataManager* library = Library();
    const int count = library ? library->GetCount() : 0;
    // Makes one draw for each free place and does not repeat a draw that hits a known id, so the
    // result can be short: 7 service ids and 3 draws with one repeat give 9. Ten or more service
    // ids leave nothing to draw.
    for (int drawn = ids.Count(); drawn < kHotCount; ++drawn) {
        if (count == 0) {
            continue;  // nothing to draw from
        }
        const int id = library->GetDataByIndex(Vesk::RandomLong(0, count - 1))->m_id;
        if (!ids.HasElement(id)) {
            ids.AddToTail(id);
        }
    }
}

// Lays the hot videos out as buttons of varying width, filling rows from left to right and from
// the top down. rowTop and rowHeight are measured downwards from the panel's top edge, and
// rowWidth is the right edge of the last button placed.
void SearchLayer::UpdateHot() {
    engine::Node* panel = Path(m_root, "panelHot", "panel");
    if (!panel) {
        return;
    }
    panel->removeAllChildren();
    CUtlVector<int> ids;
    GetHotList(ids);
    VideoDataManager* library = Library();
    const engine::Size area = panel->getContentSize();
    int rows = 0;
    float rowWidth = 0;
    float rowTop = 0;
    float rowHeight = 0;
    for (int i = 0; i < ids.Count(); ++i) {
        NiPointer<VideoData> video = library ? library->GetData(ids[i]) : NiPointer<VideoData>();
        // The service may name a video the library does not hold; it is skipped and takes no room.
        if (!video) {
            continue;
        }
        engine::Node* item = LoadLayout(kHotItemFile);
        if (!item) {
            break;
        }
        auto* txt = dynamic_cast<engine::ui::Text*>(item->getChildByName("txt"));
        if (txt) {
            txt->setString(video->m_name);
        }
        engine::Node* btn = item->getChildByName("btn");
        engine::Size size = btn ? btn->getContentSize() : engine::Size();
        if (btn && txt) {
            // The button is sized to its text, which must already be set for the measured width to
            // be right.
            size = engine::Size(txt->getContentSize().width + 40, txt->getContentSize().height + 30);
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(btn)) {
                widget->ignoreContentAdaptWithSize(false);
            }
            btn->setContentSize(size);
        }
        // In an area 500 wide, buttons of 200 and 180 bring rowWidth to 220 and then 420; one of
        // 100 would need 540, so it opens the next row. The first button opens a row however wide
        // it is.
        const bool opensRow = rows == 0 || rowWidth + kGap + size.width > area.width;
        if (opensRow) {
            if (rows == kHotRows) {
                break;  // this one and the rest are left out
            }
            rowTop = rows == 0 ? kGap : rowTop + rowHeight + kGap;
            // A row takes its height from its first button, and the next row starts below that.
            rowHeight = size.height;
            rowWidth = 0;
            ++rows;
        }
        rowWidth += kGap + size.width;
        item->setName("hot_" + std::to_string(video->m_id));
        if (btn) {
            LetTouchesPass(btn);
            btn->setTag(video->m_id);
            const int id = video->m_id;
            OnClick(btn, [this, id] { PlayHot(id); });
        }
        // rowWidth already includes this button, so half its width is taken off to get the centre:
        // the 200 wide button above ends at 220 and is centred at 120.
        item->setPosition(engine::Vec2(rowWidth - size.width / 2, area.height - (rowTop + size.height / 2)));
        panel->addChild(item);
    }
    // Also runs when the loop ended early, so the history follows the rows that were really
    // placed.
    PlaceHistoryBelow(rowTop + rowHeight, rows > 0);
}

void SearchLayer::PlaceHistoryBelow(float hotBottomFromTop, bool anyHot) {
    engine::Node* hot = Path(m_root, "panelHot", "panel");
    engine::Node* history = m_root ? m_root->getChildByName("panelHistory") : nullptr;
    if (!hot || !history || !history->getParent()) {
        return;
    }
    const float height = history->getContentSize().height;
    if (!anyHot) {
        // Without hot rows there is nothing to sit under, and the panel goes to minus its own
        // height in its parent's space.
        history->setPositionY(-height);
        return;
    }
    // The hot panel's position is its top edge (anchored at its top), measured in the world.
    const float hotTop = hot->getParent()->convertToWorldSpace(hot->getPosition()).y;
    // With hotTop 900, rows reaching 160 down and a history 200 high, this gives 900 - (160 + 50)
    // - 200 = 490.
    const float worldY = hotTop - (hotBottomFromTop + kHistoryBelowHot) - height;
    // The two panels have different parents, so the world height is converted into the history's
    // own parent space; only y is used.
    const engine::Vec2 local = history->getParent()->convertToNodeSpace(engine::Vec2(0, worldY));
    history->setPositionY(local.y);
}

// Looks the video up again at click time, since the library may have changed after the button was
// made.
void SearchLayer::PlayHot(int id) {
    VideoDataManager* library = Library();
    NiPointer<VideoData> video = library ? library->GetData(id) : NiPointer<VideoData>();
    if (!video) {
        return;
    }
    CUtlVector<NiPointer<VideoData>> one;
    one.AddToTail(video);
    OnPlayVideo(one, id);
}

bool SearchLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Besides taking the touch, this cancels a delayed search still waiting in StartSearch, which
    // runs only while the flag is set.
    m_editing = false;
    return true;
}

void SearchLayer::editBoxEditingDidBegin(engine::ui::EditBox*) { m_editing = true; }

// Leaves m_editing set: clearing it here would make a StartSearch that comes afterwards drop the
// text.
void SearchLayer::editBoxEditingDidEnd(engine::ui::EditBox*) { Msg("SearchLayer: editing ended\n"); }

void SearchLayer::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {
    Msg("SearchLayer: text changed\n");
}

void SearchLayer::editBoxReturn(engine::ui::EditBox* box) {
    // The text is copied now, so the delayed search uses what was entered at return, whatever the
    // box holds by then.
    m_pendingText = box ? box->getText() : std::string();
    scheduleOnce([this](float) { StartSearch(); }, kSearchDelay, kSearchKey);
}

void SearchLayer::StartSearch() {
    if (m_editing) {
        Search(m_pendingText);
    }
}

// Likes and unlikes send the same request, so the flag is not needed; VideoDataManager::Parse sets
// the mark from the reply.
void SearchLayer::OnLike(int id, bool) {
    FableUploadData::GetInstance()->Load(this, std::to_string(id), FableUploadData::TYPE_PRAISE, MajorType());
}

void SearchLayer::OnCollect(int id, bool collected) {
    FableUploadData::GetInstance()->Load(this, std::to_string(id),
                                         collected ? FableUploadData::TYPE_COLLECT : FableUploadData::TYPE_UNCOLLECT,
                                         MajorType());
}

void SearchLayer::OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) {
    if (!m_delegate) {
        return;
    }
    // The window is hidden, not closed, and its tag goes to the delegate as the opener's. Without
    // a delegate nothing plays and no hit is reported.
    setVisible(false);
    m_delegate->ChangeToVideoPlayScene(list, id, getTag());
    FableUploadData::GetInstance()->Load(this, std::to_string(id), FableUploadData::TYPE_SEARCH_HIT, MajorType());
}

void SearchLayer::OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) {
    // Null bytes mean the request failed. A failed hot list request returns here too, so it does
    // not reach UpdateHot.
    if (!bytes) {
        // A like or favourite from the results that the service did not take goes back, as in the main list.
        FablePageLayer::TakeBackFailedMark(data, type);
        return;
    }
    if (type != FableUploadData::TYPE_HOT_LIST) {
        return;
    }
    Msg("SearchLayer: hot list of %zu bytes\n", bytes->size());
    rapidjson::Document doc;
    int error = 0;
    // A parse error is logged without returning: the document then yields no ids, and UpdateHot
    // fills the panel with random picks.
    if (!fable::ReadReply(bytes, doc, &error)) {
        Msg("GetParseError %d\n", error);
    }
    if (doc.IsArray()) {
        for (const rapidjson::Value& entry : doc.GetArray()) {
            if (!entry.IsObject() || !entry.HasMember("videoid") || !entry["videoid"].IsInt()) {
                continue;
            }
            const int id = entry["videoid"].GetInt();
            // Each id is kept once, so a video named twice by the service gets one button.
            if (!m_hotIds.HasElement(id)) {
                m_hotIds.AddToTail(id);
            }
        }
    }
    // A reply came: the hot list is drawn, with random picks only when it named nothing usable.
    UpdateHot();
}
