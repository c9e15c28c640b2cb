/*
 * Runs the main list screen: it binds the widgets of one layout to handlers and keeps a filter
 * index and a sort index. When the filter, the sort or the library data changes,
 * UpdateVideoItemList rebuilds the shown records from the shared VideoDataManager and hands them
 * to the item list. Selecting for download is a mode that StartSelection opens and CancelSelection
 * closes. Likes and favourites go out through FableUploadData with the video id as text, and
 * OnGotData either passes the reply to the manager or takes the mark back. Widgets are looked up
 * once in loadUI and may be null, so handlers test them before use.
 */
#include "fable/FablePageLayer.h"

#include <algorithm>

#include "base/Spew.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Text.h"
#include "fable/FableWidgets.h"
#include "fable/DownloadManager.h"
#include "fable/VideoReply.h"
#include "util/ModalAlertDialog.h"
#include "util/NetworkToolUtil.h"
#include "util/ResourceUtil.h"
#include "util/ServerConfig.h"
#include "util/SimpleTipsUtil.h"

namespace {

using fable_widgets::Path;
using fable_widgets::Show;
using fable_widgets::OnClick;

// The one reachability status for which OnClickDownload asks first; with any other value the
// download starts without a question.
constexpr int kReachableMobile = 2;
const engine::Color4F kTipColour(0, 0, 0, 1);

}  // namespace

// A layer whose init fails is deleted by hand because it has not been autoreleased yet. On success
// the caller must add it to a parent or retain it, or the pool frees it.
FablePageLayer* FablePageLayer::create(IDelegate* delegate) {
    FablePageLayer* layer = new FablePageLayer();
    layer->m_delegate = delegate;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The upload queue holds a plain pointer to this layer, so it is cleared first. The list is told
// that its owner is gone before the layout is released, because the list hangs below that layout.
FablePageLayer::~FablePageLayer() {
    FableUploadData::GetInstance()->RemoveCallback(this);
    if (m_list) {
        m_list->SetOwner(nullptr);
    }
    if (m_root) {
        m_root->release();
    }
}

// The layout is built on the first entry, not in init. m_root marks it as built, so entering again
// keeps the widgets, filter and sort; if loading failed, m_root is still null and the next entry
// tries again.
void FablePageLayer::onEnter() {
    engine::Layer::onEnter();
    if (!m_root) {
        loadUI();
    }
}

// Requests still waiting for a reply are dropped when the screen goes. The destructor does the
// same for a layer that is destroyed without this call; a second removal finds nothing.
void FablePageLayer::onExit() {
    FableUploadData::GetInstance()->RemoveCallback(this);
    engine::Layer::onExit();
}

void FablePageLayer::loadUI() {
    // The search path is needed only while the layout loads. It is popped before the null check,
    // so a failed load does not leave it behind.
    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayoutFile);
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        Warning("FablePageLayer: no layout %s; the screen stays empty\n", kLayoutFile);
        return;
    }
    m_root = root;
    // This reference belongs to the layer, next to the one addChild takes, and is given back in
    // the destructor.
    m_root->retain();
    addChild(m_root);

    OnClick(Path(m_root, "Image_1", "Button_1"), [this] {
        if (m_delegate) {
            m_delegate->Exit();
        }
    });
    const int majorType = m_delegate ? m_delegate->GetMajorType() : 0;
    if (auto* title = dynamic_cast<engine::ui::Text*>(Path(m_root, "Image_1", "Text_1"))) {
        title->setString(ServerConfig::Instance()->GetSubjectVideoNameByType(majorType));
    }
    m_startSelect = Path(m_root, "Image_1", "Button_13");
    m_cancelSelect = Path(m_root, "Image_1", "Button_14");
    OnClick(m_startSelect, [this] { StartSelection(); });
    OnClick(m_cancelSelect, [this] { CancelSelection(); });

    for (int i = 0; i < 3; ++i) {
        // Three rows of boxes share the index i: for i = 1 these are CheckBox_2 (filter),
        // CheckBox_14 (sort button) and CheckBox_11 (sort menu item). The index is also stored as
        // the tag, which later becomes m_filter or m_sort, so the order of the names fixes what
        // each box does.
        const std::string filter = "CheckBox_" + std::to_string(1 + i);
        const std::string sortButton = "CheckBox_" + std::to_string(13 + i);
        const std::string sortItem = "CheckBox_" + std::to_string(10 + i);
        m_filterBoxes[i] = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "Image_5", filter.c_str()));
        m_sortButtons[i] = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "Image_3", sortButton.c_str()));
        m_sortBoxes[i] = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "Panel_3", sortItem.c_str()));
        if (engine::ui::CheckBox* box = m_filterBoxes[i]) {
            box->setTag(i);
            box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType type) {
                OnFilter(box, type == engine::ui::CheckBox::EventType::SELECTED);
            });
        }
        if (engine::ui::CheckBox* box = m_sortButtons[i]) {
            box->setTag(i);
            box->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
                OnSortButton(type == engine::ui::CheckBox::EventType::SELECTED);
            });
        }
        if (engine::ui::CheckBox* box = m_sortBoxes[i]) {
            box->setTag(i);
            box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType type) {
                OnSortMenu(box, type == engine::ui::CheckBox::EventType::SELECTED);
            });
        }
    }
    m_filterMarker = Path(m_root, "Image_5", "Image_4");
    // The three window buttons differ only in the delegate method they call, so that method is
    // passed to LeaveFor, which does the common clean-up.
    OnClick(Path(m_root, "Image_5", "Button_2"), [this] { LeaveFor(&IDelegate::ChangeToSearchScene); });
    OnClick(Path(m_root, "Image_5", "Button_3"), [this] { LeaveFor(&IDelegate::ChangeToDownloadingScene); });
    OnClick(Path(m_root, "Image_5", "Button_4"), [this] { LeaveFor(&IDelegate::ChangeToCollectionScene); });
    m_count = dynamic_cast<engine::ui::Text*>(Path(m_root, "Image_3", "Text_2"));

    m_sortMenu = m_root->getChildByName("Panel_3");
    m_bottomBar = m_root->getChildByName("bottomBar");
    m_selectAll = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "bottomBar", "checkSelectAll"));
    m_download = Path(m_root, "bottomBar", "btnDownload");
    if (m_selectAll) {
        m_selectAll->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (m_list) {
                m_list->SelectAll(type == engine::ui::CheckBox::EventType::SELECTED);
            }
        });
    }
    OnClick(m_download, [this] { OnClickDownload(); });
    // The screen starts outside selection mode with the sort menu closed, whatever the layout file
    // shows.
    Show(m_sortMenu, false);
    Show(m_bottomBar, false);
    Show(m_cancelSelect, false);

    if (engine::Node* panel = m_root->getChildByName("Panel_1")) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(panel)) {
            // The panel only frames the list, so it does not keep touches from other listeners.
            widget->setSwallowTouches(false);
            widget->setPropagateTouchEvents(true);
        }
        // The list takes the panel's size and reports to this layer. The panel holds the
        // reference; m_list is a plain pointer that is good only while the panel keeps its child.
        m_list = VideoItemList::create(panel->getContentSize(), this);
        if (m_list) {
            panel->addChild(m_list, 0, 1);
        }
    }
    // The list may have arrived before the layout was built.
    if (VideoDataManagerSingleton::Instance() && VideoDataManagerSingleton::Instance()->GetCount() > 0) {
        UpdateVideoItemList(true);
    }
}

// Filter 1 takes the records not watched, 2 the watched ones, anything else the whole library.
// Sort 0 leaves them as the manager gave them, 1 orders by watch count and 2 by like count,
// highest first. Without a manager, out stays as the caller passed it.
void FablePageLayer::GetFiltedDataList(CUtlVector<NiPointer<VideoData>>& out) const {
    VideoDataManager* all = VideoDataManagerSingleton::Instance();
    if (!all) {
        return;
    }
    if (m_filter == 1) {
        all->GetWatchedDataList(out, false);
    } else if (m_filter == 2) {
        all->GetWatchedDataList(out, true);
    } else {
        all->GetDataList(out);
    }
    if (m_sort == 0) {
        return;
    }
    // The sort works on a copy of the pointers, not of the records. With like counts A 5, B 9, C 5
    // the result is B, A, C: A stays before C because it came first.
    std::vector<NiPointer<VideoData>> sorted(out.Base(), out.Base() + out.Count());
    const bool byWatch = m_sort == 1;
    std::stable_sort(sorted.begin(), sorted.end(), [byWatch](const NiPointer<VideoData>& a, const NiPointer<VideoData>& b) {
        // The comparison has to be strict: with >= two equal counts would each come before the
        // other, which the sort does not allow.
        return byWatch ? a->m_watchNum > b->m_watchNum : a->m_praiseNum > b->m_praiseNum;
    });
    // Emptied before the sorted records go back in, otherwise each would appear twice.
    out.RemoveAll();
    for (const auto& record : sorted) {
        out.AddToTail(record);
    }
}

// Does nothing until the layout exists; data that arrives earlier is picked up at the end of
// loadUI. Pass true when the set of records may change, which ends the list's selection display,
// and false when only the order does.
void FablePageLayer::UpdateVideoItemList(bool resetSelection) {
    if (!m_list) {
        return;
    }
    if (resetSelection) {
        m_list->ShowSelectButton(false);
    }
    CUtlVector<NiPointer<VideoData>> shown;
    GetFiltedDataList(shown);
    m_list->OnDataUpdated(shown);
    if (m_count) {
        // Counts the records left after filtering, not the whole library: 12 of them give
        // "共12个视频".
        m_count->setString("共" + std::to_string(shown.Count()) + "个视频");
    }
}

// A tap on the box already chosen arrives here as off and is undone without rebuilding the list.
// For a new choice m_filter has to be set first, because both UpdateVideoItemList and
// CancelSelection read it.
void FablePageLayer::OnFilter(engine::ui::CheckBox* box, bool on) {
    if (!on) {
        box->setSelected(true);  // one filter is always chosen
        return;
    }
    m_filter = box->getTag();
    for (engine::ui::CheckBox* other : m_filterBoxes) {
        if (other) {
            other->setSelected(other == box);
        }
    }
    UpdateVideoItemList(true);
    if (m_filterMarker) {
        // A second tap within the 0.1 seconds would leave two moves pulling at the marker, so the
        // running one is stopped. Only x changes; the marker keeps its height.
        m_filterMarker->stopAllActions();
        m_filterMarker->runAction(
            engine::MoveTo::create(0.1f, engine::Vec2(box->getPositionX(), m_filterMarker->getPositionY())));
    }
    // Leaves selection mode, since the rows it applied to have been replaced. With the watched
    // filter (2) the start button stays hidden, so no download selection can begin there.
    CancelSelection();
    Show(m_startSelect, m_filter != 2);
}

void FablePageLayer::OnSortButton(bool on) { Show(m_sortMenu, on); }

// Unlike a filter, the current sort may be picked again: its box is checked again and the list is
// rebuilt in the same order.
void FablePageLayer::OnSortMenu(engine::ui::CheckBox* box, bool on) {
    HideSortMenu();
    if (!on) {
        box->setSelected(true);
    }
    m_sort = box->getTag();
    for (int i = 0; i < 3; ++i) {
        if (m_sortBoxes[i]) {
            m_sortBoxes[i]->setSelected(i == m_sort);
        }
        // Button i stands for sort i, so only the one for the current order is visible. After
        // picking item 2, buttons 0 and 1 are hidden and button 2 reopens the menu.
        if (m_sortButtons[i]) {
            m_sortButtons[i]->setVisible(i == m_sort);
            m_sortButtons[i]->setSelected(false);
        }
    }
    // The same records in another order, so a running selection mode is not ended.
    UpdateVideoItemList(false);
}

// The buttons are unchecked along with hiding the menu. One left checked would report off at the
// next tap, and the menu would need a second tap to open.
void FablePageLayer::HideSortMenu() {
    Show(m_sortMenu, false);
    for (engine::ui::CheckBox* button : m_sortButtons) {
        if (button) {
            button->setSelected(false);
        }
    }
}

// The sort menu is closed first so that it does not stay open over the selection. CancelSelection
// is the counterpart and must undo whatever is added here.
void FablePageLayer::StartSelection() {
    HideSortMenu();
    Show(m_startSelect, false);
    Show(m_bottomBar, true);
    Show(m_cancelSelect, true);
    if (m_list) {
        m_list->ShowSelectButton(true);
    }
}

// Also called when no selection is running, by OnFilter, LeaveFor and OnPlayVideo, so it sets the
// final state instead of toggling. The select-all box is cleared so that the next selection does
// not start with it checked.
void FablePageLayer::CancelSelection() {
    Show(m_startSelect, m_filter != 2);
    Show(m_bottomBar, false);
    Show(m_cancelSelect, false);
    if (m_selectAll) {
        m_selectAll->setSelected(false);
    }
    if (m_list) {
        m_list->ShowSelectButton(false);
    }
}

// The network is checked at the moment of the tap. While the dialog is open the selection stays as
// it is, because DownloadSelected reads it only after the answer.
void FablePageLayer::OnClickDownload() {
    if (NetworkToolUtil::GetCurrentReachabilityStatus() == kReachableMobile) {
        ModalAlertDialog::Confirm(kMobileDataWarning, this, menu_selector(FablePageLayer::OnConfirmDownload),
                                  menu_selector(FablePageLayer::OnCancelDownload));
        return;
    }
    DownloadSelected();
}

void FablePageLayer::OnConfirmDownload(engine::Ref*) { DownloadSelected(); }

// Declining ends the selection mode as well, not just this download.
void FablePageLayer::OnCancelDownload(engine::Ref*) { CancelSelection(); }

// With nothing selected it returns before the tip and leaves the selection mode open, so the user
// can still pick videos.
void FablePageLayer::DownloadSelected() {
    if (!m_list) {
        return;
    }
    CUtlVector<NiPointer<VideoData>> selected;
    m_list->GetSelectDataList(selected);
    if (selected.Count() == 0) {
        return;
    }
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    // Only the video path of each record goes to the queue, which is the one FablePageScene starts
    // and stops.
    for (int i = 0; i < selected.Count(); ++i) {
        videos->Add(selected[i]->m_videoPath, nullptr);
    }
    SimpleTipsUtil::CreateTips("已加入下载列表", 0, nullptr, kTipColour);
    CancelSelection();
}

// Hiding comes before the call: when the window cannot be created, the scene shows this layer
// again from inside the call, and hiding afterwards would undo that. Without a delegate nothing is
// hidden, since nobody would bring the layer back.
void FablePageLayer::LeaveFor(void (IDelegate::*open)()) {
    if (!m_delegate) {
        return;
    }
    setVisible(false);
    CancelSelection();
    HideSortMenu();
    (m_delegate->*open)();
}

// The layer passes its own tag along, so that closing the player can show the window it was opened
// from. It is hidden before the call for the same reason as in LeaveFor.
void FablePageLayer::OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) {
    setVisible(false);
    CancelSelection();
    HideSortMenu();
    if (m_delegate) {
        m_delegate->ChangeToVideoPlayScene(list, id, getTag());
    }
}

// The id travels as text and comes back unchanged in OnGotData, where a failure uses it to find
// the record.
void FablePageLayer::OnLike(int id, bool) {
    FableUploadData::GetInstance()->Load(this, std::to_string(id), FableUploadData::TYPE_PRAISE,
                                         m_delegate ? m_delegate->GetMajorType() : 0);
}

// The flag is the new state of the box and picks the request: true adds the favourite, false
// deletes it.
void FablePageLayer::OnCollect(int id, bool collected) {
    FableUploadData::GetInstance()->Load(this, std::to_string(id),
                                         collected ? FableUploadData::TYPE_COLLECT : FableUploadData::TYPE_UNCOLLECT,
                                         m_delegate ? m_delegate->GetMajorType() : 0);
}

// The opposite direction to the box's listener in loadUI: here the list reports and the box
// follows.
void FablePageLayer::OnSelectedAll(bool all) {
    if (m_selectAll) {
        m_selectAll->setSelected(all);
    }
}

// Needs no layer, only the id text and the kind of the failed request. If the manager no longer
// has the record, the tip still appears.
void FablePageLayer::TakeBackFailedMark(const std::string& data, FableUploadData::TYPE type) {
    VideoDataManager* list = VideoDataManagerSingleton::Instance();
    NiPointer<VideoData> record = list ? list->GetData(std::atoi(data.c_str())) : NiPointer<VideoData>();
    if (type == FableUploadData::TYPE_PRAISE) {
        if (record) {
            record->m_praised = false;
            record->NotifyUpdate();
        }
        SimpleTipsUtil::CreateTips("点赞失败,请稍后再试", 0, nullptr, kTipColour);
    } else if (type == FableUploadData::TYPE_COLLECT || type == FableUploadData::TYPE_UNCOLLECT) {
        if (record) {
            // Back to the state before the tap: a failed add gives false, a failed removal gives
            // true.
            record->m_collected = type == FableUploadData::TYPE_UNCOLLECT;
            record->NotifyUpdate();
        }
        SimpleTipsUtil::CreateTips("收藏失败,请稍后再试", 0, nullptr, kTipColour);
    }
}

void FablePageLayer::OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) {
    if (!bytes) {
        // The service did not take it: what the box showed ahead of the reply is taken back.
        TakeBackFailedMark(data, type);
        return;
    }
    VideoDataManager* list = VideoDataManagerSingleton::Instance();
    Msg("FablePageLayer: reply to kind %d, %zu bytes\n", static_cast<int>(type), bytes->size());
    rapidjson::Document doc;
    fable::ReadReply(bytes, doc);
    // Only a result of 1 brings a tip. A removed favourite succeeds silently, although its failure
    // does show one.
    if (list && list->Parse(doc, type) == 1) {
        if (type == FableUploadData::TYPE_COLLECT) {
            SimpleTipsUtil::CreateTips("收藏成功", 0, nullptr, kTipColour);
        } else if (type == FableUploadData::TYPE_PRAISE) {
            SimpleTipsUtil::CreateTips("点赞成功", 0, nullptr, kTipColour);
        }
    }
}
