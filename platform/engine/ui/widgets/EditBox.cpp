/*
 * Keeps the text of an input box and its editing state, with at most one box editing at a time. A
 * click opens the keyboard, typing and deleting work only while editing, and the delegate hears
 * each step after the state has changed.
 */
#include "engine/ui/widgets/EditBox.h"

#include "engine/ui/text/TextMetrics.h"

namespace engine {
namespace ui {

namespace {
// Not an owning pointer: endEditing(), onExit() and the destructor clear it so that it never
// outlives its box.
EditBox* s_editing = nullptr;
}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType) {
    EditBox* box = create();
    if (!box) return nullptr;
    box->_background = TextureFile::load(normalImage);
    box->setContentSize(size);
    return box;
}

EditBox* EditBox::create(const Size& size, Scale9Sprite*) { return create(size, std::string()); }

bool EditBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

EditBox::~EditBox() {
    if (s_editing == this) s_editing = nullptr;
}

EditBox* EditBox::getEditingBox() { return s_editing; }

void EditBox::setMaxLength(int length) {
    _maxLength = length;
    if (_maxLength > 0) _text = TextMetrics::prefix(_text, static_cast<std::size_t>(_maxLength));
}

void EditBox::setText(const std::string& text) {
    _text = _maxLength > 0 ? TextMetrics::prefix(text, static_cast<std::size_t>(_maxLength)) : text;
}

std::string EditBox::getShownText() const {
    if (_inputFlag != InputFlag::PASSWORD) return _text;
    // One star per character, not per byte, so two Chinese characters show as "**".
    return std::string(TextMetrics::codePointCount(_text), '*');
}

void EditBox::openKeyboard() {
    if (_editing || !_enabled) return;
    RefGuard keep(this);
    // The other box's delegate hears its end before this one's hears the beginning.
    if (s_editing) s_editing->endEditing();
    _editing = true;
    s_editing = this;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text) {
    if (!_editing) return;
    const std::string before = _text;
    setText(_text + text);
    // Typing into a full box changes nothing and is not reported: with a maximum of 3, "abc" plus
    // "d" is cut back to "abc".
    if (_text == before) return;
    RefGuard keep(this);
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::deleteBackward() {
    if (!_editing || _text.empty()) return;
    _text = TextMetrics::prefix(_text, TextMetrics::codePointCount(_text) - 1);
    RefGuard keep(this);
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::endEditing() {
    if (!_editing) return;
    // Cleared before the delegate is told, so a nested endEditing() returns at once.
    _editing = false;
    if (s_editing == this) s_editing = nullptr;
    RefGuard keep(this);
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

void EditBox::pressReturn() {
    if (!_editing) return;
    RefGuard keep(this);
    endEditing();
    if (_delegate) _delegate->editBoxReturn(this);
}

void EditBox::onExit() {
    if (_editing) {
        // Leaving the scene ends editing without telling the delegate, unlike endEditing().
        _editing = false;
        if (s_editing == this) s_editing = nullptr;
    }
    Widget::onExit();
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    if (_releasedAsClick) openKeyboard();
}

}  // namespace ui
}  // namespace engine
