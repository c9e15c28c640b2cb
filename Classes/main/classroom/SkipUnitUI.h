#pragma once

#include <string>

#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

// A side panel that slides in from the right with the unit names, bottom-up; a tap on a name reports it and
// slides the panel out, a tap outside the panel closes it, a drag on the list only scrolls. Engine thread.
class SkipUnitUI : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual CUtlVector<std::string>& GetUnitList() = 0;
        virtual void OnUnitSelected(const std::string& name) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "classroom/skip_unit";
    static constexpr float kPanelWidth = 358;
    static constexpr float kDragDistance = 10;
    // Names from this many bytes on take the smaller font.
    static constexpr size_t kLongName = 41;

    // Autoreleased, filled and sliding in; the caller adds it. Null when its layout is missing.
    static SkipUnitUI* createUI(IDelegate* delegate);
    bool init() override;

    void OnClose();

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Node* GetPanel() const { return m_panel; }
    engine::ui::ListView* GetList() const { return m_list; }

    std::string getDescription() const override { return "SkipUnitUI"; }

protected:
    SkipUnitUI() = default;

private:
    void FillList();
    void OnListTouch(engine::ui::Widget* list, int type);

    IDelegate* m_delegate = nullptr;
    engine::Node* m_panel = nullptr;
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Widget* m_tappedButton = nullptr;
    bool m_touching = false;
    bool m_dragged = false;
    bool m_closing = false;
};
