#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;

// One entry of a menu; `activate` calls its callback.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    std::string getDescription() const override { return "MenuItem"; }

    void setCallback(Callback callback) { _callback = std::move(callback); }
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// An item shown by nodes: the normal one, the selected one while pressed, the disabled one while disabled.
// The item takes the normal node's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }
    std::string getDescription() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    void showImages();

private:
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// An item from picture files (missing pictures leave the item without that image).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);
    std::string getDescription() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

// An item shown by a label (or any node).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    std::string getDescription() const override { return "MenuItemLabel"; }
    Node* getLabel() const { return _label; }

protected:
    MenuItemLabel() = default;

private:
    Node* _label = nullptr;
};

// Holds items and lets a finger pick one: a touch that goes down on an enabled, visible item is taken (and
// swallowed), the item under the finger is the selected one, and lifting the finger on it activates it.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    std::string getDescription() const override { return "Menu"; }

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

protected:
    Menu() = default;
    ~Menu() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool holds(const MenuItem* item) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItem* _selectedItem = nullptr;
    bool _enabled = true;
    bool _tracking = false;
};

}  // namespace engine
