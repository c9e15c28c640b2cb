/*
 * Loads layout files from the fixture folder and checks the node trees, timelines and sounds that
 * come out of them. A layout is asked for by its .csb name, which the loader turns into the name
 * of a JSON description and looks up on the search paths. Files may nest other files, and each
 * nested root takes over the identity of the entry that refers to it. A top-level file that cannot
 * be loaded gives null, while a nested one leaves an empty node in its place. Each test therefore
 * depends on the search paths that the fixture sets up first.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "UiTestScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/media/AudioComponent.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/TextField.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

class LayoutLoaderTest : public uitest::UiTest {
protected:
    // The base class has already set up a fresh engine by now, so the folder is added to this
    // test's own file lookup.
    LayoutLoaderTest() { FileUtils::getInstance()->addSearchPath(testsupport::FixturePath("layouts")); }
};

TEST_F(LayoutLoaderTest, BuildsTheNamedWidgetsOfANestedLayout) {
    // The suffix is added after .csb and does not replace it; files written by a test must follow
    // the same scheme.
    EXPECT_EQ(LayoutLoader::descriptionName("AuthenScene.csb"), "AuthenScene.csb.json");
    Node* root = LayoutLoader::createNode("login/LoginScreen.csb");
    ASSERT_NE(root, nullptr);
    // The description of a node is its kind from the layout, the same word the scene dump prints
    // first.
    EXPECT_EQ(root->getDescription(), "Layer");
    EXPECT_EQ(root->getContentSize(), Size(1136, 640));

    auto* login = root->getChildByName<Button*>("btnLogin");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getTag(), 12);
    EXPECT_EQ(login->getTitleText(), "登录");
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(login->getPosition(), Vec2(568, 100));
    EXPECT_EQ(login->getContentSize(), Size(200, 80));

    auto* title = root->getChildByName<Text*>("txtTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getContentSize(), Size(72, 36));  // two wide characters at 36

    auto* name = root->getChildByName<TextField*>("txtName");
    ASSERT_NE(name, nullptr);
    // A hidden widget is still built and can be found by name.
    EXPECT_FALSE(name->isVisible());

    // The nested file's root takes the referring entry's name, tag and place.
    Node* shine = root->getChildByName("login_word_shine");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->getTag(), 50);
    EXPECT_EQ(shine->getPosition(), Vec2(568, 500));
    // Shows that the nested file's own children came along and not just its root.
    EXPECT_NE(shine->getChildByName("lit"), nullptr);

    // List children are its items, in order.
    auto* list = root->getChildByName<ListView*>("ListView_1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row1");
    EXPECT_EQ(list->getItemsMargin(), 10);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 250));
    // The button sits inside a row, not directly under the root, so it is found by a search
    // through the whole tree.
    EXPECT_FALSE(et::find<Button>("btnRow0", root)->isSwallowTouches());

    // A tap goes through the running scene, so the layout has to be attached before it.
    scene->addChild(root);
    ASSERT_TRUE(et::tap("btnRow0"));  // a loaded button is touchable at once
}

TEST_F(LayoutLoaderTest, MissingOrBrokenFilesGiveNull) {
    EXPECT_EQ(LayoutLoader::createNode("nowhere.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createNode(""), nullptr);
    EXPECT_EQ(LayoutLoader::createNode("broken.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createNode("../layouts/star.csb"), nullptr);  // no way out of the search paths
    EXPECT_EQ(LayoutLoader::createTimeline("nowhere.csb"), nullptr);
    // The next test loads this same file as a node, so null here means that it has no timeline,
    // not that it is unreadable.
    EXPECT_EQ(LayoutLoader::createTimeline("self.csb"), nullptr);  // a layout without a timeline
    EXPECT_FALSE(LayoutLoader::exists("nowhere.csb"));
    EXPECT_TRUE(LayoutLoader::exists("star.csb"));
}

// One bad reference must not cost the whole layout. The entry's name, tag and position stay, so
// code that looks the node up by name still finds it.
TEST_F(LayoutLoaderTest, NestedFilesThatAreMissingOrNestThemselvesLeaveAnEmptyNode) {
    Node* root = LayoutLoader::createNode("missing_child.csb");
    ASSERT_NE(root, nullptr);
    Node* gone = root->getChildByName("gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getTag(), 3);
    EXPECT_EQ(gone->getPosition(), Vec2(5, 6));
    EXPECT_EQ(gone->getChildrenCount(), 0u);

    // The file refers to itself. The loader has to notice this and stop, or it would recurse
    // without end; the inner entry stays as a node without children.
    Node* self = LayoutLoader::createNode("self.csb");
    ASSERT_NE(self, nullptr);
    Node* again = self->getChildByName("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
}

TEST_F(LayoutLoaderTest, TheSearchPathsChooseTheFile) {
    // A second folder first in the search paths, with its own "star.csb".
    et::TempDir other;
    // Written under the description's name, star.csb.json, because that is the file the loader
    // looks for when asked for star.csb.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("{\"root\": {\"name\": \"other star\"}}",
                                                            other.file("star.csb.json")));
    // True puts the folder ahead of the fixture folder, which has a star.csb of its own. The name
    // checked below tells which of the two was loaded.
    FileUtils::getInstance()->addSearchPath(other.path(), true);
    Node* star = LayoutLoader::createNode("star.csb");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getName(), "other star");
}

TEST_F(LayoutLoaderTest, ANodeCarriesItsSoundUnderItsOwnName) {
    Node* monster = LayoutLoader::createNode("monster.csb");
    ASSERT_NE(monster, nullptr);
    Node* attack = monster->getChildByName("attack");
    ASSERT_NE(attack, nullptr);
    // The component is looked up by the node's own name, "attack", on the node itself. The "body"
    // node has none, and the lookup gives null.
    AudioComponent* sound = AudioComponent::find(attack, "attack");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFile(), "attack.mp3");
    EXPECT_EQ(AudioComponent::find(monster->getChildByName("body"), "body"), nullptr);
    EXPECT_FALSE(sound->play());  // not found until the monster's folder is on the search paths

    et::TempDir folder;
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("mp3", folder.file("attack.mp3")));
    FileUtils::getInstance()->addSearchPath(folder.path());
    // The same component plays now without being loaded again, so the file is looked up when play
    // is called, not when the layout is built.
    ASSERT_TRUE(sound->play());
    EXPECT_EQ(sound->getPlayedPath(), folder.file("attack.mp3"));
    // The earlier failed attempt does not count as a play.
    EXPECT_EQ(sound->getPlayCount(), 1);
}

TEST_F(LayoutLoaderTest, TheSceneDumpShowsKindNameTagVisibilityAndText) {
    Node* root = LayoutLoader::createNode("login/LoginScreen.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // Each level is indented by two spaces and children follow their parent. A tag of -1 means
    // none was given. Text is printed for the kinds that have one, even when empty, with quotes
    // and line breaks escaped so that each node stays on one line. The nested file shows up as an
    // ordinary Node under the name of its entry.
    const std::string expected =
        "Scene name=\"\" tag=-1 visible=yes\n"
        "  Layer name=\"root\" tag=-1 visible=yes\n"
        "    ImageView name=\"bg\" tag=-1 visible=yes\n"
        "    Text name=\"txtTitle\" tag=-1 visible=yes text=\"登录\"\n"
        "    Button name=\"btnLogin\" tag=12 visible=yes text=\"登录\"\n"
        "    TextField name=\"txtName\" tag=-1 visible=no text=\"\"\n"
        "    Panel name=\"Node_Name\" tag=-1 visible=yes\n"
        "    Node name=\"login_word_shine\" tag=50 visible=yes\n"
        "      Sprite name=\"lit\" tag=-1 visible=no\n"
        "      Sprite name=\"unlit\" tag=-1 visible=yes\n"
        "    ListView name=\"ListView_1\" tag=-1 visible=yes\n"
        "      Panel name=\"row0\" tag=-1 visible=yes\n"
        "        Button name=\"btnRow0\" tag=-1 visible=yes text=\"A \\\"quoted\\\" row\"\n"
        "      Panel name=\"row1\" tag=-1 visible=yes\n"
        "        Text name=\"Text_1\" tag=-1 visible=yes text=\"two\\nlines\"\n";
    EXPECT_EQ(et::dumpScene(), expected);
    // Given a node, the dump starts there, and the indentation starts at zero again.
    EXPECT_EQ(et::dumpScene(root->getChildByName("ListView_1")->getChildByName("row1")),
              "Panel name=\"row1\" tag=-1 visible=yes\n  Text name=\"Text_1\" tag=-1 visible=yes text=\"two\\nlines\"\n");
}

}  // namespace
