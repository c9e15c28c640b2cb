/*
 * Exercises the scene graph: child order, lookup, parenting, the enter, exit and cleanup hooks,
 * timers across removal, coordinate spaces, colour cascade and reference counting. The tests share
 * a fixture that sets up an engine scope and a view; those that need running nodes start a scene
 * through the director and then drive passes by hand. A probe node writes its hooks and its
 * destruction to a log owned by the test, so order and lifetime can be compared as lists of
 * strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"

using namespace engine;
namespace et = engine::testing;

namespace {

// Records its hooks into a shared log, and its destruction.
class Probe : public Node {
public:
    // The first reference is handed to the autorelease pool, so a probe that nothing retains is
    // freed when a pass drains the pool.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new Probe(name, log);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // The base call comes first and enters the children, so a child logs its enter before its
        // parent does.
        Node::onEnter();
        _log->push_back(getName() + ".enter");
    }
    void onExit() override {
        // Logged before the base call passes the exit down, so a parent's line precedes its
        // children's; cleanup works the same way.
        _log->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        _log->push_back(getName() + ".cleanup");
        Node::cleanup();
    }
    // The log must outlive the probe, because even the destructor writes through the raw pointer.
    // The name is still readable here, since the Node part is destroyed after this body.
    ~Probe() override { _log->push_back(getName() + ".freed"); }

private:
    Probe(const std::string& name, std::vector<std::string>* log) : _log(log) { setName(name); }
    std::vector<std::string>* _log;
};

std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

class NodeTest : public ::testing::Test {
protected:
    // The scope member is built before this body runs, so the view is installed into an engine
    // that is already set up.
    NodeTest() { et::installView(Size(1136, 640), Size(1136, 640)); }

    // One pass is run before returning, so the scene is live and nodes added to it afterwards
    // enter at once.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        et::runPasses(1);
        return scene;
    }

    // Gtest builds a new fixture object for every test, so each one gets a scope of its own.
    et::EngineScope scope;
};

TEST_F(NodeTest, ChildrenKeepDrawingOrderWithStableTies) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    // This is the largest int, so an ordering that compared by subtraction could overflow on it;
    // it must simply sort last.
    parent->addChild(named("top"), 2147483647);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "e", "a", "c", "top"}));
    parent->getChildByName("b")->setLocalZOrder(1);  // last among its new equals
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "e", "a", "c", "b", "top"}));
    parent->getChildByName("c")->setLocalZOrder(1);  // unchanged value: stays where it is
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "e", "a", "c", "b", "top"}));
}

TEST_F(NodeTest, LookupsByNameTagAndPath) {
    Node* root = Node::create();
    Node* panel = named("Image_2");
    Node* button = named("Button_3");
    Node* deep = named("txtTitle");
    deep->setTag(1234);
    root->addChild(panel);
    panel->addChild(button);
    button->addChild(deep);
    // A second Button_3, directly under the root, gives the recursive search two candidates. The
    // nested one is found because the whole subtree of Image_2 is searched before the next child
    // of the root.
    root->addChild(named("Button_3"), 0, 7);
    EXPECT_EQ(root->getChildByName("txtTitle"), nullptr);  // direct children only
    EXPECT_EQ(root->findChildByName("txtTitle"), deep);
    EXPECT_EQ(root->findChildByName("Button_3"), button);  // parents' subtrees are searched in order
    EXPECT_EQ(root->getChildByPath("Image_2/Button_3/txtTitle"), deep);
    EXPECT_EQ(root->getChildByPath("Image_2/nothing/txtTitle"), nullptr);
    EXPECT_EQ(button->getChildByTag(1234), deep);
    EXPECT_EQ(root->getChildByTag(7)->getName(), "Button_3");
    // The panel was never given a tag, yet asking for the invalid tag finds nothing instead of the
    // first untagged child.
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(root->findChildByName(""), nullptr);
}

TEST_F(NodeTest, AChildHasOneParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // A child that already has a parent is not moved: this call changes nothing, and neither does
    // adding a node to itself, so b stays without children.
    b->addChild(child);
    b->addChild(b);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, EnterExitAndCleanupFollowTheTree) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Probe* parent = Probe::create("p", &log);
    Probe* child = Probe::create("c", &log);
    parent->addChild(child);
    // Building a subtree does not enter it; that happens when its top node joins a running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter"}));
    log.clear();
    parent->removeFromParent();
    // The probes were created after the last pass, so the pool still holds them; draining it now
    // puts the freed lines at the end of the log.
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.exit", "c.exit", "p.cleanup", "c.cleanup", "p.freed", "c.freed"}));
}

TEST_F(NodeTest, RemovedWithoutCleanupKeepsItsTimersForLater) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // Our own reference keeps the node alive while it is outside the scene; the release at the end
    // of the test balances it.
    node->retain();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    et::runPasses(1);
    EXPECT_EQ(fired, 1);
    // Without cleanup the timer and the move stay registered but paused, and adding the node back
    // resumes them: the count stays at 1 over three passes, then goes to 2.
    node->removeFromParentAndCleanup(false);
    et::runPasses(3);
    EXPECT_EQ(fired, 1);  // paused while out of the scene
    float x = node->getPositionX();
    scene->addChild(node);
    et::runPasses(1);
    EXPECT_EQ(fired, 2);
    EXPECT_GT(node->getPositionX(), x);
    node->removeFromParent();  // with cleanup this time
    scene->addChild(node);
    et::runPasses(2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, RemovingInsideHooksAndCallbacksIsSafe) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    // A node whose enter hook removes its sibling, and one that removes itself from its own timer.
    Probe* victim = Probe::create("victim", &log);
    Node* remover = Node::create();
    // The remover is the first child of the group, so its hook takes the victim out while the
    // group is still entering its children.
    remover->setOnEnterCallback([&] { victim->removeFromParent(); });
    Node* group = Node::create();
    group->addChild(remover);
    group->addChild(victim);
    scene->addChild(group);
    EXPECT_EQ(victim->getParent(), nullptr);

    Node* self = Node::create();
    scene->addChild(self);
    self->schedule(
        [self](float) {
            self->removeFromParent();  // frees the node and its timer while this runs
        },
        "bye");
    et::runPasses(2);
    // Only the group is left, as the other node took itself out from its own timer during the
    // passes above.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(std::find(log.begin(), log.end(), "victim.freed"), log.end());
}

TEST_F(NodeTest, RemoveAllChildrenWhileAChildsExitRemovesAnother) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    // The scene removes a first, so this hook takes b out of the same list that removeAllChildren
    // is working through.
    a->setOnExitCallback([b] { b->removeFromParent(); });
    scene->addChild(a);
    scene->addChild(b);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

struct SpaceCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local;
    // Given as if the parent sat at the origin; the test adds the parent's position of (1000,
    // 500).
    Vec2 world;
};

// A local point is shifted back by anchor times size, scaled, rotated and moved to the position.
// Anchored: (100, 50) less half of 40 by 20 gives (80, 40). Mirrored: the shift of -10 turns into
// +10 under a scale of -1, so x is 50 + 10 = 60.
TEST_F(NodeTest, SpaceConversionBothWays) {
    const SpaceCase cases[] = {
        {"plain", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {101, 52}},
        {"anchored centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 40}},
        {"scaled", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, {1, 1}, {2, 3}},
        {"mirrored x", {50, 0}, {0.5f, 0}, {20, 10}, -1, 1, 0, {0, 0}, {60, 0}},
        {"rotated 90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(1000, 500);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        parent->addChild(node);
        Vec2 world = c.world + Vec2(1000, 500);
        // Floats around 1000 are roughly 0.0001 apart, so the comparison needs a tolerance well
        // above that.
        EXPECT_TRUE(node->convertToWorldSpace(c.local).fuzzyEquals(world, 1e-3f));
        EXPECT_TRUE(node->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f));
    }
}

TEST_F(NodeTest, BoundingBoxAndHitTest) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
    // A quarter turn about the centre (100, 100) swaps the sides: the box is now 20 wide and 40
    // high and starts at (90, 80).
    node->setRotation(90);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    // The two points tell the turned box from the unturned one: (95, 115) is only inside the
    // turned box, (115, 95) only inside the unturned one.
    EXPECT_TRUE(node->hitTest(Vec2(95, 115)));
    EXPECT_FALSE(node->hitTest(Vec2(115, 95)));
    node->setScale(0);  // nothing to hit, and no NaN
    EXPECT_FALSE(node->hitTest(Vec2(50, 50)));
    // Layers and scenes sit by their lower-left corner whatever the anchor.
    Layer* layer = Layer::create();
    layer->setPosition(10, 10);
    // The layer was given no size, so it has that of the view installed by the fixture.
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 10, 1136, 640));
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the node's own scaled by its parent's: 128 * 128 / 255 is 64.25, kept
    // as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is scaled by the parent's: red 128 * 255 / 255 = 128, green 255 * 0 / 255 = 0,
    // blue 255 * 128 / 255 = 128. The child's own colour stays as it was set.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    std::vector<std::string> log;
    Node* holder = Node::create();
    holder->retain();
    // The pool gives up its reference in the pass below, so from then on the holder alone keeps
    // the probe alive.
    holder->setUserObject(Probe::create("obj", &log));
    holder->setUserData(&log);
    et::runPasses(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(holder->getUserData(), &log);
    // This drops the last reference, so the probe is freed at once, with no pass in between.
    holder->setUserObject(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"obj.freed"}));
    holder->release();
}

TEST_F(NodeTest, UpdateRunsEveryPassWhileRunning) {
    struct Ticker : Node {
        int ticks = 0;
        float time = 0;
        void update(float dt) override {
            ++ticks;
            time += dt;
        }
    };
    Scene* scene = runScene();
    auto* ticker = new Ticker();  // our reference until it is in the scene
    ticker->scheduleUpdate();
    et::runPasses(2);
    EXPECT_EQ(ticker->ticks, 0);  // not in the scene yet
    scene->addChild(ticker);
    // The scene holds its own reference by now, so giving ours up does not free the node.
    ticker->release();
    et::advance(0.5, 0.1f);
    EXPECT_EQ(ticker->ticks, 5);
    EXPECT_NEAR(ticker->time, 0.5f, 1e-5);
    ticker->unscheduleUpdate();
    et::runPasses(1);
    EXPECT_EQ(ticker->ticks, 5);
}

}  // namespace
