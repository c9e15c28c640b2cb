#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/TableView.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

// Rows of 50 points; counts the cells it had to make and the taps it was told of.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    ssize_t count = 100;
    int made = 0;
    std::vector<ssize_t> asked;
    std::vector<ssize_t> touched;
    std::set<TableViewCell*> seen;

    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(300, 50); }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(300, 50));
            ++made;
        }
        cell->setName("cell" + std::to_string(idx));
        seen.insert(cell);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

class TableViewTest : public uitest::UiTest {
protected:
    TableViewTest() {
        table = TableView::create(&rows, Size(300, 200));
        table->setName("table");
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setInertiaScrollEnabled(false);
        table->setPosition(Vec2(100, 100));
        scene->addChild(table);
    }

    std::vector<ssize_t> usedIndices() const {
        std::vector<ssize_t> out;
        for (TableViewCell* c : table->getCellsUsed()) out.push_back(c->getIdx());
        std::sort(out.begin(), out.end());
        return out;
    }

    Rows rows;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, OnlyTheCellsOnViewExistAndTheRestAreReused) {
    EXPECT_EQ(usedIndices(), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->getInnerContainerSize(), Size(300, 5000));
    // Filled from the top: cell 0 at the container's top edge.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 4950));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 4u);

    // Scrolling through the whole table makes no more cells than fit on view at once (plus one).
    const int madeAtStart = rows.made;
    for (int step = 1; step <= 100; ++step) {
        table->jumpToPercentVertical(static_cast<float>(step));
        et::runPasses(1);
        EXPECT_LE(table->getCellsUsed().size(), 5u);
        EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getCellsUsed().size());
    }
    EXPECT_EQ(usedIndices(), (std::vector<ssize_t>{96, 97, 98, 99}));
    EXPECT_LE(rows.made, madeAtStart + 1);
    EXPECT_LE(rows.seen.size(), 5u);
    EXPECT_EQ(table->cellAtIndex(99)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(10), nullptr);
    // Every index was asked for once it came on view.
    std::set<ssize_t> asked(rows.asked.begin(), rows.asked.end());
    EXPECT_EQ(asked.size(), 100u);
}

TEST_F(TableViewTest, ATapTouchesTheCellButADragDoesNot) {
    // Cell 1 spans y 150..200 inside the table, so its middle is at world y 100 + 125.
    et::tapAt(Vec2(250, 225));
    EXPECT_EQ(rows.touched, std::vector<ssize_t>{1});
    et::drag(Vec2(250, 225), {Vec2(250, 240), Vec2(250, 270)});
    EXPECT_EQ(rows.touched, std::vector<ssize_t>{1});
    EXPECT_EQ(table->getInnerContainerPosition().y, -4800 + 45);
    // After the drag the finger's place holds another cell.
    et::tapAt(Vec2(250, 225));
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{1, 2}));
}

TEST_F(TableViewTest, ReloadAsksAgainAndKeepsCellsForReuse) {
    rows.count = 2;
    const int made = rows.made;
    table->reloadData();
    EXPECT_EQ(usedIndices(), (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(rows.made, made);  // from the cells put aside
    EXPECT_EQ(table->getCellsFreeCount(), 2u);
    EXPECT_EQ(table->getInnerContainerSize(), Size(300, 200));
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsUsed().empty());
    EXPECT_EQ(table->indexFromOffset(0), -1);
}

}  // namespace
