#pragma once

#include <functional>
#include <string>

#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A one-line text input of the UI editor. A tap attaches it to the keyboard (ATTACH_WITH_IME); while
// attached, `insertText` and `deleteBackward` stand for the keyboard (a test types through them);
// `detachWithIME` ends the input. The maximum length counts characters.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(TextField)
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;

    std::string getDescription() const override { return "TextField"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceHolderColor(const Color4B& color) { _placeholderColor = color; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    void setMaxLengthEnabled(bool enabled) { _maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enabled) { _password = enabled; }
    bool isPasswordEnabled() const { return _password; }
    void setPasswordStyleText(const std::string& styleText) { _passwordStyle = styleText; }
    // The text as shown: the password style character once per character while masked.
    std::string getShownText() const;

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return _attached; }
    // Keyboard input while attached; beyond the maximum length the rest is dropped.
    void insertText(const std::string& text);
    void deleteBackward();

protected:
    TextField() = default;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    void fire(EventType type);

    std::string _text;
    std::string _placeholder;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    Color4B _textColor = Color4B(255, 255, 255, 255);
    float _fontSize = 10.0f;
    std::string _fontName;
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _password = false;
    std::string _passwordStyle = "*";
    bool _attached = false;
    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
