#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "util/ModalAlertDialog.h"

namespace engine {
class ControlButton;
class Menu;
class Node;
class ProgressTimer;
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
    // A radial progress timer in the sprite's place: the sprite is taken out of its parent and the timer,
    // made from it, put there at its position. Null when the sprite has no parent.
    static engine::ProgressTimer* createRadialRing(engine::Sprite* sprite);
};
