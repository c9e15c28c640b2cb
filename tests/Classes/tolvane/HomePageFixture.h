/*
 * Drives a weekly page from construction to shutdown and reads back what its node tree shows. Open
 * queues the list reply, builds the page on m_parent, starts it and waits for the transfers, so a
 * test calls it before any of the lookups, which go straight through m_page. A second Open shuts
 * the earlier page down first.
 */
#pragma once

#include <string>
#include <vector>

#include "TolvaneTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/HomePage.h"

namespace tolvanetest {

// A weekly page under a recording parent, its list answered.
class HomePageTest : public ReadingTest {
protected:
    void TearDown() override {
        // The page goes first: it was built on m_parent, and the base class then takes down the
        // transport and the host natives.
        Close();
        ReadingTest::TearDown();
    }

    tolvane::HomePage* Open(const std::vector<Entry>& entries, int weekNumber = 0, int guest = 0, int mode = 0,
                            int weekId = 55) {
        Close();
        Answer("NewQRLMListByWeekID", ListReply(entries));
        m_page = new tolvane::HomePage(&m_parent, "u1", weekId, weekNumber, 2, guest, 0, mode);
        m_page->OnInit();
        EXPECT_TRUE(Settle());
        return static_cast<tolvane::HomePage*>(m_page);
    }
    void Close() {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
    }

    engine::Node* Root() const { return m_page->GetUI(); }
    engine::ui::ListView* List() const {
        return dynamic_cast<engine::ui::ListView*>(Root()->findChildByName("ListView_1"));
    }
    // The item of day i (the list's first item is a blank).
    engine::Node* Item(int i) const {
        // Day 0 is list item 1. The node returned is the cell's first child, or null when the cell
        // is null or has no children.
        engine::ui::Widget* cell = List()->getItem(i + 1);
        return cell && !cell->getChildren().empty() ? cell->getChildren()[0] : nullptr;
    }
    std::string Title() const {
        auto* text = dynamic_cast<engine::ui::Text*>(Root()->findChildByName("vrp_shipin")->getChildByPath("Image_3/Text_1"));
        return text ? text->getString() : "<none>";
    }
    engine::ui::Widget* PlayButton() const {
        return dynamic_cast<engine::ui::Widget*>(Root()->findChildByName("vrp_shipin")->getChildByPath("FileNode_1/Button_1"));
    }
    // The day items marked as today and highlighted.
    std::vector<int> Marked(const char* name) const {
        std::vector<int> out;
        // Stopping at i + 1 leaves out the blank: 8 items give days 0 to 6, an empty list gives
        // none.
        for (int i = 0; i + 1 < static_cast<int>(List()->getItems().size()); ++i) {
            engine::Node* item = Item(i);
            if (item && item->getChildByName(name)->isVisible()) out.push_back(i);
        }
        return out;
    }

    NiPointer<tolvane::HomePage> m_page;
};

}  // namespace tolvanetest
