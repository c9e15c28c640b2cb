#pragma once

#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {

class Scale9Sprite;

namespace ui {

class EditBox;

// What an edit box tells its owner.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

// A text box with the system keyboard. A tap on the box (or `openKeyboard`) begins editing; only one box
// edits at a time, so beginning another ends the first. The keyboard is stood in for by `typeText`,
// `deleteBackward`, `pressReturn` and `endEditing`:
//   - typed text is appended up to the maximum length (in characters); a change is told as text changed;
//   - the return key ends editing: editing-did-end, then return;
//   - ending editing otherwise (`endEditing`, `closeKeyboard`, another box beginning) tells editing-did-end
//     alone.
// A box that leaves the screen while editing stops editing without telling its delegate. The input mode and
// flags are kept for the screens to read; a password box shows one "*" per character.
class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };

    static EditBox* create(const Size& size, const std::string& normalImage = "",
                           TextureResType type = TextureResType::LOCAL);
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite);
    ENGINE_CREATE_FUNC(EditBox)
    bool init() override;

    std::string getDescription() const override { return "EditBox"; }

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    // As shown: masked for a password box.
    std::string getShownText() const;

    void setFont(const std::string& name, float size) {
        _fontName = name;
        _fontSize = size;
    }
    void setFontName(const std::string& name) { _fontName = name; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setFontColor(const Color3B& color) { _fontColor = Color4B(color.r, color.g, color.b, 255); }
    void setFontColor(const Color4B& color) { _fontColor = color; }
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceholderFont(const std::string& name, float size) {
        _placeholderFontName = name;
        _placeholderFontSize = size;
    }
    void setPlaceholderFontSize(float size) { _placeholderFontSize = size; }
    float getPlaceholderFontSize() const { return _placeholderFontSize; }
    void setPlaceholderFontColor(const Color3B& color) { _placeholderColor = Color4B(color.r, color.g, color.b, 255); }
    void setPlaceholderFontColor(const Color4B& color) { _placeholderColor = color; }
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }
    // At most this many characters; 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag) { _inputFlag = flag; }
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // Focus: begins editing (when enabled).
    void openKeyboard();
    // Ends editing (editing-did-end).
    void closeKeyboard() { endEditing(); }
    bool isEditing() const { return _editing; }
    static EditBox* getEditingBox();

    // The keyboard, for tests and the desktop host.
    void typeText(const std::string& text);
    void deleteBackward();
    void pressReturn();
    void endEditing();

    void onExit() override;

protected:
    EditBox() = default;
    ~EditBox() override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    std::string _text;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color4B _fontColor = Color4B(255, 255, 255, 255);
    std::string _placeholder;
    std::string _placeholderFontName;
    float _placeholderFontSize = 20.0f;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    int _maxLength = 0;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    TextureFile _background;
    bool _editing = false;
};

}  // namespace ui
}  // namespace engine
