/*
 * Builds message panels inside the running scene and carries a button press through to its target.
 * The showing calls end in ShowAlert, which puts a cover on the top layer, a panel on the cover
 * and a menu on the panel; ShowDialog and StartNotify keep the cover in their own slot. A press
 * goes from the menu item to its ButtonCallbackData, which hides the panel, runs the selector and
 * removes the cover. The slots are plain pointers, so Close and OnCoverExit empty them when a
 * cover goes.
 */
#include "util/ModalAlertDialog.h"

#include <climits>
#include <memory>
#include <vector>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/Sprite.h"
#include "util/CoverLayer.h"

namespace {

const char* const kFont = "MarkerFelt-Thin";

// Not retained: a cover's exit empties its slot, so a slot never outlives its cover.
CoverLayer* s_pDialogCover = nullptr;
CoverLayer* s_pNoticeCover = nullptr;

// A reference held by an action's callback for as long as the action lives.
class Held {
public:
    // The reference must not be null; CloseCallback therefore makes no Held at all for a dialog
    // without a target.
    explicit Held(engine::Ref* ref) : m_pRef(ref) { m_pRef->retain(); }
    // Copying a callback copies its captures, so each copy takes a reference of its own to match
    // the release in its destructor.
    Held(const Held& other) : m_pRef(other.m_pRef) { m_pRef->retain(); }
    Held& operator=(const Held&) = delete;
    ~Held() { m_pRef->release(); }

private:
    engine::Ref* m_pRef;
};

// Empties the slot before removing the cover, so an OnCoverExit that arrives during the removal no
// longer finds this cover in it. A cover already off the scene is only forgotten.
void Close(CoverLayer*& slot) {
    CoverLayer* cover = slot;
    slot = nullptr;
    if (cover && cover->getParent()) {
        cover->removeFromParent();
    }
}

void WhiteWithShadow(engine::Label* label) {
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, -1), 1);
}

engine::MenuItem* MakeButton(const std::string& text, float x, float y, ButtonCallbackData* data) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(ModalAlertDialog::kButtonImage,
                                                                ModalAlertDialog::kButtonImage);
    // The item's user object is what keeps the data alive: create() returns it autoreleased, and
    // the callback below captures just a bare pointer.
    item->setUserObject(data);
    item->setCallback([data](engine::Ref* sender) { data->CloseCallback(sender); });
    item->setPosition(x, y);
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 36, item->getContentSize(),
                                                        engine::TextHAlignment::CENTER,
                                                        engine::TextVAlignment::CENTER);
    // The label is as large as the item, so with its corner on the item's origin the centred text
    // sits in the middle of the button.
    label->setAnchorPoint(engine::Vec2(0, 0));
    WhiteWithShadow(label);
    item->addChild(label);
    return item;
}

}  // namespace

// --- ButtonCallbackData ----------------------------------------------------------------------------------------

ButtonCallbackData* ButtonCallbackData::create(engine::Ref* target, SEL_MenuHandler selector, engine::Sprite* panel,
                                               CoverLayer* cover) {
    ButtonCallbackData* data = new ButtonCallbackData(target, selector, panel, cover);
    data->autorelease();
    return data;
}

// None of the pointers is retained here. The target has to be alive when the button is pressed;
// from then on CloseCallback holds it.
ButtonCallbackData::ButtonCallbackData(engine::Ref* target, SEL_MenuHandler selector, engine::Sprite* panel,
                                       CoverLayer* cover)
    : m_pTarget(target), m_pSelector(selector), m_pPanel(panel), m_pCover(cover) {}

ButtonCallbackData::~ButtonCallbackData() {}

void ButtonCallbackData::CloseCallback(engine::Ref*) {
    // A zero-length scale to 0 makes the panel vanish without animation, while the cover stays for
    // the sequence below.
    m_pPanel->runAction(engine::ScaleTo::create(0, 0));
    Held self(this);
    // The target is commonly the screen under the dialog; it is kept only from the press to its call, so a
    // shown dialog never keeps its screen alive.
    std::shared_ptr<Held> target = m_pTarget ? std::make_shared<Held>(m_pTarget) : nullptr;
    // The steps run in order: the selector is called while the cover is still in place, and the
    // cover goes last. The captured self keeps this object alive although the button owning it may
    // go with the cover.
    m_pCover->runAction(engine::Sequence::create({
        engine::FadeTo::create(0, 0),
        engine::CallFunc::create([this, self, target] { CallSelector(); }),
        engine::CallFunc::create([this, self] { OnDone(); }),
    }));
}

void ButtonCallbackData::CallSelector() {
    // A dialog without a target (or action) only closes.
    if (m_pTarget && m_pSelector) {
        (m_pTarget->*m_pSelector)(m_pTarget);
    }
}

void ButtonCallbackData::OnDone() {
    // The selector may have closed this cover already, for instance by opening another dialog,
    // whose EndTell removes the old one.
    if (m_pCover->getParent()) {
        m_pCover->removeFromParent();
    }
}

// --- ModalAlertDialog ------------------------------------------------------------------------------------------

engine::Node* ModalAlertDialog::GetCurrentSceneLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    const std::vector<engine::Node*>& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it) {
            return *it;
        }
    }
    return nullptr;
}

CoverLayer* ModalAlertDialog::GetDialogCover() { return s_pDialogCover; }

CoverLayer* ModalAlertDialog::GetNoticeCover() { return s_pNoticeCover; }

// A cover that was replaced or closed earlier matches neither slot, so its late exit does not wipe
// out a newer one.
void ModalAlertDialog::OnCoverExit(CoverLayer* cover) {
    if (cover == s_pDialogCover) {
        s_pDialogCover = nullptr;
    } else if (cover == s_pNoticeCover) {
        s_pNoticeCover = nullptr;
    }
}

// Returns the cover, or null when nothing was shown. The parent must not be null; both callers
// check the layer first. Empty texts for both buttons select the notice panel.
CoverLayer* ModalAlertDialog::ShowAlert(const std::string& message, engine::Node* parent, engine::Ref* target,
                                        const std::string& firstText, SEL_MenuHandler firstSelector,
                                        const std::string& secondText, SEL_MenuHandler secondSelector,
                                        int seconds) {
    const bool withButtons = !firstText.empty() || !secondText.empty();
    // Made before the cover, so a missing picture leaves nothing behind in the scene.
    engine::Sprite* panel = engine::Sprite::create(withButtons ? kPanelWithButtons : kPanelNotice);
    if (!panel) {
        // Without its art the cover would block the screen with no way out.
        Warning("ModalAlertDialog: panel picture %s is missing", withButtons ? kPanelWithButtons : kPanelNotice);
        return nullptr;
    }
    CoverLayer* cover = CoverLayer::create(seconds);
    // The highest z-order puts the cover above the layer's other children.
    parent->addChild(cover, INT_MAX);

    const engine::Size box = panel->getContentSize();
    const engine::Size area = cover->getContentSize();
    panel->setTag(kPanelTag);
    panel->setPosition(area.width / 2, area.height / 2);
    panel->setOpacity(255);

    engine::Label* label = engine::Label::createWithTTF(message, kFont, 30, engine::Size(box.width * 0.9f, box.height * 0.55f),
                                                        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    // The text box is 0.55 of the panel's height; its position is higher when a row of buttons
    // needs the space below.
    label->setPosition(box.width / 2, box.height * (withButtons ? 0.55f : 0.40f));
    WhiteWithShadow(label);
    panel->addChild(label);

    std::vector<engine::MenuItem*> items;
    if (!firstText.empty()) {
        // A lone button is centred, while two stand evenly about the middle: on a panel 400 wide
        // that is x 200, or x 120 and 280.
        const float x = secondText.empty() ? 0.5f : 0.3f;
        items.push_back(MakeButton(firstText, box.width * x, box.height * 0.25f,
                                   ButtonCallbackData::create(target, firstSelector, panel, cover)));
    }
    if (!secondText.empty()) {
        items.push_back(MakeButton(secondText, box.width * 0.7f, box.height * 0.25f,
                                   ButtonCallbackData::create(target, secondSelector, panel, cover)));
    }
    if (!firstText.empty()) {
        engine::Menu* menu = engine::Menu::createWithArray(items);
        // With the menu at the panel's origin, the item positions worked out from box are panel
        // coordinates.
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
    cover->addChild(panel);
    return cover;
}

void ModalAlertDialog::ShowDialog(const std::string& message, engine::Ref* target, const std::string& firstText,
                                  SEL_MenuHandler firstSelector, const std::string& secondText,
                                  SEL_MenuHandler secondSelector) {
    // The old dialog closes even if no layer is found for the new one. It has to go first, because
    // the assignment below overwrites the only pointer to it.
    EndTell();
    if (engine::Node* layer = GetCurrentSceneLayer()) {
        // Zero seconds means no time limit: the dialog waits for a button or EndTell. A missing
        // picture stores null, leaving the slot empty.
        s_pDialogCover = ShowAlert(message, layer, target, firstText, firstSelector, secondText, secondSelector, 0);
    }
}

void ModalAlertDialog::Ask(const std::string& message, engine::Ref* target, SEL_MenuHandler yes, SEL_MenuHandler no) {
    ShowDialog(message, target, "Yes", yes, "No", no);
}

void ModalAlertDialog::Confirm(const std::string& message, engine::Ref* target, SEL_MenuHandler ok,
                               SEL_MenuHandler cancel) {
    ShowDialog(message, target, "确定", ok, "取消", cancel);
}

void ModalAlertDialog::ConfirmH(const std::string& message, engine::Ref* target, SEL_MenuHandler first,
                                const std::string& firstText, SEL_MenuHandler second, const std::string& secondText) {
    ShowDialog(message, target, firstText, first, secondText, second);
}

// The empty second text leaves one centred button. If buttonText is empty too, the dialog has no
// button and stays until EndTell or the next dialog.
void ModalAlertDialog::Tell(const std::string& message, engine::Ref* target, SEL_MenuHandler selector,
                            const std::string& buttonText) {
    ShowDialog(message, target, buttonText, selector, "", nullptr);
}

// Touches only the notice slot, so a notice and a dialog can be up together.
void ModalAlertDialog::StartNotify(const std::string& message, int seconds) {
    EndNotify();
    if (engine::Node* layer = GetCurrentSceneLayer()) {
        s_pNoticeCover = ShowAlert(message, layer, nullptr, "", nullptr, "", nullptr, seconds);
    }
}

void ModalAlertDialog::StartNotifyH(const std::string& message, int seconds) { StartNotify(message, seconds); }

void ModalAlertDialog::EndTell() { Close(s_pDialogCover); }

void ModalAlertDialog::EndNotify() { Close(s_pNoticeCover); }
