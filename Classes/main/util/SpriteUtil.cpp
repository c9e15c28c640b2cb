#include "util/SpriteUtil.h"

#include "engine/base/Director.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/text/TextMetrics.h"
#include "engine/ui/widgets/Button.h"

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

engine::ui::Button* SpriteUtil::createLabelButton(const std::string& normalBackground,
                                                  const std::string& highlightedBackground, const std::string& title,
                                                  const engine::Vec2& position, engine::Ref* target,
                                                  SEL_MenuHandler selector) {
    engine::ui::Button* button = engine::ui::Button::create(normalBackground, highlightedBackground);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setTitleText(title);
    button->setTitleFontName("Marker Felt");
    button->setTitleFontSize(30);
    button->setTitleColor(engine::Color3B(159, 168, 176));
    // The title's size plus the margins, 20 across and 12 up and down.
    const engine::TextLayout text = engine::TextMetrics::layout(title, 30);
    button->setContentSize(engine::Size(text.width + 2 * 20, text.height + 2 * 12));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->addTouchEventListener([button, target, selector](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        using Type = engine::ui::Widget::TouchEventType;
        if (type == Type::BEGAN) {
            button->setTitleColor(engine::Color3B::WHITE);
        } else if (type == Type::ENDED || type == Type::CANCELED) {
            button->setTitleColor(engine::Color3B(159, 168, 176));
            if (type == Type::ENDED && target && selector) {
                (target->*selector)(target);
            }
        }
    });
    return button;
}
