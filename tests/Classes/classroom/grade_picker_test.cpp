/*
 * Checks the screen where a child picks a grade and a textbook term, from the parsing of the
 * edition list to what is stored on a choice. A generated reply goes into the recording transport,
 * the picker is put on the scene and runs until idle, and taps then drive it. The picker reads and
 * writes its settings through a delegate that passes them on to the scripted listener of the
 * fixture. Values placed in listener.stored before opening therefore act as an earlier choice, and
 * listener.calls shows what was written and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LessonsTestKit.h"
#include "classroom/SelectGradeVersionUI.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"

using engine::network::RecordingTransport;
using lessonstest::LessonsTest;
using Strings = std::vector<std::string>;

namespace {

// A reply of `editions` editions with a grade-1 upper term each ("g1a_<n>"); the first also has its lower term
// and an entry with no grade word.
std::string Editions(int editions) {
    std::string list;
    for (int n = 1; n <= editions; ++n) {
        std::string grades = R"({"GradeCode":"g1a_)" + std::to_string(n) + R"(","GradeName":"一年级上"})";
        // The order of these entries matters, as ids are handed out in reading order: the entry
        // without a grade word sits between the two terms and the grade 6 entry comes last.
        if (n == 1) {
            grades += R"(,{"GradeCode":"pre","GradeName":"入学准备"},{"GradeCode":"g1b_1","GradeName":"一年级下"})";
            grades += R"(,{"GradeCode":"g6x","GradeName":"六年级"})";
        }
        list += (list.empty() ? "" : ",") + std::string(R"({"VersionName":"版)") + std::to_string(n) +
                R"(","GradeList":[)" + grades + "]}";
    }
    return R"({"ResultCode":1,"Value":{"VersionList":[)" + list + "]}}";
}

// Both editions go under grade 1, and the first also under grade 6 for its entry without a term.
// Six lists exist whichever grades the reply names, and grade n is at index n - 1.
TEST(GradeVersionReplyTest, EntriesAreFiledByGradeAndTermWithRunningIds) {
    SelectGradeVersionUI::GradeLists grades;
    ASSERT_TRUE(SelectGradeVersionUI::ReadVersionList(Editions(2), grades));
    ASSERT_EQ(grades.Count(), 6);
    ASSERT_EQ(grades[0].Count(), 2);
    const SelectGradeVersionUI::version_t& first = grades[0][0];
    EXPECT_EQ(first.name, "版1");
    EXPECT_EQ(first.upper.id, 1);
    EXPECT_EQ(first.upper.code, "g1a_1");
    EXPECT_EQ(first.lower.id, 3) << "the dropped entry used up id 2";
    EXPECT_EQ(first.lower.name, "一年级下");
    // Ids run on across editions: g1a_1, pre, g1b_1 and g6x take 1 to 4, so the upper term of the
    // second edition gets 5. Dropped entries and those without a term use up a number too.
    EXPECT_EQ(grades[0][1].upper.id, 5);
    EXPECT_TRUE(grades[0][1].lower.name.empty()) << "no lower term";
    ASSERT_EQ(grades[5].Count(), 1) << "a grade entry with no term is an edition without terms";
    EXPECT_TRUE(grades[5][0].upper.name.empty());

    // goOn is the expected return value, and lists the number of grade lists left afterwards.
    struct Case {
        const char* body;
        bool goOn;
        int lists;
    };
    // A VersionList of the wrong type is the one case that returns false. A refused reply and a
    // bare array return true with no lists, whereas an accepted reply gets its six lists even when
    // no entry in it can be used.
    const Case cases[] = {
        {R"({"ResultCode":1,"Value":{"VersionList":{}}})", false, 0},
        {R"({"ResultCode":0,"Value":{"VersionList":[]}})", true, 0},
        {R"({"ResultCode":1,"Value":{"VersionList":[{"GradeList":[]},{"VersionName":"a","GradeList":5}]}})", true, 6},
        {"[]", true, 0},
    };
    for (const Case& c : cases) {
        // The same list is passed in again each time. It still holds six grades from the first
        // reply, so the expected 0 also shows that old content is cleared.
        EXPECT_EQ(SelectGradeVersionUI::ReadVersionList(c.body, grades), c.goOn) << c.body;
        EXPECT_EQ(grades.Count(), c.lists) << c.body;
    }
}

// The picker talks to a Forwarder, which hands nearly everything to the shared listener.
class GradePickerTest : public LessonsTest {
protected:
    // The picker on the scene, its reply delivered.
    SelectGradeVersionUI* Open(const std::string& reply) {
        m_transport->Push("GetGradeVersionList", RecordingTransport::Reply(200, reply));
        SelectGradeVersionUI* picker = SelectGradeVersionUI::createUI(&forwarder);
        scene->addChild(picker);
        EXPECT_TRUE(RunUntilIdle());
        return picker;
    }
    // The scene's delegate side, recording what the picker stores.
    struct Forwarder : SelectGradeVersionUI::IDelegate {
        // Not owned. SetUp sets it before a picker is made, and every method here relies on it
        // being non-null.
        lessonstest::ScriptedListener* listener = nullptr;
        // Recorded here and not passed on, so that it lands in the same list as the writes and its
        // place among them can be checked.
        void UpdateGradeCode(const std::string& code) override { listener->calls.push_back("update " + code); }
        int GetSubject() override { return listener->GetSubject(); }
        void WriteEdition(std::string& v) override { listener->WriteEdition(v); }
        std::string ReadEdition(int s) override { return listener->ReadEdition(s); }
        void WriteGrade(std::string& v) override { listener->WriteGrade(v); }
        void WriteGradeCode(std::string& a, std::string& b) override { listener->WriteGradeCode(a, b); }
        std::string ReadGrade(int s) override { return listener->ReadGrade(s); }
        void ReadGradeCode(int s, std::string& a, std::string& b) override { listener->ReadGradeCode(s, a, b); }
        void WriteGradeName(std::string& v) override { listener->WriteGradeName(v); }
        std::string ReadGradeName(int s) override { return listener->ReadGradeName(s); }
        void Exit() override { listener->Exit(); }
    };
    void SetUp() override {
        // The base class prepares the fixture first; the forwarder is connected after that.
        LessonsTest::SetUp();
        forwarder.listener = &listener;
    }
    Forwarder forwarder;
};

// A page holds eight books in two rows of four. The upper row sits at half the page height and the
// lower one at 0, so the fifth book is at the bottom left and the ninth starts the upper row of
// page two. Tags count from 0 across pages, which gives the ninth book tag 8.
TEST_F(GradePickerTest, NineBooksMakeTwoPagesWithTheNinthHalfWayUpThePage) {
    // With a stored grade the picker opens on it; as no term is stored, the close button stays
    // hidden.
    listener.stored["grade1"] = "1";
    SelectGradeVersionUI* picker = Open(Editions(9));
    EXPECT_EQ(Urls().back(), "http://iface.test/gamegroupinterface/GetGradeVersionList.ashx?siteKey=yuwen");
    engine::ui::PageView* pages = picker->GetPageViewWrap()->GetPageView();
    ASSERT_EQ(pages->getItems().size(), 2u);
    EXPECT_EQ(pages->getItems()[0]->getChildrenCount(), 8u);
    ASSERT_EQ(pages->getItems()[1]->getChildrenCount(), 1u);
    const engine::Size size = pages->getContentSize();
    engine::Node* ninth = pages->getItems()[1]->getChildren()[0];
    EXPECT_EQ(ninth->getPosition(), engine::Vec2(0, size.height * 0.5f));
    EXPECT_EQ(ninth->getTag(), 8);
    engine::Node* fifth = pages->getItems()[0]->getChildren()[4];
    EXPECT_EQ(fifth->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(engine::testing::find<engine::ui::Widget>("grade_1")->isEnabled()) << "the grade shown";
    EXPECT_TRUE(engine::testing::find<engine::ui::Widget>("grade_2")->isEnabled());
    EXPECT_FALSE(engine::testing::findNode("Button_3")->isVisible()) << "nothing chosen yet: no way out";
}

// The guide allows one step at a time. First the books are locked and a grade must be tapped; then
// the books open up and the grades no longer take touches.
TEST_F(GradePickerTest, TheGuideLeadsThroughGradeAndTermAndTheChoiceIsStoredInOrder) {
    engine::KeyValueStore::getInstance()->setBoolForKey(SelectGradeVersionUI::kGuideKey, false);
    SelectGradeVersionUI* picker = Open(Editions(2));
    ASSERT_NE(picker->GetGuide(), nullptr);
    EXPECT_EQ(picker->GetGuide()->getName(), "yindao_1");
    EXPECT_FALSE(picker->GetPageViewWrap()->GetPageView()->isEnabled());
    ASSERT_TRUE(engine::testing::tap("grade_1"));
    ASSERT_NE(picker->GetGuide(), nullptr);
    EXPECT_EQ(picker->GetGuide()->getName(), "yindao_2");
    EXPECT_TRUE(picker->GetPageViewWrap()->GetPageView()->isEnabled());
    EXPECT_FALSE(engine::testing::find<engine::ui::Widget>("grade_2")->isTouchEnabled());
    ASSERT_TRUE(engine::testing::tap("book_0/Button_1"));
    // Choosing an upper term fills the first code and writes the second as empty. The update comes
    // last, so whoever acts on it finds the name, edition, grade and codes already written.
    EXPECT_EQ(listener.calls, (Strings{"write name 一年级上", "write edition 版1", "write grade 1", "write code1 g1a_1",
                                       "write code2 ", "update g1a_1"}));
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(SelectGradeVersionUI::kGuideKey, false));
    EXPECT_EQ(engine::testing::findNode("SelectGradeVersion"), nullptr) << "closed";
}

// g1a_2 is the upper term of the second edition, so the mark belongs on the second book. In the
// node paths, book_0 is the upper term, book_1 the lower one, and @2 selects the second match.
TEST_F(GradePickerTest, TheStoredTermIsMarkedAndChoosingItAgainWritesNothing) {
    listener.stored["grade1"] = "1";
    listener.stored["code11"] = "g1a_2";
    Open(Editions(2));
    EXPECT_TRUE(engine::testing::findNode("Button_3")->isVisible());
    EXPECT_FALSE(engine::testing::findNode("book_0/Image_1")->isVisible());
    EXPECT_TRUE(engine::testing::findNode("book_0/Image_1@2")->isVisible()) << "the second book's upper term";
    ASSERT_TRUE(engine::testing::tap("book_0/Button_1@2"));
    // Tapping the current choice just closes the picker: no write and no update, so nothing is
    // reloaded for a choice that did not change.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(engine::testing::findNode("SelectGradeVersion"), nullptr);
}

TEST_F(GradePickerTest, ChoosingAnotherTermMovesTheMarkToItAndStoresIt) {
    listener.stored["grade1"] = "1";
    listener.stored["code11"] = "g1a_2";
    SelectGradeVersionUI* picker = Open(Editions(2));
    // Closing takes the picker off the scene, which could destroy it. The extra reference keeps it
    // alive for the checks below and is given back at the end.
    picker->retain();  // to look at its books once it has closed
    ASSERT_TRUE(engine::testing::tap("book_1/Button_1"));
    // The search has to start at the picker, since it is no longer part of the scene.
    EXPECT_TRUE(engine::testing::findNode("book_1/Image_1", picker)->isVisible()) << "the first book's lower term";
    EXPECT_FALSE(engine::testing::findNode("book_0/Image_1@2", picker)->isVisible()) << "the old choice";
    EXPECT_EQ(listener.calls.back(), "update g1b_1");
    EXPECT_EQ(engine::testing::findNode("SelectGradeVersion"), nullptr);
    picker->release();
}

TEST_F(GradePickerTest, ATermTapAtTheEndOfADragIsIgnored) {
    listener.stored["grade1"] = "1";
    Open(Editions(2));
    const engine::Vec2 at = engine::testing::worldCenter(engine::testing::findNode("book_0/Button_1"));
    // Both moves are shorter than the whole way of 11 points, and the finger ends up too far from
    // its start for a tap. The drag is vertical, so it does not turn a page either.
    engine::testing::drag(at, {at + engine::Vec2(0, 6), at + engine::Vec2(0, 11)});
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_NE(engine::testing::findNode("SelectGradeVersion"), nullptr);
}

TEST_F(GradePickerTest, EachSubjectAsksForItsOwnListAndOthersAskForNothing) {
    const struct {
        int subject;
        const char* url;  // nullptr: no request
    } cases[] = {
        {1, "http://iface.test/gamegroupinterface/GetGradeVersionList.ashx?siteKey=yuwen"},
        {2, "http://iface.test/gamegroupinterface/GetGradeVersionList.ashx?siteKey=yingyu"},
        {3, "http://iface.test/gamegroupinterface/GetGradeVersionList.ashx?siteKey=shuxue"},
        {4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        listener.subject = c.subject;
        // The transport counts calls over the whole test, so each round compares with the count
        // before it.
        const std::size_t before = m_transport->CallCount();
        // A reply is queued just for a subject that will ask for one. Subject 4 must become idle
        // without any request.
        if (c.url) {
            m_transport->Push("GetGradeVersionList", RecordingTransport::Reply(200, Editions(1)));
        }
        SelectGradeVersionUI* picker = SelectGradeVersionUI::createUI(&forwarder);
        scene->addChild(picker);
        ASSERT_TRUE(RunUntilIdle());
        if (c.url) {
            ASSERT_EQ(m_transport->CallCount(), before + 1);
            EXPECT_EQ(Urls().back(), c.url);
        } else {
            EXPECT_EQ(m_transport->CallCount(), before);
            EXPECT_TRUE(picker->GetGrades().Count() == 0) << "no reply, no books";
        }
        // The old picker goes before the next one opens, so that two never share the scene.
        picker->removeFromParent();
        engine::testing::runPasses(1);
    }
}

TEST_F(GradePickerTest, AGradeTapShowsThatGradesBooks) {
    listener.stored["grade1"] = "1";
    SelectGradeVersionUI* picker = Open(Editions(2));
    // The page view stays the same object when the grade changes and just gets new pages, so this
    // pointer can be used throughout.
    engine::ui::PageView* pages = picker->GetPageViewWrap()->GetPageView();
    ASSERT_EQ(pages->getItems().size(), 1u);
    // Grade 6 comes from an entry that names no term. Its book is still shown, but both term
    // buttons and the text are hidden.
    ASSERT_TRUE(engine::testing::tap("grade_6"));
    EXPECT_EQ(picker->GetGrade(), 6);
    EXPECT_FALSE(engine::testing::find<engine::ui::Widget>("grade_6")->isEnabled());
    EXPECT_TRUE(engine::testing::find<engine::ui::Widget>("grade_1")->isEnabled());
    ASSERT_EQ(pages->getItems().size(), 1u);
    ASSERT_EQ(pages->getItems()[0]->getChildrenCount(), 1u) << "grade 6 holds one edition";
    engine::Node* book = pages->getItems()[0]->getChildren()[0];
    for (const char* term : {"book_0/Button_1", "book_1/Button_1", "book_0/Text_1"}) {
        EXPECT_FALSE(engine::testing::findNode(term, book)->isVisible()) << term << ": the entry named no term";
    }
    // A hidden button cannot be hit, so the tap itself reports failure.
    ASSERT_FALSE(engine::testing::tap("book_0/Button_1")) << "nothing to choose there";
    ASSERT_TRUE(engine::testing::tap("grade_2"));
    // A grade without books leaves no page at all, not one empty page.
    EXPECT_TRUE(pages->getItems().empty()) << "grade 2 has no books";
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(GradePickerTest, WhenTheListCannotBeFetchedTheLessonsAreLeft) {
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("GetGradeVersionList", RecordingTransport::Failure("timed out"));
    }
    SelectGradeVersionUI* picker = SelectGradeVersionUI::createUI(&forwarder);
    scene->addChild(picker);
    ASSERT_TRUE(RunUntilIdle());
    // No network: the loading overlay's two dialogs, then the way out.
    const char* const dialogs[] = {"连接失败，将检查您的网络状况，请稍等！", "无法连接网络，请退出游戏并检查您的网络状况。"};
    for (const char* message : dialogs) {
        ASSERT_FALSE(host::EngineJavaHelper::Shown().empty());
        // The list of dialogs keeps growing, so the newest one is at its end.
        EXPECT_EQ(host::EngineJavaHelper::Shown().back().message, message);
        // The way out is taken after the second dialog has been answered, not when the request
        // fails.
        EXPECT_TRUE(listener.calls.empty());
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(listener.calls, Strings{"exit"});
}

// The close button normally waits for a stored choice. Without books no choice can be made, so it
// has to appear anyway or the screen would be a dead end.
TEST_F(GradePickerTest, AReplyWithNoBookShowsTheCloseButton) {
    Open(R"({"ResultCode":0})");
    EXPECT_TRUE(engine::testing::findNode("Button_3")->isVisible()) << "the child can still leave";
    ASSERT_TRUE(engine::testing::tap("Button_3"));
    EXPECT_EQ(engine::testing::findNode("SelectGradeVersion"), nullptr);
}

}  // namespace
