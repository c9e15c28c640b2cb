/*
 * Shows one short cheer and then takes itself out of the scene. continuous picks between the
 * streak number with its star and a random cheer, and both load their images with the examine
 * folder pushed on the search path, which has to be popped on each way out. The animation started
 * last carries the callback to end, so a branch that finds nothing to show calls end itself.
 */
#include "examine/ContinuousAnim.h"

#include <string>

#include "base/Spew.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

// Counted over the process, as the log line of every played cheer shows.
int g_playCount = 0;

// The length is checked first because the subtraction is unsigned and would wrap for a text
// shorter than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const char* const ContinuousAnim::kCheers[5] = {"image/jy.png", "image/tbl.png", "image/watb.png", "jiayou.csb",
                                                "ye.csb"};

bool ContinuousAnim::init() { return engine::Node::init(); }

// A streak of 7 shows the number 7, while 5, 10 and 15 bring a random cheer; 0 also divides evenly
// and would count as a fifth.
void ContinuousAnim::continuous(int streak) {
    if (streak % 5 != 0) {
        general(streak);
    } else {
        special();
    }
}

// Removal can drop the last reference to this node, so nothing that follows a call of end may
// touch a member.
void ContinuousAnim::end() { removeFromParent(); }

engine::Vec2 ContinuousAnim::getCenterPos() const {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(window.width / 2, window.height / 2);
}

void ContinuousAnim::general(int streak) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* layout = engine::ui::LayoutLoader::createNode("continuous_anim.csb");
    if (!layout) {
        // The early return has to pop the path too, or the folder would stay on the search path
        // for later loads.
        ResourceUtil::PopImageSearchPath();
        end();
        return;
    }
    const engine::Vec2 centre = getCenterPos();
    layout->setPosition(engine::Vec2(centre.x - 90, centre.y));
    addChild(layout);
    if (engine::Node* container = ExamineBoardUtil::FindNode(layout, "container")) {
        if (auto* text = ExamineBoardUtil::Find<engine::ui::TextBMFont>(container, "txt")) {
            text->setString(std::to_string(streak));
        }
        showAnim(container);
    }
    starAnim(layout);
    ResourceUtil::PopImageSearchPath();
}

void ContinuousAnim::special() {
    ResourceUtil::PuseImageSearchPath(kFolder);
    // Both bounds can be drawn, so the upper one has to stay the last index of kCheers.
    const std::string cheer = kCheers[Vesk::RandomLong(0, 4)];
    const engine::Vec2 centre = getCenterPos();
    // The file's ending decides how it is played: a picture gets the scaling of showAnim, a layout
    // brings its own timeline.
    if (EndsWith(cheer, ".png")) {
        if (engine::Sprite* sprite = engine::Sprite::create(cheer)) {
            sprite->setPosition(centre);
            sprite->setRotation(90);
            addChild(sprite);
            showAnim(sprite);
        } else {
            end();  // nothing to show, nothing would ever end it
        }
    } else {
        engine::Node* layout = engine::ui::LayoutLoader::createNode(cheer);
        engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline(cheer);
        if (layout && timeline) {
            layout->setPosition(centre);
            addChild(layout);
            Msg("-----------------------play action : %d\n", ++g_playCount);
            // The timeline is played once without looping, and its last frame is what removes the
            // cheer.
            timeline->setLastFrameCallFunc([this] { end(); });
            layout->runAction(timeline);
            timeline->gotoFrameAndPlay(0, false);
        } else {
            end();
        }
    }
    ResourceUtil::PopImageSearchPath();
}

void ContinuousAnim::showAnim(engine::Node* node) {
    node->setScale(0);
    node->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(0.3f),
                                engine::EaseBounceOut::create(engine::ScaleTo::create(0.3f, 1.0f))}),
         engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { end(); })}));
}

// Takes 0.3 seconds to appear and 0.2 to fade, the same 0.5 seconds as showAnim, and leaves the
// ending to that one. The star is optional; a layout without it is shown as it is.
void ContinuousAnim::starAnim(engine::Node* layout) {
    engine::Node* star = layout->getChildByName("star");
    if (!star) {
        return;
    }
    star->setScale(0);
    star->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1.0f)}),
         engine::FadeOut::create(0.2f)}));
}
