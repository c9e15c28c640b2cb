#include "util/ItemIcon.h"

#include <tinyxml2.h>

#include <string>

#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Sprite.h"
#include "util/GameConfigUtil.h"

ItemIcon* ItemIcon::create(int itemId, int count) {
    auto* icon = new ItemIcon();
    if (icon->initWithItem(itemId, count)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool ItemIcon::initWithItem(int itemId, int count) {
    if (!Node::init()) {
        return false;
    }
    m_count = count;
    m_itemId = itemId;
    SetSprite();
    SetNum();
    return true;
}

void ItemIcon::setNumVisible(bool visible) {
    if (m_countLabel) {
        m_countLabel->setVisible(visible);
    }
}

void ItemIcon::SetSprite() {
    const tinyxml2::XMLElement* row = GameConfigUtil::GetItemByIid(m_itemId);
    const char* attribute = row ? row->Attribute("path") : nullptr;
    if (!attribute) {
        return;
    }
    // The table names the old Flash pictures ("swf/item/x.swf"); the app ships them as "item/x.png".
    std::string path(attribute);
    path = path.size() > 4 ? path.substr(4) : std::string();
    const std::string::size_type swf = path.find(".swf");
    if (swf != std::string::npos) {
        path.replace(swf, 4, ".png");
    }
    if (engine::Sprite* sprite = engine::Sprite::create(path)) {
        addChild(sprite);
    }
}

void ItemIcon::SetNum() {
    m_countLabel = engine::Label::createWithSystemFont(std::to_string(m_count), "", 20);
    m_countLabel->setAnchorPoint(engine::Vec2(1, 0));
    m_countLabel->setPosition(25, -25);
    m_countLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    m_countLabel->setVisible(m_count != 0);
    addChild(m_countLabel);
}
