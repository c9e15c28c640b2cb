// Widget selectors as the test kit and the desktop host read them, over a small layout: repeated names,
// rows told apart by tag, a hidden option text and a button title, paths that break off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "UiTestScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/testing/Selector.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/EditBox.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

constexpr int kNone = -100;

class SelectorTest : public uitest::UiTest {
protected:
    SelectorTest() {
        FileUtils::getInstance()->addSearchPath(testsupport::FixturePath("layouts"));
        root = LayoutLoader::createNode("selectors.csb");
        if (root) {
            scene->addChild(root);
            listen(root);
        }
        et::runPasses(1);
    }

    // Every button tells its tag when clicked.
    void listen(Node* node) {
        if (auto* button = dynamic_cast<Button*>(node)) {
            const int tag = button->getTag();
            button->addClickEventListener([this, tag](Ref*) { clicked.push_back(tag); });
        }
        for (Node* child : node->getChildren()) listen(child);
    }

    static int tagOf(const Node* node) { return node ? node->getTag() : kNone; }

    Node* root = nullptr;
    std::vector<int> clicked;
};

TEST_F(SelectorTest, PicksTheNodeAndTheTouchOfEachForm) {
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* selector;
        int match;    // tag of the node found
        int target;   // tag of the node a touch goes to
        int clicked;  // tag of the button the tap clicks
    };
    const Case cases[] = {
        {"btn", 11, 11, 11},                    // the first in tree order
        {"btn@1", 11, 11, 11},
        {"btn@2", 12, 12, 12},
        {"btn@3", kNone, kNone, kNone},
        {"container/#10001/btn", 12, 12, 12},   // rows of one name told apart by tag
        {"#10000/btn", 11, 11, 11},
        {"row/btn@2", 12, 12, 12},
        {"root/container", 2, 2, kNone},        // the root itself begins a path; a panel clicks nothing
        {"container/btn", kNone, kNone, kNone}, // breaks off: btn is no child of container
        {"container/#10002/btn", kNone, kNone, kNone},
        {"container/row/nothing", kNone, kNone, kNone},
        {"option@2", 22, 22, 22},
        {"text:香蕉", 22, 22, 22},               // a button's title
        {"text:苹果", 23, 21, 21},               // a hidden option text: the touch goes to its button
        {"text:甲", 11, 11, 11},
        {"text:梨", 24, 3, kNone},               // a hidden button: the panel under it takes the touch
        {"text:没有", kNone, kNone, kNone},
        {"hidden", 24, kNone, kNone},           // found by name, but a hidden node is not touched
        {"", kNone, kNone, kNone},
        {"container//btn", kNone, kNone, kNone},
        {"container/", kNone, kNone, kNone},
        {"#abc", kNone, kNone, kNone},
        {"btn@0", kNone, kNone, kNone},
        {"btn@x", kNone, kNone, kNone},         // a name with "@" in it, which nothing has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(tagOf(et::findNode(c.selector)), c.match);
        EXPECT_EQ(tagOf(et::touchTarget(c.selector)), c.target);
        clicked.clear();
        EXPECT_EQ(et::tap(c.selector), c.target != kNone);
        EXPECT_EQ(clicked, c.clicked == kNone ? std::vector<int>{} : std::vector<int>{c.clicked});
    }
}

TEST_F(SelectorTest, ListsEveryMatchInTreeOrder) {
    ASSERT_NE(root, nullptr);
    std::vector<int> tags;
    for (Node* node : et::findAll("row")) tags.push_back(node->getTag());
    EXPECT_EQ(tags, (std::vector<int>{10000, 10001}));
    EXPECT_EQ(et::findAll("btn@2").size(), 1u);
    EXPECT_TRUE(et::findAll("board/#99").empty());
    // A root given to the search bounds it.
    EXPECT_EQ(tagOf(et::findNode("btn", root->getChildByTag(2)->getChildByTag(10001))), 12);
    EXPECT_FALSE(et::Selector("a//b").isValid());
    EXPECT_TRUE(et::Selector("text:a/b").isText());
}

TEST_F(SelectorTest, TypingIntoAPanelTypesIntoTheFirstVisibleBoxBelowIt) {
    ASSERT_NE(root, nullptr);
    EditBox* box = EditBox::create(Size(300, 60));
    box->setPosition(Vec2(300, 60));
    root->getChildByName("form")->getChildByName("Node_Name")->addChild(box);
    et::runPasses(1);

    // The hidden text field before it in the form is passed over.
    ASSERT_TRUE(et::typeInto("form", "ab"));
    EXPECT_EQ(box->getText(), "ab");
    ASSERT_TRUE(et::typeInto("Node_Name", "c"));
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_FALSE(et::typeInto("txtName", "x"));  // hidden
    EXPECT_FALSE(et::typeInto("board", "x"));    // no box below
    EXPECT_FALSE(et::typeInto("nothing", "x"));
    EXPECT_EQ(box->getText(), "abc");
}

}  // namespace
