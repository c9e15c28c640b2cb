/*
 * Turns touches into menu choices and shows an item's state by switching its images. Menu
 * registers one swallowing touch listener: a touch that begins on a usable item starts tracking,
 * moves shift the selection, and the end or a cancel clears it, with the end also activating the
 * item. MenuItemSprite refreshes its images whenever its selected or enabled state is set. Menu
 * keeps the selected item as a plain pointer, so it checks the pointer against the child list
 * before using it.
 */
#include "engine/ui/nodes/Menu.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {

using ui::RefGuard;

// --- MenuItem ------------------------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->initWithCallback(std::move(callback));
    // Hands the reference from new to the autorelease pool, so a caller that keeps the item must
    // retain it or add it to a parent.
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // Applies to direct calls as well as touches: a disabled item never runs its callback.
    if (!_enabled) return;
    Callback callback = _callback;  // the handler may replace it, or drop the item
    RefGuard keep(this);
    if (callback) callback(this);
}

// --- MenuItemSprite ------------------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    item->initWithNodes(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    initWithCallback(std::move(callback));
    _normal = normal;
    _selectedImage = selected;
    _disabled = disabled;
    for (Node* image : {normal, selected, disabled}) {
        if (!image) continue;
        // With anchor and position both at zero, the images share one corner of the item and do
        // not shift when they are switched.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    // Read once, so a later change in the normal image's size does not reach the item's touch
    // area.
    if (normal) setContentSize(normal->getContentSize());
    showImages();
    return true;
}

void MenuItemSprite::showImages() {
    const bool enabled = isEnabled();
    const bool pressed = isSelected();
    // The normal image stays up while pressed if there is no selected image, so the item does not
    // vanish under the finger.
    if (_normal) _normal->setVisible(enabled && (!pressed || !_selectedImage));
    if (_selectedImage) _selectedImage->setVisible(enabled && pressed);
    if (_disabled) _disabled->setVisible(!enabled);
    // Undoes the hiding above for a disabled item that has no disabled image.
    if (!enabled && !_disabled && _normal) _normal->setVisible(true);
}

void MenuItemSprite::selected() {
    // The base call comes first because showImages reads the flag it sets.
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

// --- MenuItemImage -------------------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto* item = new MenuItemImage();
    // An empty name becomes a null node, which initWithNodes skips.
    item->initWithNodes(normalFile.empty() ? nullptr : Sprite::create(normalFile),
                        selectedFile.empty() ? nullptr : Sprite::create(selectedFile),
                        disabledFile.empty() ? nullptr : Sprite::create(disabledFile), std::move(callback));
    item->autorelease();
    return item;
}

// --- MenuItemLabel -------------------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    item->initWithCallback(std::move(callback));
    item->_label = label;
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(0, 0);
        item->addChild(label);
        // Copied at creation; a label that grows later leaves the item's size as it was.
        item->setContentSize(label->getContentSize());
    }
    item->autorelease();
    return item;
}

// --- Menu ----------------------------------------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(items); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithItems(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    _listener = EventListenerTouchOneByOne::create();
    // This reference belongs to the menu and is given back in the destructor.
    _listener->retain();
    _listener->setSwallowTouches(true);
    // The handlers capture a plain this, so the listener must be unregistered before the menu is
    // gone; the destructor does that.
    _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    _listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        safeRelease(_listener);
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // the top-most first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(touch->getLocation())) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one finger is tracked a second is refused, so _selectedItem always belongs to a single
    // touch.
    if (_tracking || !_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    _selectedItem = item;
    item->selected();
    return true;
}

// Compares addresses and never dereferences the item, so it can be asked about a pointer whose
// item has already been removed. Null gives false.
bool Menu::holds(const MenuItem* item) const {
    const std::vector<Node*>& children = getChildren();
    return item && std::find(children.begin(), children.end(), item) != children.end();
}

void Menu::onTouchMoved(Touch* touch) {
    if (!holds(_selectedItem)) _selectedItem = nullptr;  // taken out meanwhile
    MenuItem* item = itemForTouch(touch);
    // Covers staying on the same item and staying off all items, so selected is not called again
    // on each small move.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    // Null when the finger has left the items; lifting it there activates nothing, while sliding
    // back selects again.
    _selectedItem = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch*) {
    // The callback may drop the menu or the item, so both are held until this method returns.
    // Tracking and selection are cleared before the callback runs, which leaves the menu ready for
    // a new touch whatever the handler does.
    RefGuard keep(this);
    _tracking = false;
    MenuItem* item = holds(_selectedItem) ? _selectedItem : nullptr;
    _selectedItem = nullptr;
    if (!item) return;
    RefGuard keepItem(item);
    item->unselected();
    item->activate();
}

// Restores the item's look as onTouchEnded does, but without activating it.
void Menu::onTouchCancelled(Touch*) {
    _tracking = false;
    if (holds(_selectedItem)) _selectedItem->unselected();
    _selectedItem = nullptr;
}

// Stacks the children downwards, centred on y = 0. Heights 20 and 30 with padding 5 total 55, so y
// starts at 27.5 and the positions are 17.5 and -12.5. These are centres, which suits the middle
// anchor that items are given. Hidden children take up room too.
void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the gap that the loop adds after the last child.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

// Runs left to right in child order, centred on x = 0. Widths 40 and 60 with padding 10 total 110,
// so x starts at -55 and the centres land at -35 and 25.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

}  // namespace engine
