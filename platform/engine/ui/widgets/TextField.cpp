/*
 * Holds the text of an input field and reports taps and typed input to one listener. A tap that
 * Widget judged a click attaches the field; insertText and deleteBackward do nothing while it is
 * detached. Typed text goes through setString like text set by code, so one length limit covers
 * both.
 */
#include "engine/ui/widgets/TextField.h"

#include "engine/ui/text/TextMetrics.h"

namespace engine {
namespace ui {

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setPlaceHolder(placeholder);
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    return field;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::setString(const std::string& text) {
    // A negative maximum means no limit, and 0 with the limit on empties the text. Changing the
    // limit does not cut stored text until the next call here.
    _text = _maxLengthEnabled && _maxLength >= 0 ? TextMetrics::prefix(text, static_cast<std::size_t>(_maxLength))
                                                  : text;
}

int TextField::getStringLength() const { return static_cast<int>(TextMetrics::codePointCount(_text)); }

std::string TextField::getShownText() const {
    if (!_password) return _text;
    std::string shown;
    for (std::size_t i = TextMetrics::codePointCount(_text); i > 0; --i) shown += _passwordStyle;
    return shown;
}

void TextField::fire(EventType type) {
    // Copied so that a handler can replace the listener while it runs. Callers hold a RefGuard
    // around this call.
    EventCallback callback = _eventCallback;
    if (callback) callback(this, type);
}

void TextField::attachWithIME() {
    if (_attached) return;
    // Set before the event, so a handler already sees the field attached and may detach it.
    _attached = true;
    RefGuard keep(this);
    fire(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!_attached) return;
    _attached = false;
    RefGuard keep(this);
    fire(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    if (!_attached || text.empty()) return;
    const std::string before = _text;
    setString(_text + text);
    // With a limit of 5, "abc" plus "defg" becomes "abcde" and fires; a further "h" changes
    // nothing, so no event goes out.
    if (_text == before) return;
    RefGuard keep(this);
    fire(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!_attached || _text.empty()) return;
    _text = TextMetrics::prefix(_text, TextMetrics::codePointCount(_text) - 1);
    RefGuard keep(this);
    fire(EventType::DELETE_BACKWARD);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // The base method's own guard ends when it returns, and _releasedAsClick is read after that.
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    if (_releasedAsClick) attachWithIME();
}

}  // namespace ui
}  // namespace engine
