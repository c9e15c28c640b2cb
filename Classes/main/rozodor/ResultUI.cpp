/*
 * Shows how a challenge ended, with the player's and the holder's results side by side, and
 * reports the player's choice to the delegate. The contents are built on first entering the scene,
 * from what the delegate answers at that moment. The buttons share one handler that tells them
 * apart by tag; it either lays the list of wrong answers over the screen or leaves through Exit,
 * after which clicks are ignored.
 */
#include "rozodor/ResultUI.h"

#include <new>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "rozodor/RozOdorErrorListUI.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace rozodor {

namespace {

constexpr int kIconSize = 128;

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = parent ? dynamic_cast<engine::ui::Text*>(parent->findChildByName(name)) : nullptr) {
        widget->setString(text);
    }
}

}  // namespace

ResultUI* ResultUI::create(IDelegate* delegate) {
    auto* ui = new (std::nothrow) ResultUI(delegate);
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

bool ResultUI::init() { return SwallowTouchLayerColor::init(); }

void ResultUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Entering again keeps the contents, so the sound and the icons are not repeated. If the
    // layout failed to load, the next entry tries once more.
    if (!m_root) {
        InitNode();
    }
}

void ResultUI::InitNode() {
    if (!m_delegate) {
        return;
    }
    // Only 1 is a win; any other result takes the fail sound and folder.
    const bool won = m_delegate->GetResult() == 1;
    SoundConfigUtil::PlayEffect(won ? kSuccessSound : kFailSound, nullptr);
    // Both outcomes use the same file name, result.csb, so the folder pushed here decides which
    // layout is loaded. It is popped right after the load, before the missing-layout return, so
    // the search path is restored either way.
    ResourceUtil::PuseImageSearchPath(std::string(kFolder) + (won ? "success" : "fail"));
    m_root = engine::ui::LayoutLoader::createNode("result.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        Warning("rozodor::ResultUI: result.csb is missing\n");
        return;
    }
    addChild(m_root);
    UpdateResultInfoNode(m_root->findChildByName("my"), m_delegate->GetMyResultInfo());
    UpdateResultInfoNode(m_root->findChildByName("leizhu"), m_delegate->GetLeiZhuResultInfo());
    // One constant serves as the suffix of the widget's name and as its tag, which ties each
    // button to its case in OnButtonClick. A button the layout lacks is passed over.
    for (int tag : {kBack, kWrongList, kAgain}) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_root->findChildByName("Button_" + std::to_string(tag)));
        if (!button) {
            continue;
        }
        button->setTag(tag);
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref* sender) { OnButtonClick(sender); });
    }
}

void ResultUI::UpdateResultInfoNode(engine::Node* node, const result_info_t& record) {
    if (!node) {
        return;
    }
    SetText(node, "Text_1", record.name);
    SetText(node, "Text_2", std::to_string(record.score));
    SetText(node, "Text_3", std::to_string(record.time));
    if (engine::Node* holder = node->findChildByName("Node_1")) {
        IconNode* icon = IconNode::create();
        icon->SetIconSize(kIconSize, kIconSize);
        icon->LoadFromUrl(record.avatarUrl);
        holder->addChild(icon);
    }
}

void ResultUI::OnButtonClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // Once Exit has run, the flag is set and the delegate is null, so a second click cannot report
    // twice.
    if (!node || m_closed || !m_delegate) {
        return;
    }
    switch (node->getTag()) {
        case kWrongList:
            // The list becomes a child of this screen, which stays open and keeps its delegate, so
            // the player can still choose to leave or play again.
            if (RozOdorErrorListUI* list = RozOdorErrorListUI::create()) {
                list->SetData(m_delegate->GetWrongList());
                addChild(list);
            }
            break;
        case kAgain:
            Exit(1);
            break;
        case kBack:
            Exit(0);
            break;
        default:
            break;
    }
}

// Needs a delegate, which OnButtonClick has checked before calling. The code is 1 to play again
// and 0 to go back.
void ResultUI::Exit(int code) {
    m_closed = true;
    // The delegate may replace the scene; the screen lives to the end of the pass.
    HoldUntilPassEnd(this);
    IDelegate* delegate = m_delegate;
    // Cleared before the call, so whatever the delegate sets off finds this screen already
    // finished. The local pointer carries the one report still due.
    m_delegate = nullptr;
    delegate->OnResultUIExit(code);
    removeFromParent();
}

}  // namespace rozodor
