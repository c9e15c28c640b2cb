/*
 * Opens the textbook and grade pickers on a running scene, taps their buttons by name or text and
 * checks what they show and report. Both pickers report to one Chooser, whose single log also
 * proves the order between them. The fixture marks both guide tasks done, because an open guide
 * swallows taps outside its hole; the guide test undoes that first. Pickers are kept alive past
 * their removal, so a test can still ask whether they left the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TeachingTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "stage/teaching/SelectGradeUI.h"
#include "stage/teaching/SelectTextBookUI.h"

using teachingtest::TeachingTest;
using Strings = std::vector<std::string>;

namespace {

// The prefix tells which picker spoke, so one list is enough to check both the values and that
// nothing else was reported.
struct Chooser : SelectTextBookUI::IDelegate, SelectGradeUI::IDelegate {
    void OnSelectEdition(const std::string& name) override { calls.push_back("edition " + name); }
    void OnSelectGrade(const std::string& label) override { calls.push_back("grade " + label); }
    Strings calls;
};

CUtlVector<std::string> List(const Strings& texts) {
    CUtlVector<std::string> out;
    for (const std::string& text : texts) {
        out.AddToTail(text);
    }
    return out;
}

class TeachingPickerTest : public TeachingTest {
protected:
    void SetUp() override {
        // The base SetUp ends with an empty list of done tasks, so the guide tasks have to be set
        // after it.
        TeachingTest::SetUp();
        // The pickers' guides are left out unless a test asks for them.
        SetDoneTasks({SelectTextBookUI::kGuideTask, SelectGradeUI::kGuideTask});
    }
    // Keep() holds a reference, since confirm and back take the picker off the scene and the tests
    // look at it afterwards. The guide depends on the done tasks, so set those before opening.
    SelectTextBookUI* OpenTextBooks(const Strings& names) {
        SelectTextBookUI* picker = Keep(SelectTextBookUI::create());
        EXPECT_NE(picker, nullptr);
        picker->SetEditionList(List(names));
        picker->SetDelegate(&chooser);
        scene->addChild(picker);
        return picker;
    }
    SelectGradeUI* OpenGrades(const Strings& labels) {
        SelectGradeUI* picker = Keep(SelectGradeUI::create());
        EXPECT_NE(picker, nullptr);
        picker->SetGradeList(List(labels));
        picker->SetDelegate(&chooser);
        scene->addChild(picker);
        return picker;
    }
    Chooser chooser;
};

// Five names fill rows of 2, 2 and 1. The last row keeps the full size of 600 by 80 although it
// holds one button.
TEST_F(TeachingPickerTest, EditionsStandTwoToARow) {
    SelectTextBookUI* picker = OpenTextBooks({"人教版", "苏教版", "北师大版", "沪教版", "外研版"});
    const std::vector<engine::ui::Widget*>& rows = picker->GetList()->getItems();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<size_t> counts;
    for (engine::ui::Widget* row : rows) {
        counts.push_back(row->getChildrenCount());
        EXPECT_EQ(row->getContentSize(), engine::Size(2 * 280 + 40, 80));
    }
    EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 1}));
    // Row 1, child 1 is the fourth name. Its centre is half a width (140) plus one width and the
    // gap of 20, which makes x 440; y is half the row's height.
    auto* second = dynamic_cast<engine::ui::Button*>(rows[1]->getChildren()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTitleText(), "沪教版");
    EXPECT_EQ(second->getPosition(), engine::Vec2(140 + 280 + 20, 40)) << "moved right by its width and 20";
    EXPECT_FALSE(second->isSwallowTouches());
}

TEST_F(TeachingPickerTest, TheTextBookPickerKeepsItsChoiceDimmedAndReportsItOnConfirm) {
    SelectTextBookUI* picker = OpenTextBooks({"人教版", "苏教版", "北师大版"});
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    EXPECT_EQ(Boxes(), Strings{"请选择您的教材版本: 您还没选择教材呢"});
    EXPECT_EQ(picker->getParent(), scene) << "the picker stays";
    EXPECT_TRUE(chooser.calls.empty());

    // The second tap replaces the first choice. Only the chosen button may stay dimmed, so the one
    // tapped first has to become bright again.
    ASSERT_TRUE(engine::testing::tap("text:北师大版"));
    ASSERT_TRUE(engine::testing::tap("text:苏教版"));
    EXPECT_EQ(picker->GetChosenName(), "苏教版");
    std::vector<bool> bright;
    for (engine::ui::Widget* row : picker->GetList()->getItems()) {
        for (engine::Node* button : row->getChildren()) {
            bright.push_back(dynamic_cast<engine::ui::Widget*>(button)->isBright());
        }
    }
    EXPECT_EQ(bright, (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    EXPECT_EQ(chooser.calls, Strings{"edition 苏教版"});
    EXPECT_EQ(picker->getParent(), nullptr);
}

// There are six buttons: two labels show two, none hides all, and the seventh label has no button
// to go to. A case with labels needs at least two, since the second one's title is compared.
TEST_F(TeachingPickerTest, GradeButtonsFollowTheLabels) {
    struct Case {
        Strings labels;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {{"一年级", "二年级"}, {true, true, false, false, false, false}},
        {{}, {false, false, false, false, false, false}},
        {{"1", "2", "3", "4", "5", "6", "7"}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SelectGradeUI* picker = OpenGrades(c.labels);
        std::vector<bool> shown;
        for (int j = 0; j < 6; ++j) {
            shown.push_back(picker->GetGradeButton(j)->isVisible());
        }
        EXPECT_EQ(shown, c.shown) << c.labels.size();
        if (!c.labels.empty()) {
            EXPECT_EQ(dynamic_cast<engine::ui::Button*>(picker->GetGradeButton(1))->getTitleText(), c.labels[1]);
        }
        picker->removeFromParent();
    }
}

TEST_F(TeachingPickerTest, TheGradePickerAsksForAChoiceThenReportsTheLabel) {
    SelectGradeUI* picker = OpenGrades({});
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    EXPECT_EQ(Boxes(), Strings{"请选择您的年级: 您还没选择年级呢"});
    picker->removeFromParent();

    picker = OpenGrades({"一年级", "二年级", "三年级"});
    // Button names count from 1 but the index counts from 0, so Grade_2 is index 1.
    ASSERT_TRUE(engine::testing::tap("Grade_2"));
    EXPECT_EQ(picker->GetChosenIndex(), 1);
    EXPECT_TRUE(picker->GetGradeButton(0)->isBright());
    EXPECT_FALSE(picker->GetGradeButton(1)->isBright());
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    EXPECT_EQ(chooser.calls, Strings{"grade 二年级"});
    EXPECT_EQ(picker->getParent(), nullptr);
}

// A choice is made in each picker before going back, which shows that only confirm reports it.
TEST_F(TeachingPickerTest, BackClosesEitherPickerWithoutAReport) {
    SelectTextBookUI* books = OpenTextBooks({"人教版"});
    ASSERT_TRUE(engine::testing::tap("text:人教版"));
    ASSERT_TRUE(engine::testing::tap("BackButton"));
    EXPECT_EQ(books->getParent(), nullptr);
    SelectGradeUI* grades = OpenGrades({"一年级"});
    ASSERT_TRUE(engine::testing::tap("Grade_1"));
    ASSERT_TRUE(engine::testing::tap("BackButton"));
    EXPECT_EQ(grades->getParent(), nullptr);
    EXPECT_TRUE(chooser.calls.empty());
}

// The guide shows until its task is done: a choice through its hole steps it on, confirm completes it.
TEST_F(TeachingPickerTest, EachPickersGuideLeadsThroughItsChoiceAndConfirm) {
    SetDoneTasks({});
    SelectTextBookUI* books = OpenTextBooks({"人教版", "苏教版"});
    ASSERT_NE(books->GetGuide(), nullptr);
    EXPECT_NE(books->GetGuide()->getChildByName("step_1"), nullptr);
    // The tap finds its button and returns true, yet the guide's cover takes the touch. That is
    // why the chosen name is checked as well as the tap's result.
    ASSERT_TRUE(engine::testing::tap("text:苏教版")) << "outside the hole";
    EXPECT_EQ(books->GetChosenName(), "") << "swallowed by the cover";
    ASSERT_TRUE(engine::testing::tap("text:人教版"));
    EXPECT_EQ(books->GetChosenName(), "人教版");
    EXPECT_NE(books->GetGuide()->getChildByName("step_2"), nullptr);
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    EXPECT_EQ(Completed(), std::vector<int>{SelectTextBookUI::kGuideTask});

    SelectGradeUI* grades = OpenGrades({"一年级", "二年级"});
    ASSERT_NE(grades->GetGuide(), nullptr);
    ASSERT_TRUE(engine::testing::tap("Grade_1"));
    ASSERT_TRUE(engine::testing::tap("ConfirmButton"));
    // Completed() reads all packets sent so far, so the first picker's task is still in the list
    // ahead of the second's.
    EXPECT_EQ(Completed(), (std::vector<int>{SelectTextBookUI::kGuideTask, SelectGradeUI::kGuideTask}));
    EXPECT_EQ(chooser.calls, (Strings{"edition 人教版", "grade 一年级"}));

    // Only the grade picker's own task is set as done here, and that alone is enough to leave its
    // guide out.
    SetDoneTasks({SelectGradeUI::kGuideTask});
    grades = OpenGrades({"一年级"});
    EXPECT_EQ(grades->GetGuide(), nullptr) << "a done task shows no guide";
}

}  // namespace
