/*
 * Drives edit boxes and text fields the way a user would, by tapping, typing, deleting and
 * pressing return, and checks what their listeners are told and what text they hold. The boxes
 * share one recorder as delegate, so events of several boxes land in one sequence, told apart by
 * the box's name. Input counts while a box is being edited, and at most one box is edited at a
 * time. The stored text and the text shown on screen are checked separately, since a password
 * differs in the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/EditBox.h"
#include "engine/ui/widgets/TextField.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

// Writes each delegate call as the box's name and a word, so order and origin are compared
// together.
class Recorder : public EditBoxDelegate {
public:
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox* box) override { events.push_back(box->getName() + " began"); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back(box->getName() + " ended"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        events.push_back(box->getName() + " changed " + text);
    }
    void editBoxReturn(EditBox* box) override { events.push_back(box->getName() + " return"); }
};

class EditBoxTest : public uitest::UiTest {
protected:
    // The name set here is what typeInto and tap use to find the box. It has to be in the running
    // scene to be touched.
    EditBox* box(const std::string& n, const Vec2& pos) {
        EditBox* b = EditBox::create(Size(300, 60));
        b->setName(n);
        b->setPosition(pos);
        b->setDelegate(&recorder);
        scene->addChild(b);
        return b;
    }
    Recorder recorder;
};

TEST_F(EditBoxTest, TapTypeAndReturn) {
    EditBox* name = box("name", Vec2(300, 300));
    name->setMaxLength(5);
    name->setInputMode(EditBox::InputMode::SINGLE_LINE);
    name->setReturnType(EditBox::KeyboardReturnType::DONE);
    ASSERT_TRUE(et::typeInto("name", "ab"));
    EXPECT_TRUE(name->isEditing());
    // Seven characters are offered in all and five are kept: "ab登录x". The limit counts characters,
    // not bytes, as that text takes nine bytes in UTF-8.
    name->typeText("登录xyz");  // cut at five characters
    name->typeText("q");         // full: no change, nothing told
    name->deleteBackward();
    // Return closes the keyboard first, so the delegate hears "ended" before "return".
    name->pressReturn();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"name began", "name changed ab", "name changed ab登录x",
                                                         "name changed ab登录", "name ended", "name return"}));
    EXPECT_FALSE(name->isEditing());
    EXPECT_EQ(name->getText(), "ab登录");
    name->typeText("ignored");  // no keyboard now
    EXPECT_EQ(name->getText(), "ab登录");
    name->setText("0123456789");  // set by the app: still held to the maximum
    EXPECT_EQ(name->getText(), "01234");
}

TEST_F(EditBoxTest, OneBoxEditsAtATime) {
    EditBox* a = box("a", Vec2(300, 300));
    EditBox* b = box("b", Vec2(300, 100));
    a->openKeyboard();
    // Tapping the second box must end the first one's editing before its own begins.
    ASSERT_TRUE(et::tap("b"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"a began", "a ended", "b began"}));
    EXPECT_FALSE(a->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), b);

    // Leaving the screen ends the editing without a word.
    recorder.events.clear();
    // The scene may have held the last reference, so the box is not touched after this line.
    b->removeFromParent();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);

    a->setEnabled(false);
    // A disabled box cannot be tapped into, so the helper reports failure and the delegate hears
    // nothing.
    EXPECT_FALSE(et::typeInto("a", "x"));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(EditBoxTest, APasswordShowsItsMaskOnly) {
    EditBox* password = box("password", Vec2(300, 300));
    password->setInputFlag(EditBox::InputFlag::PASSWORD);
    ASSERT_TRUE(et::typeInto("password", "s3cr3t"));
    EXPECT_EQ(password->getText(), "s3cr3t");
    // One star for each of the six characters.
    EXPECT_EQ(password->getShownText(), "******");
    const std::string dump = et::dumpScene();
    // The dump prints the shown text, so a password does not leak into test output.
    EXPECT_NE(dump.find("EditBox name=\"password\" tag=-1 visible=yes text=\"******\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("s3cr3t"), std::string::npos);
}

TEST_F(EditBoxTest, TextFieldsAttachOnTapAndTellTheirInput) {
    TextField* field = TextField::create("placeholder", "", 20);
    field->setName("field");
    field->setContentSize(Size(200, 40));
    field->setPosition(Vec2(400, 400));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->setPasswordEnabled(true);
    scene->addChild(field);
    std::vector<TextField::EventType> events;
    field->addEventListener([&](Ref*, TextField::EventType t) { events.push_back(t); });
    // The tap attaches the field and the text arrives as a single insertion, so one INSERT_TEXT is
    // expected for four characters. The maximum of 3 keeps "abc", and the deletion below leaves
    // "ab".
    ASSERT_TRUE(et::typeInto("field", "abcd"));
    field->deleteBackward();
    field->detachWithIME();
    EXPECT_EQ(events, (std::vector<TextField::EventType>{TextField::EventType::ATTACH_WITH_IME,
                                                         TextField::EventType::INSERT_TEXT,
                                                         TextField::EventType::DELETE_BACKWARD,
                                                         TextField::EventType::DETACH_WITH_IME}));
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getShownText(), "**");
}

}  // namespace
