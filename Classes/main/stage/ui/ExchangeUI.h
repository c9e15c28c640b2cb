#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

// The exchange window: a modal shell with a scrolling row of six exchange items between two arrows. Only its
// close button acts; nothing in the app opens it.
class ExchangeUI : public SwallowTouchLayerColor {
public:
    static constexpr int kItemCount = 6;
    static constexpr float kMinInnerWidth = 1405.0f;

    // Made, initialised and put into the running scene; null when it cannot be made.
    static ExchangeUI* createUI();

    bool init() override;
    engine::Node* CreateItem();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    std::string getDescription() const override { return "ExchangeUI"; }

protected:
    ExchangeUI() = default;

    void OnClickClose(engine::Ref* sender);
    void OnClickLeft(engine::Ref* sender);
    void OnClickRight(engine::Ref* sender);
    void OnClickItem(engine::Ref* sender);
};
