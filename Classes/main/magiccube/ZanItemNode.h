#pragma once

#include "stage/ItemNode.h"

// The like animation of the quiz (item 30303002): it takes itself out of the scene after its last frame.
class ZanItemNode : public ItemNode {
public:
    static constexpr int kItemId = 30303002;

    ZanItemNode() : ItemNode(nullptr) {}
    void OnLastFrame() override;
};

// The grade rooms' flash animation (item 30303001), gone after its last frame like the like animation.
class FlashItemNode : public ItemNode {
public:
    static constexpr int kItemId = 30303001;

    FlashItemNode() : ItemNode(nullptr) {}
    void OnLastFrame() override;
};
