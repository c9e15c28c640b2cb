/*
 * Loads a window layout, wires its buttons and fills its scroll view with a row of item nodes.
 * createUI hands the new window to PlaceOnRunningScene, and init does the building. The touch
 * handlers decide which touches the layer claims, so that they do not reach what lies beneath. The
 * arrow and item clicks are wired to empty handlers.
 */
#include "stage/ui/ExchangeUI.h"

#include <algorithm>
#include <new>

#include "base/Spew.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"

namespace {

constexpr const char* kLayout = "exchange/ExchangeUI.csb";
constexpr const char* kItemLayout = "exchange/ExchangeItem.csb";
constexpr float kItemStep = 235.0f;
constexpr float kItemX = 110.0f;
constexpr float kItemY = 300.0f;

void OnClick(engine::Node* root, const char* name, engine::ui::Widget::ClickCallback click) {
    // A name that is missing or is not a button is skipped, so a partial layout still opens.
    if (auto* button = dynamic_cast<engine::ui::Button*>(root->findChildByName(name))) {
        button->addClickEventListener(std::move(click));
    }
}

}  // namespace

ExchangeUI* ExchangeUI::createUI() {
    auto* window = new (std::nothrow) ExchangeUI();
    // The result of new is null when memory runs out, and it is passed on as it is. The window is
    // returned only if it was placed.
    return PlaceOnRunningScene(window) ? window : nullptr;
}

bool ExchangeUI::init() {
    // The base claims and swallows every touch through the handlers below.
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!root) {
        Warning("ExchangeUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(root);
    OnClick(root, "btnClose", [this](engine::Ref* sender) { OnClickClose(sender); });
    OnClick(root, "btnLeft", [this](engine::Ref* sender) { OnClickLeft(sender); });
    OnClick(root, "btnRight", [this](engine::Ref* sender) { OnClickRight(sender); });

    auto* view = dynamic_cast<engine::ui::ScrollView*>(root->findChildByName("scrollview"));
    // The scroll view is optional: without it the window still opens, just with no items.
    if (!view) {
        return true;
    }
    view->setBackGroundColorOpacity(0);
    view->setBounceEnabled(true);
    view->addEventListener([](engine::Ref*, engine::ui::ScrollView::EventType) {});
    for (int i = 0; i < kItemCount; ++i) {
        engine::Node* item = CreateItem();
        if (!item) {
            continue;
        }
        item->setName("hehehe" + std::to_string(i));
        item->setTag(i);
        // The place comes from the index, so an item that failed to load leaves a gap and the rest
        // keep their positions. Item 0 stands at x 110 and item 5 at 235 * 5 + 110 = 1285.
        item->setPosition(engine::Vec2(kItemStep * static_cast<float>(i) + kItemX, kItemY));
        view->addChild(item);
    }
    const engine::Size size = view->getContentSize();
    // The inner width never falls below kMinInnerWidth, which leaves 120 units beyond the x of the
    // last item. A view 1000 wide scrolls over 1405, and one 1600 wide keeps 1600.
    view->setInnerContainerSize(engine::Size(std::max(kMinInnerWidth, size.width), size.height));
    return true;
}

engine::Node* ExchangeUI::CreateItem() {
    engine::Node* item = engine::ui::LayoutLoader::createNode(kItemLayout);
    if (!item) {
        Warning("ExchangeUI: no layout %s\n", kItemLayout);
        return nullptr;
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(item->findChildByName("btn"))) {
        // Lets a drag that starts on an item's button also reach the scroll view, which could not
        // be moved from there otherwise.
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
    }
    return item;
}

void ExchangeUI::OnClickClose(engine::Ref*) { removeFromParent(); }

void ExchangeUI::OnClickLeft(engine::Ref*) {}

void ExchangeUI::OnClickRight(engine::Ref*) {}

void ExchangeUI::OnClickItem(engine::Ref*) {}

// Returning true claims the touch. The point is converted to the target's own space first, so the
// test against its size holds wherever the target stands. Without a target or a touch nothing is
// claimed.
bool ExchangeUI::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (!target || !touch) {
        return false;
    }
    const engine::Vec2 local = target->convertToNodeSpace(touch->getLocation());
    const engine::Size size = target->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void ExchangeUI::onTouchMoved(engine::Touch*, engine::Event*) {}

void ExchangeUI::onTouchEnded(engine::Touch*, engine::Event*) {}
