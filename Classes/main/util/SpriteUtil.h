#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "util/ModalAlertDialog.h"

namespace engine {
class ControlButton;
class Menu;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// Sprite and button factories of the older screens.
class SpriteUtil {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    // The picture centred in the window and stretched to fill it; null without the picture.
    static engine::Sprite* createBgSprite(const std::string& file);
    // An image item at (0, 0) with that scale inside a menu placed at position.
    static engine::Menu* createImageButton(const std::string& normalFile, const std::string& selectedFile,
                                           const engine::Vec2& position, Callback callback, float scale);
    static engine::Menu* createCloseButton(Callback callback);
    // A control button on a stretched background with a "Marker Felt" 30 title, grey (159, 168, 176), white
    // and on the second background while pressed; the selector runs on touch-up-inside. Null without the
    // normal background.
    static engine::ControlButton* createLabelButton(const std::string& normalBackground,
                                                    const std::string& highlightedBackground,
                                                    const std::string& title, const engine::Vec2& position,
                                                    engine::Ref* target, SEL_MenuHandler selector);
};
