/*
 * Shows the totals of a finished game and ends itself when its time runs out. CreateUI fills the
 * list through SetList, which sorts it, takes out the child's own line and asks for the other
 * players' names; their arrival in OnPlayerName builds the panel. Entering the stage starts the
 * countdown and the per-frame update, which also scrolls the panel. Both ways out go through the
 * delegate, and Withdraw cuts the update and the name request when the screen leaves.
 */
#include "magiccube/MagicCubeAccountUI.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "game/ReleaseAfterPass.h"
#include "login/scene/SceneKit.h"
#include "magiccube/CubeAnimKit.h"
#include "player/Actor.h"
#include "stage/Player.h"
#include "util/AnimUtil.h"
#include "util/IconNode.h"
#include "util/SoundConfigUtil.h"
#include "util/TimeUtil.h"

namespace magiccube {

namespace {

constexpr const char* kHead = "mofanganim01";
constexpr const char* kStars = "mofangxingxingdh";
constexpr const char* kPanel = "Panel_1";

// Tests the beginning of the string alone, and case counts; any other non-empty address is loaded
// as a local picture.
bool IsWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

MagicCubeAccountUI* MagicCubeAccountUI::CreateUI(IDelegate* delegate, const CUtlVector<Result>& results) {
    MagicCubeAccountUI* ui = create();
    if (ui) {
        ui->m_delegate = delegate;
        ui->SetList(results);
    }
    return ui;
}

MagicCubeAccountUI::~MagicCubeAccountUI() {
    // A screen held and released unseen never leaves the stage: its names must not find it gone.
    Withdraw();
}

// Runs from onExit and again from the destructor, so it must bear being called twice. It must go
// on removing the name callback, which holds a raw pointer to this screen.
void MagicCubeAccountUI::Withdraw() {
    unscheduleUpdate();
    CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(this));
}

bool MagicCubeAccountUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = cubekit::Load(kFolder, kLayout);
    // Without the layout the screen still exists: the later steps check m_root, and the countdown
    // in update still ends it.
    if (m_root == nullptr) {
        return true;
    }
    addChild(m_root);
    loginscene::OnClick(m_root, "Button_1", [this] { OnClickEnd(); });
    loginscene::OnClick(m_root, "Button_2", [this] { OnClickBack(); });
    cubekit::Show(m_root, kStars, false);
    SetMyInfo(0);
    return true;
}

void MagicCubeAccountUI::SetMyInfo(long long total) { cubekit::SetText(m_root, "AtlasLabel_1", std::to_string(total)); }

void MagicCubeAccountUI::SetList(const CUtlVector<Result>& results) {
    m_results = results;
    const int n = m_results.Count();
    // Exchange sort, highest total first. Total adds in 64 bits, so a large score plus bonus
    // cannot overflow while being compared.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (Total(m_results[j]) > Total(m_results[i])) {
                std::swap(m_results[i], m_results[j]);
            }
        }
    }
    Actor* actor = Game::Instance()->GetPlayer();
    const int me = actor ? actor->GetUserId() : 0;
    CUtlVector<int> ids;
    // Taking out an entry moves the next one into place i, so i advances just when an entry is
    // kept. Removing after the sort leaves the others in order.
    for (int i = 0; i < m_results.Count();) {
        if (m_results[i].userId == me) {
            SetMyInfo(Total(m_results[i]));
            m_results.Remove(i);
            continue;
        }
        ids.AddToTail(m_results[i].userId);
        ++i;
    }
    // With no other players there is no name to wait for, so the panel is brought up to date at
    // once.
    if (ids.Count() == 0) {
        SetContent();
        return;
    }
    CommonCmdUtil::Instance()->SendGetPlayerName(ids, this);
}

void MagicCubeAccountUI::OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) {
    for (Result& r : m_results) {
        // A player without an entry in the answer keeps the name that came with the result, and
        // the line is still shown.
        const auto at = names.Find(r.userId);
        if (names.IsValidIndex(at)) {
            r.name = names.Element(at);
        }
    }
    SetContent();
}

// Rebuilds the panel from scratch, so it can be called again after the list changes. The first
// line sits one line height below the top: in a panel 200 high the lines start at 160, 120, 80.
void MagicCubeAccountUI::SetContent() {
    engine::Node* panel = m_root ? m_root->findChildByName(kPanel) : nullptr;
    if (panel == nullptr) {
        return;
    }
    panel->removeAllChildren();
    const float top = panel->getContentSize().height - kLineHeight;
    for (int i = 0; i < m_results.Count(); ++i) {
        engine::Node* item = CreateItem(m_results[i].name, Total(m_results[i]));
        if (item == nullptr) {
            continue;
        }
        // The tag is the line's place in the list; Scroll uses it to find the line before.
        item->setTag(i);
        item->setPosition(0, top - kLineHeight * i);
        panel->addChild(item);
    }
    // For a height of 200, top is 160: four lines give 0 and stay still, five give -40 and scroll.
    m_scroll = top - kLineHeight * m_results.Count() < 0;
}

// Each part is placed where the one before ends. With a name 60 wide and words 80 wide, the words
// start at 60 and the total at 160, after the gap of 20. A part missing from the layout adds no
// width, so the rest close up.
engine::Node* MagicCubeAccountUI::CreateItem(const std::string& name, long long total) const {
    engine::Node* item = cubekit::Load(kFolder, kItemLayout);
    if (item == nullptr) {
        return nullptr;
    }
    // One line: the name, the layout's words, a gap, the total, the layout's unit.
    float x = 0;
    if (auto* text = loginscene::Find<engine::ui::Text>(item, "Text_0")) {
        text->setString(name);
        x = text->getContentSize().width;
    }
    if (engine::Node* text = item->findChildByName("Text_1")) {
        text->setPositionX(x);
        x += text->getContentSize().width + 20;
    }
    if (auto* text = loginscene::Find<engine::ui::Text>(item, "Text_2")) {
        text->setString(std::to_string(total));
        text->setPositionX(x);
        x += text->getContentSize().width;
    }
    if (engine::Node* text = item->findChildByName("Text_3")) {
        text->setPositionX(x);
    }
    return item;
}

void MagicCubeAccountUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Wall-clock seconds, set anew on each enter, so the countdown does not depend on the frame
    // rate.
    m_endTime = TimeUtil::GetUnixTime() + kSeconds;
    Actor* actor = Game::Instance()->GetPlayer();
    if (engine::Node* head = m_root ? m_root->findChildByName(kHead) : nullptr) {
        if (engine::Node* holder = head->findChildByName("Node_1"); holder && actor) {
            IconNode* icon = IconNode::create();
            icon->SetIconSize(kIconSize, kIconSize);
            holder->addChild(icon);
            const std::string& url = actor->GetAvatarUrl();
            if (IsWebUrl(url)) {
                icon->LoadFromUrl(url);
            } else if (!url.empty()) {
                icon->LoadFromLocal(url);
            }
        }
        if (actor && actor->GetPlayer()) {
            cubekit::SetText(head->findChildByName("Image_2"), "Text_1", actor->GetPlayer()->GetName());
        }
        // The head's timeline is looked up as an action whose tag equals the node's own tag. If
        // there is none, the stars stay hidden, as init left them.
        if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(head->getActionByTag(head->getTag()))) {
            timeline->setLastFrameCallFunc([this, timeline] {
                timeline->clearLastFrameCallFunc();
                engine::Node* stars = m_root->findChildByName(kStars);
                if (stars) {
                    stars->setVisible(true);
                    AnimUtil::PlayNodeAnim(stars);
                }
            });
            timeline->gotoFrameAndPlay(0, false);
        }
    }
    SoundConfigUtil::PlayEffect(kSound, nullptr);
    scheduleUpdate();
}

void MagicCubeAccountUI::onExit() {
    Withdraw();
    SwallowTouchLayerColor::onExit();
}

void MagicCubeAccountUI::update(float /*dt*/) {
    if (m_scroll) {
        Scroll();
    }
    if (m_endTime == 0) {
        return;
    }
    // Entered at second 1000, the end is 1020: at 1013 the button shows 7, at 1020 it shows 0 and
    // the screen ends. After a stall until 1022, left is -2, so the text is left alone and the
    // screen still ends.
    const long left = m_endTime - TimeUtil::GetUnixTime();
    if (left >= 0) {
        if (engine::Node* button = m_root ? m_root->findChildByName("Button_1") : nullptr) {
            cubekit::SetText(button, "Text_25", std::to_string(left));
        }
    }
    if (left > 0) {
        return;
    }
    // Cleared before the delegate is told, so a further update cannot end the screen a second
    // time.
    m_endTime = 0;
    OnClickEnd();
}

// Moves by a fixed step per update, so a line height of 40 takes 80 updates.
void MagicCubeAccountUI::Scroll() {
    engine::Node* panel = m_root ? m_root->findChildByName(kPanel) : nullptr;
    if (panel == nullptr) {
        return;
    }
    const float height = panel->getContentSize().height;
    const std::vector<engine::Node*> items = panel->getChildren();
    int last = -1;
    for (engine::Node* item : items) {
        last = std::max(last, item->getTag());
    }
    // All lines move before any is sent round, so a line placed below another uses that one's
    // position of the same update.
    for (engine::Node* item : items) {
        item->setPositionY(item->getPositionY() + kScrollStep);
    }
    for (engine::Node* item : items) {
        if (item->getPositionY() < height) {
            continue;
        }
        // Round to the bottom: under the line before it.
        const int before = item->getTag() > 0 ? item->getTag() - 1 : last;
        if (engine::Node* previous = panel->getChildByTag(before); previous && previous != item) {
            item->setPositionY(previous->getPositionY() - kLineHeight);
        }
    }
}

void MagicCubeAccountUI::OnClickEnd() {
    // The delegate takes this screen away, from its own update or click: it lives to the end of the pass.
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnAccountEnd();
    }
}

void MagicCubeAccountUI::OnClickBack() {
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnAccountBack();
    }
}

}  // namespace magiccube
