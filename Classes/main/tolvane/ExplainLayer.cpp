/*
 * Builds the explanation popup and fills it when the week's data arrives. The first onEnter sends
 * the request; OnInfoListDone then builds one tall list item from the reply, hooks up the day tabs
 * and slides the popup in, while OnError hides it. Entry 0 of m_explanations feeds the title and
 * the main text, and entry i belongs to tab i. A tap on a tab goes through OnClick to SelectTab,
 * which reads the stored entries again.
 */
#include "tolvane/ExplainLayer.h"

#include <cmath>
#include <new>

#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "util/ResourceUtil.h"

namespace tolvane {

namespace {

constexpr float kContentWidth = 950.0f;
constexpr float kContentHeight = 750.0f;
constexpr float kTextWidth = 940.0f;
constexpr float kTabsTop = -115.0f;
constexpr int kTabs = 7;
const char* const kFolder = "tolvane/explain";

// The tabs are named from 1 in the layout, "zhou1" to "zhou7", so i is also the index into
// m_explanations.
engine::Node* Tab(engine::Node* tabs, int i) { return tabs->getChildByName("zhou" + std::to_string(i)); }

std::string TextOf(engine::Node* node, const char* name) {
    auto* text = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName(name)) : nullptr;
    return text ? text->getString() : std::string();
}

void SetText(engine::Node* node, const char* name, const std::string& value) {
    if (auto* text = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName(name)) : nullptr) {
        text->setString(value);
    }
}

}  // namespace

ExplainLayer* ExplainLayer::CreateLayer(int weekId) {
    ExplainLayer* layer = new (std::nothrow) ExplainLayer(weekId);
    if (!layer) {
        return nullptr;
    }
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ExplainLayer::init() {
    if (!SlidingPopup::init()) {
        return false;
    }
    setName(kName);
    // The folder is on the search path only while the layout loads; each push needs its pop, or
    // later image lookups would go on searching here.
    ResourceUtil::PuseImageSearchPath(kFolder);
    PlaceRoot(engine::ui::LayoutLoader::createNode("vrp_tanceng1.csb"));
    ResourceUtil::PopImageSearchPath();
    return true;
}

void ExplainLayer::onEnter() {
    SlidingPopup::onEnter();
    // onEnter runs again whenever the node re-enters a running scene; the flag keeps it to one
    // request and one list item.
    if (!m_asked) {
        m_asked = true;
        m_downloader->ReqData(m_weekId);
    }
}

void ExplainLayer::OnInfoListDone(const std::vector<ExplainInfoDownloader::info_t>& explanations) {
    if (!m_root || IsLeaving()) {
        return;
    }
    // The argument refers to a local of the downloader's OnGotData, so a copy is kept for the tab
    // taps that come later.
    m_explanations = explanations;
    if (!m_explanations.empty()) {
        if (engine::Node* header = m_root->getChildByName("Image_2")) {
            SetText(header, "Text_1", m_explanations[0].Title);
        }
    }
    auto* list = dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1"));
    if (!list) {
        ShowAction();
        return;
    }
    StyleList(list);

    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setContentSize(engine::Size(kContentWidth, kContentHeight));
    layout->setSwallowTouches(false);
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* content = engine::ui::LayoutLoader::createNode("tanceng1.csb");
    ResourceUtil::PopImageSearchPath();
    if (content) {
        content->setName("content_node");
        layout->addChild(content);
        float height = 0.0f;
        if (auto* text = dynamic_cast<engine::ui::Text*>(content->getChildByName("Text_18"))) {
            text->setString(m_explanations.empty() ? std::string() : m_explanations[0].Explain);
            const engine::Size line = text->getAutoRenderSize();
            // Estimates the wrapped height from the unwrapped size, so it is measured before the
            // fixed size is set. A text 2000 wide and 40 high gives ceil(2000 / 940) = 3 lines and
            // a height of 120, which puts the tabs at -115 - 120 = -235. An empty text of width 0
            // takes no height.
            height = std::ceil(line.width / kTextWidth) * line.height;
            text->ignoreContentAdaptWithSize(false);
            text->setContentSize(engine::Size(kTextWidth, height));
        }
        if (engine::Node* tabs = content->getChildByName("Node_1")) {
            tabs->setPositionY(kTabsTop - height);
            // Only tabs with an entry become clickable: a reply of 3 entries enables tabs 1 and 2.
            for (int i = 1; i < static_cast<int>(m_explanations.size()) && i <= kTabs; ++i) {
                auto* tab = dynamic_cast<engine::ui::Widget*>(Tab(tabs, i));
                if (!tab) {
                    continue;
                }
                tab->setTag(i);
                tab->setTouchEnabled(true);
                tab->setSwallowTouches(false);
                tab->addClickEventListener([this](engine::Ref* sender) { OnClick(sender); });
                if (engine::Node* mark = tab->getChildByName("Image_5")) {
                    mark->setVisible(i == 1);
                }
            }
            if (m_explanations.size() > 1) {
                SelectTab(tabs, 1);
            }
        }
        // The content hangs downwards from its origin, with the tabs at negative y, so the origin
        // goes to the top edge of the item.
        content->setPositionY(kContentHeight);
    }
    list->pushBackCustomItem(layout);
    m_wrapper->SetListView(list);
    ShowAction();
}

void ExplainLayer::SelectTab(engine::Node* tabs, int idx) {
    for (int i = 1; i <= kTabs; ++i) {
        engine::Node* tab = Tab(tabs, i);
        if (!tab) {
            continue;
        }
        if (engine::Node* mark = tab->getChildByName("Image_5")) {
            mark->setVisible(i == idx);
        }
        // All tabs are visited to clear the old mark, but the highlight and texts are set only for
        // the chosen one, and only if it has an entry.
        if (i != idx || idx >= static_cast<int>(m_explanations.size())) {
            continue;
        }
        if (engine::Node* highlight = tabs->getChildByName("Image_1")) {
            highlight->setPositionX(tab->getPositionX());
        }
        SetText(tabs, "Text_18_0_0",
                TextOf(tab, "Text_4") + "：" + TextOf(tab, "Text_5") + "《" + m_explanations[idx].Title + "》");
        SetText(tabs, "Text_18_0", m_explanations[idx].Explain);
    }
}

void ExplainLayer::OnClick(engine::Ref* sender) {
    // The click handler also fires at the end of a touch that scrolled the list; the wrapper tells
    // the two apart.
    if (!m_wrapper->IsTap()) {
        return;
    }
    auto* tab = dynamic_cast<engine::Node*>(sender);
    auto* list = m_wrapper->GetListView();
    if (!tab || !list || list->getItems().empty()) {
        return;
    }
    engine::Node* content = list->getItem(0)->getChildByName("content_node");
    if (engine::Node* tabs = content ? content->getChildByName("Node_1") : nullptr) {
        SelectTab(tabs, tab->getTag());
    }
}

void ExplainLayer::OnError() { HideAction(); }

void ExplainLayer::Exit() {
    // The wrapper lets go of the list before the tree that holds it is taken down.
    m_wrapper->SetListView(nullptr);
    removeFromParent();
}

}  // namespace tolvane
