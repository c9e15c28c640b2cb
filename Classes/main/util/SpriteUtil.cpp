#include "util/SpriteUtil.h"

#include "engine/base/Director.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/ProgressTimer.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/nodes/ControlButton.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Scale9Sprite.h"

engine::Sprite* SpriteUtil::createBgSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size = sprite->getContentSize();
    sprite->setPosition(win.width / 2, win.height / 2);
    if (size.width > 0 && size.height > 0) {
        sprite->setScaleX(win.width / size.width);
        sprite->setScaleY(win.height / size.height);
    }
    return sprite;
}

engine::Menu* SpriteUtil::createImageButton(const std::string& normalFile, const std::string& selectedFile,
                                            const engine::Vec2& position, Callback callback, float scale) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normalFile, selectedFile, std::move(callback));
    item->setPosition(0, 0);
    item->setScale(scale);
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(position);
    return menu;
}

engine::Menu* SpriteUtil::createCloseButton(Callback callback) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return createImageButton("btn_close_normal.png", "btn_close_hit.png", engine::Vec2(win.width - 50, 50),
                             std::move(callback), 1.0f);
}

engine::ControlButton* SpriteUtil::createLabelButton(const std::string& normalBackground,
                                                    const std::string& highlightedBackground, const std::string& title,
                                                    const engine::Vec2& position, engine::Ref* target,
                                                    SEL_MenuHandler selector) {
    engine::Label* label = engine::Label::createWithTTF(title, "Marker Felt", 30);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    engine::Scale9Sprite* normal = engine::Scale9Sprite::create(normalBackground);
    engine::ControlButton* button = engine::ControlButton::create(label, normal);
    if (!button) {
        return nullptr;
    }
    button->setTitleColorForState(engine::Color3B(159, 168, 176), engine::ControlButton::State::NORMAL);
    if (engine::Scale9Sprite* highlighted = engine::Scale9Sprite::create(highlightedBackground)) {
        button->setBackgroundSpriteForState(highlighted, engine::ControlButton::State::HIGHLIGHTED);
    }
    button->setTitleColorForState(engine::Color3B::WHITE, engine::ControlButton::State::HIGHLIGHTED);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->setMargins(20, 12);
    button->addTargetWithActionForControlEvents(
        [target, selector](engine::Ref*, engine::ControlButton::EventType) {
            if (target && selector) {
                (target->*selector)(target);
            }
        },
        engine::ControlButton::EventType::TOUCH_UP_INSIDE);
    return button;
}

engine::ProgressTimer* SpriteUtil::createRadialRing(engine::Sprite* sprite) {
    engine::Node* parent = sprite ? sprite->getParent() : nullptr;
    if (!parent) {
        return nullptr;
    }
    sprite->retain();
    sprite->removeFromParent();
    engine::ProgressTimer* ring = engine::ProgressTimer::create(sprite);
    sprite->release();
    if (!ring) {
        return nullptr;
    }
    ring->setType(engine::ProgressTimer::Type::RADIAL);
    ring->setPosition(sprite->getPosition());
    parent->addChild(ring);
    return ring;
}
