/*
 * Null-tolerant helpers that find a child two levels down, show or hide it, set its text or give
 * it a click handler. Path may return null, and its result can go straight into the others.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"

// The small widget look-ups the library's windows share; each tolerates a node its layout lacks.
namespace fable_widgets {

inline engine::Node* Path(engine::Node* root, const char* parent, const char* name) {
    engine::Node* holder = root ? root->getChildByName(parent) : nullptr;
    return holder ? holder->getChildByName(name) : nullptr;
}

inline void Show(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

inline void SetText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
        label->setString(text);
    }
}

inline void OnClick(engine::Node* node, std::function<void()> action) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        // The handler is copied into the listener, so whatever it captures, such as a layer's
        // this, must outlive the clicks.
        widget->addClickEventListener([action](engine::Ref*) { action(); });
    }
}

}  // namespace fable_widgets
