#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/ui/widgets/EditBox.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
class Touch;
}

// What the sign-in screens share: their layouts come from the "login" resource folder, their nodes are found
// by name below the layout (a missing node is skipped), and their lists tell a tap from a drag.
namespace loginscene {

// Loads a layout with the resource folder pushed around the load; null when it is missing.
engine::Node* LoadLayout(const std::string& file, const std::string& folder = "login");

// The first node of that name below root (depth first), as T, or null.
template <typename T = engine::Node>
T* Find(engine::Node* root, const std::string& name) {
    return root ? dynamic_cast<T*>(root->findChildByName(name)) : nullptr;
}

// Sets the click of the named widget; false when there is none.
bool OnClick(engine::Node* root, const std::string& name, std::function<void()> click);

// Sets the text of the named text widget when there is one.
void SetText(engine::Node* root, const std::string& name, const std::string& text);

// The forms' edit boxes: one of the named node's size, anchored at its left middle, black text, a light
// placeholder, a single line (unless another mode is given), the Done key.
struct EditBoxLook {
    const char* placeholder;
    float fontSize;
    int maxLength;
    int tag;
    engine::ui::EditBox::InputFlag flag;
    engine::ui::EditBox::InputMode mode = engine::ui::EditBox::InputMode::SINGLE_LINE;
};
engine::ui::EditBox* AddEditBox(engine::Node* root, const std::string& nodeName, const EditBoxLook& look,
                                engine::ui::EditBoxDelegate* delegate);

// Shows or hides a box's delete button; the box takes its node's width, less the button's while it shows.
// Nothing happens unless the button, the box and the node all exist.
void ShowDeleteButton(engine::Node* root, const std::string& button, const std::string& nodeName,
                      engine::ui::EditBox* box, bool visible);
// Hides the named button when the touch lies outside its own rectangle.
void HideWhenTouchedOutside(engine::Node* root, const std::string& button, engine::Touch* touch);
// Registers a one-by-one touch listener on the layer whose began calls `began`.
void ListenToTouches(engine::Node* layer, std::function<bool(engine::Touch*)> began);

// The parts of an event-service request: text members in the order given.
boost::property_tree::ptree TextParts(std::initializer_list<std::pair<const char*, std::string>> members);

// A scene holding the layer, named after the screen so that the host's scene lines tell screens apart.
engine::Scene* WrapInScene(engine::Node* layer, const std::string& name);

// Whether the current touch on a list is a tap: a touch is in progress and has not moved more than 10
// points from where it began. The list is set up as the sign-in lists are (bottom, no background, no
// bounce, no swallowing, no scroll bar).
class ListTouch {
public:
    void Attach(engine::ui::ListView* list);
    bool IsTap() const { return m_touching && !m_moved; }

private:
    bool m_touching = false;
    bool m_moved = false;
};

// The provinces of the QR-code sign-in, in list order, with the pinyin that names each one's portal setting.
struct HeProvince {
    const char* name;
    const char* pinyin;
};
constexpr int kHeProvinceCount = 9;
extern const HeProvince kHeProvinces[kHeProvinceCount];

// The row index kept in a row button's user data.
inline void* IndexData(int index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }
inline int DataIndex(const engine::Node* node) {
    return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData()));
}

}  // namespace loginscene
