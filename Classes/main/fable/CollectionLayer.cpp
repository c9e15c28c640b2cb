/*
 * Shows the collected videos in a VideoItemList and lets the user play them or remove several
 * together. loadUI builds the widgets and hands the list its first data; from then on the buttons
 * switch between normal and delete mode. A confirmed deletion sends the selected ids through
 * FableUploadData, and the reply in OnGotData updates VideoDataManager, from which ShowCollected
 * refreshes the view. The list itself is not kept in a member but looked up in the node tree.
 */
#include "fable/CollectionLayer.h"

#include <cstdio>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "fable/FableWidgets.h"
#include "fable/VideoReply.h"
#include "util/ModalAlertDialog.h"
#include "util/ResourceUtil.h"

namespace {

using fable_widgets::Path;
using fable_widgets::Show;
using fable_widgets::OnClick;

// Reads the collection afresh on each call, so callers see what the last parsed reply left;
// without a manager the result is empty.
CUtlVector<NiPointer<VideoData>> Collected() {
    CUtlVector<NiPointer<VideoData>> out;
    if (VideoDataManager* list = VideoDataManagerSingleton::Instance()) {
        list->GetCollectedDataList(out, true);
    }
    return out;
}

}  // namespace

// The layer is deleted directly when init fails, because it has not yet been given to the
// autorelease pool. On success the caller must add it to a parent or retain it to keep it.
CollectionLayer* CollectionLayer::create(IDelegate* delegate) {
    CollectionLayer* layer = new CollectionLayer();
    layer->m_delegate = delegate;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CollectionLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    loadUI();
    return true;
}

// The list is found through m_root, so its owner must be cleared before the root is released. A
// list that something else still holds then has no pointer to a destroyed layer.
CollectionLayer::~CollectionLayer() {
    FableUploadData::GetInstance()->RemoveCallback(this);
    if (VideoItemList* list = GetVideoItemList()) {
        list->SetOwner(nullptr);
    }
    if (m_root) {
        m_root->release();
    }
}

// The callback is withdrawn here as well as in the destructor, since a layer can leave the scene
// long before it is destroyed, or be destroyed without ever having entered it.
void CollectionLayer::onExit() {
    engine::Layer::onExit();
    FableUploadData::GetInstance()->RemoveCallback(this);
}

// Without a layout the members stay null and init still succeeds, giving an empty layer; the other
// methods therefore check the widgets they use.
void CollectionLayer::loadUI() {
    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayoutFile);
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        Warning("CollectionLayer: no layout %s\n", kLayoutFile);
        return;
    }
    m_root = root;
    // This reference keeps the widget pointers taken from the tree valid until the destructor,
    // even after the root leaves its parent.
    m_root->retain();
    m_bottomBar = m_root->getChildByName("bottomBar");
    Show(m_bottomBar, false);
    m_selectAll = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "bottomBar", "checkSelectAll"));
    if (m_selectAll) {
        m_selectAll->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (VideoItemList* list = GetVideoItemList()) {
                list->SelectAll(type == engine::ui::CheckBox::EventType::SELECTED);
            }
            UpdateDeleteLabel();
        });
    }
    m_deleteLabel = dynamic_cast<engine::ui::Text*>(Path(m_root, "bottomBar", "Text_10"));
    OnClick(Path(m_root, "bottomBar", "btnDelete"), [this] {
        ModalAlertDialog::Confirm(kDeleteQuestion, this, menu_selector(CollectionLayer::OnConfirmDelete),
                                  menu_selector(CollectionLayer::OnCancelDelete));
    });
    const CUtlVector<NiPointer<VideoData>> collected = Collected();
    OnClick(Path(m_root, "Image_3", "Button_1_0"), [this] { closeLayer(); });
    m_deleteMode = Path(m_root, "Image_3", "Button_5");
    m_cancelDelete = Path(m_root, "Image_3", "Button_9");
    Show(m_deleteMode, collected.Count() > 0);
    Show(m_cancelDelete, false);
    OnClick(m_deleteMode, [this] { EnterDeleteMode(); });
    OnClick(m_cancelDelete, [this] { LeaveDeleteMode(); });
    m_none = m_root->getChildByName("none");
    Show(m_none, collected.Count() == 0);
    if (m_none) {
        OnClick(m_none->getChildByName("btn"), [this] { closeLayer(); });
    }
    engine::Node* panel = m_root->getChildByName("Panel_1");
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(panel)) {
        widget->setSwallowTouches(false);
        widget->setPropagateTouchEvents(true);
    }
    engine::Node* holder = m_root->getChildByName("Image_2");
    if (panel && holder) {
        // The list takes its size from Panel_1 but hangs under Image_2, with tag 1, by which
        // GetVideoItemList finds it again.
        if (VideoItemList* list = VideoItemList::create(panel->getContentSize(), this)) {
            list->EnableLikeButtton(false);
            list->EnableCollectButton(false);
            list->OnDataUpdated(collected);
            holder->addChild(list, 0, 1);
        }
    }
    UpdateDeleteLabel();
    addChild(m_root);
}

VideoItemList* CollectionLayer::GetVideoItemList() const {
    engine::Node* holder = m_root ? m_root->getChildByName("Image_2") : nullptr;
    return holder ? dynamic_cast<VideoItemList*>(holder->getChildByTag(1)) : nullptr;
}

// The delegate's handler or removeFromParent may drop the last other reference, so the layer holds
// itself until the end of the call.
void CollectionLayer::closeLayer() {
    retain();
    if (m_delegate) {
        setVisible(false);
        m_delegate->OnCollectionLayerExit();
    }
    removeFromParent();
    release();
}

void CollectionLayer::Close() { closeLayer(); }

void CollectionLayer::EnterDeleteMode() {
    if (VideoItemList* list = GetVideoItemList()) {
        list->ShowSelectButton(true);
    }
    Show(m_deleteMode, false);
    Show(m_cancelDelete, true);
    Show(m_bottomBar, true);
    UpdateDeleteLabel();
}

// The collection is counted again because the delete button must stay hidden when nothing is left
// to delete.
void CollectionLayer::LeaveDeleteMode() {
    if (VideoItemList* list = GetVideoItemList()) {
        list->ShowSelectButton(false);
    }
    Show(m_cancelDelete, false);
    Show(m_deleteMode, Collected().Count() > 0);
    Show(m_bottomBar, false);
    if (m_selectAll) {
        m_selectAll->setSelected(false);
    }
    UpdateDeleteLabel();
}

// Without a list the label shows 0. The text needs at most 20 bytes in UTF-8: 7 up to the opening
// bracket, 11 for the longest int, the closing bracket and the terminator.
void CollectionLayer::UpdateDeleteLabel() {
    int selected = 0;
    if (VideoItemList* list = GetVideoItemList()) {
        CUtlVector<NiPointer<VideoData>> out;
        list->GetSelectDataList(out);
        selected = out.Count();
    }
    if (m_deleteLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "删除(%d)", selected);
        m_deleteLabel->setString(text);
    }
}

// Carries the list's own state back to the check box, the opposite direction to the box's listener
// in loadUI.
void CollectionLayer::OnSelectedAll(bool all) {
    if (m_selectAll) {
        m_selectAll->setSelected(all);
    }
    UpdateDeleteLabel();
}

// The selection is read before LeaveDeleteMode hides the select buttons. Ids 3, 7 and 9 are sent
// as "3,7,9"; an empty selection sends nothing. The shown videos change later, when the reply
// arrives.
void CollectionLayer::OnConfirmDelete(engine::Ref*) {
    CUtlVector<NiPointer<VideoData>> selected;
    if (VideoItemList* list = GetVideoItemList()) {
        list->GetSelectDataList(selected);
    }
    if (selected.Count() > 0) {
        std::string ids;
        for (int i = 0; i < selected.Count(); ++i) {
            ids += (i ? "," : "") + std::to_string(selected[i]->m_id);
        }
        FableUploadData::GetInstance()->Load(this, ids, FableUploadData::TYPE_UNCOLLECT_SEVERAL,
                                             m_delegate ? m_delegate->GetMajorType() : 0);
    }
    LeaveDeleteMode();
}

void CollectionLayer::OnCancelDelete(engine::Ref*) { LeaveDeleteMode(); }

// The layer is hidden, not removed, and its tag goes along so that the delegate can tell which
// layer opened the player.
void CollectionLayer::OnPlayVideo(const CUtlVector<NiPointer<VideoData>>& list, int id) {
    if (!m_delegate) {
        return;
    }
    setVisible(false);
    m_delegate->ChangeToVideoPlayScene(list, id, getTag());
}

void CollectionLayer::OnGotData(const std::vector<char>* bytes, const std::string& /*data*/,
                                FableUploadData::TYPE type) {
    if (!bytes) {
        return;
    }
    Msg("CollectionLayer: reply to kind %d, %zu bytes\n", static_cast<int>(type), bytes->size());
    rapidjson::Document doc;
    int error = 0;
    if (!fable::ReadReply(bytes, doc, &error)) {
        Msg("GetParseError %d\n", error);
    }
    if (VideoDataManager* list = VideoDataManagerSingleton::Instance()) {
        list->Parse(doc, type);
    }
    ShowCollected();
}

// The delete button stays hidden while the cancel button is visible, so a reply that arrives in
// delete mode does not show both.
void CollectionLayer::ShowCollected() {
    const CUtlVector<NiPointer<VideoData>> collected = Collected();
    if (VideoItemList* list = GetVideoItemList()) {
        list->OnDataUpdated(collected);
    }
    Show(m_none, collected.Count() == 0);
    Show(m_deleteMode, collected.Count() > 0 && !(m_cancelDelete && m_cancelDelete->isVisible()));
}
