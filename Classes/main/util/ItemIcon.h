#pragma once

#include "engine/2d/Node.h"

namespace engine {
class Label;
}

// A node that shows an item of the local configuration's item table: its picture, and its count in the
// corner when the count is not 0.
class ItemIcon : public engine::Node {
public:
    // Initialised and autoreleased; null when initialisation fails.
    static ItemIcon* create(int itemId, int count);

    std::string getDescription() const override { return "ItemIcon"; }

    void setNumVisible(bool visible);
    engine::Label* GetCountLabel() const { return m_countLabel; }

protected:
    ItemIcon() = default;
    bool initWithItem(int itemId, int count);

private:
    void SetSprite();
    void SetNum();

    engine::Label* m_countLabel = nullptr;
    int m_itemId = 0;
    int m_count = 0;
};
