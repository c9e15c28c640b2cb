/*
 * Arranges a panel's children in one pass over the child list, run again after a child is added or
 * removed, the size changes or the layout type is set. ABSOLUTE and RELATIVE leave the positions
 * alone.
 */
#include "engine/ui/widgets/Layout.h"

namespace engine {
namespace ui {

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackGroundImage(const std::string& file, TextureResType) { _backGroundImage = TextureFile::load(file); }

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    doLayout();
}

void Layout::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    doLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayout();
}

void Layout::onSizeChanged() { doLayout(); }

void Layout::doLayout() {
    if (_layoutType != Type::HORIZONTAL && _layoutType != Type::VERTICAL) return;
    const Size& size = getContentSize();
    // The cursor is the next free edge: a row counts up from 0, a column down from the height. In
    // a column 100 high, a child 30 high with anchor y 0.5 gets y = 100 - 30 + 15 = 85, and the
    // next child's top is at 70.
    float cursor = _layoutType == Type::HORIZONTAL ? 0.0f : size.height;
    for (Node* child : getChildren()) {
        const Size s(child->getContentSize().width * child->getScaleX(),
                     child->getContentSize().height * child->getScaleY());
        const Vec2 a = child->getAnchorPoint();
        if (_layoutType == Type::HORIZONTAL) {
            // A row from the left, each child at the top.
            child->setPosition(cursor + a.x * s.width, size.height - s.height + a.y * s.height);
            cursor += s.width;
        } else {
            // A column from the top, each child at the left.
            child->setPosition(a.x * s.width, cursor - s.height + a.y * s.height);
            cursor -= s.height;
        }
    }
}

}  // namespace ui
}  // namespace engine
