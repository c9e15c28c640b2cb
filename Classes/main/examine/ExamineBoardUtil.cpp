/*
 * Holds the helpers the answer boards share: loading layouts, finding nodes, fitting pictures and
 * text, drawing random places and cutting option lists. The board helpers keep no state of their
 * own; what they store goes into the nodes, as user data or a button's title. QuestionSound does
 * have state, the local path of its current sound, which Stop and Replay work from.
 */
#include "examine/ExamineBoardUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/2d/Node.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "util/CommonFunction.h"
#include "util/FileManager.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

engine::Node* ExamineBoardUtil::LoadLayout(const std::string& file) {
    ResourceUtil::PuseImageSearchPath("teaching/examine");
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

// A direct child of that name wins; only without one is findChildByName asked. A null parent gives
// null, so lookups can be chained.
engine::Node* ExamineBoardUtil::FindNode(engine::Node* parent, const std::string& name) {
    if (!parent) {
        return nullptr;
    }
    if (engine::Node* child = parent->getChildByName(name)) {
        return child;
    }
    return parent->findChildByName(name);
}

// The holder is emptied before the picture is loaded, so a picture that cannot be made leaves it
// empty. Without centring, the sprite's position is left to the caller.
engine::Sprite* ExamineBoardUtil::ShowPicture(engine::Node* holder, const std::string& url, bool centred,
                                              engine::Size box) {
    if (!holder) {
        return nullptr;
    }
    holder->removeAllChildren();
    // No box means the holder's size less 10: a 200 by 120 holder gives 190 by 110. One positive
    // side is enough for the given box to be used.
    if (box.width <= 0 && box.height <= 0) {
        const engine::Size size = holder->getContentSize();
        box = engine::Size(size.width - 10, size.height - 10);
    }
    engine::Sprite* sprite = engine::Sprite::create(tsly::FileManager::getInstance()->GetFileLocalPath(url));
    if (!sprite) {
        return nullptr;
    }
    sprite->setScale(CommonFunction::getScale(box, sprite->getContentSize()));
    if (centred) {
        sprite->setPosition(CommonFunction::getVisibleAchor(0.5f, 0.5f, holder, engine::Vec2()));
    }
    holder->addChild(sprite);
    return sprite;
}

// Moves the sprite towards the right edge, leaving the left for the caption: in a box 300 wide, a
// sprite 200 wide at scale 0.5 is put at 150 - 50 = 100. The scale must be set before.
void ExamineBoardUtil::PlaceBesideCaption(engine::Sprite* sprite, const engine::Size& box) {
    if (sprite) {
        sprite->setPosition(engine::Vec2(
            box.width * 0.5f - sprite->getScale() * sprite->getContentSize().width * 0.5f, 0));
    }
}

void ExamineBoardUtil::SetText(engine::ui::Text* text, const std::string& value, const engine::Size& size,
                               bool caption) {
    if (!text) {
        return;
    }
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(size);
    text->setTextHorizontalAlignment(caption ? engine::TextHAlignment::LEFT : engine::TextHAlignment::CENTER);
    text->setTextVerticalAlignment(caption ? engine::TextVAlignment::TOP : engine::TextVAlignment::CENTER);
    text->setString(value);
}

// Draws without putting back, so repeated calls give each index once: from 0, 1, 2 a draw of 1
// leaves 0 and 2. An empty list gives -1, which callers must not use as an index.
int ExamineBoardUtil::DrawIndex(std::vector<int>& remaining) {
    if (remaining.empty()) {
        return -1;
    }
    const int at = Vesk::RandomLong(0, static_cast<int>(remaining.size()) - 1);
    const int drawn = remaining[at];
    remaining.erase(remaining.begin() + at);
    return drawn;
}

std::vector<int> ExamineBoardUtil::Indices(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(i);
    }
    return out;
}

// Cuts the options to the given number of places without losing a right one while there is room,
// and keeps their order. With options A, B, C, D, answer "D" and 3 places, the plain cut would
// miss D, so D is kept first, then A and B, and the result is A, B, D.
std::vector<std::string> ExamineBoardUtil::CutOptions(const CUtlVector<std::string>& options,
                                                      const std::string& answer, int places) {
    const int count = options.Count();
    std::vector<std::string> expected;
    StringUtil::Split(answer, "|", expected);
    // Which options are right: each piece of the answer marks one option of that text.
    std::vector<bool> right(count, false);
    int rightTotal = 0;
    for (const std::string& piece : expected) {
        for (int i = 0; i < count; ++i) {
            // An option already marked is passed over, so the answer "A|A" marks two options with
            // the text A, not one twice.
            if (!right[i] && options[i] == piece) {
                right[i] = true;
                ++rightTotal;
                break;
            }
        }
    }
    int rightInCut = 0;
    for (int i = 0; i < std::min(count, places); ++i) {
        rightInCut += right[i] ? 1 : 0;
    }
    std::vector<bool> keep(count, false);
    // The plain cut already holds each right option found, so the first options are taken as they
    // come.
    if (rightInCut == rightTotal) {
        for (int i = 0; i < std::min(count, places); ++i) {
            keep[i] = true;
        }
    } else {
        int kept = 0;
        // Right options take their places first; the wrong ones fill what is left. If there are
        // more right options than places, the later ones fall out.
        for (int i = 0; i < count && kept < places; ++i) {
            if (right[i]) {
                keep[i] = true;
                ++kept;
            }
        }
        for (int i = 0; i < count && kept < places; ++i) {
            if (!right[i]) {
                keep[i] = true;
                ++kept;
            }
        }
    }
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        if (keep[i]) {
            out.push_back(options[i]);
        }
    }
    return out;
}

// The format must take exactly one int. A name longer than 31 characters is cut off.
std::string ExamineBoardUtil::Numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Uses the button's title as storage for a value to compare later; the font size of 0 keeps it
// from being read on screen.
void ExamineBoardUtil::SetKey(engine::ui::Button* button, const std::string& key) {
    if (button) {
        button->setTitleText(key);
        button->setTitleFontSize(0);
    }
}

// The number itself is stored in the pointer, so nothing is allocated or freed, and the node's
// user data cannot serve for anything else.
void ExamineBoardUtil::SetIntData(engine::Node* node, int value) {
    if (node) {
        node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    }
}

// A node that was never given a number reads as 0, the same as one given 0.
int ExamineBoardUtil::IntData(const engine::Node* node) {
    return node ? static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())) : 0;
}

std::string ExamineBoardUtil::EncodedName(const std::string& value) { return Vesk::UrlEncode(value); }

void QuestionSound::Play(const std::string& url) {
    // The old sound has to be stopped while its path is still known; the next line overwrites it.
    Stop();
    m_localPath = tsly::FileManager::getInstance()->GetFileLocalPath(url);
    SoundConfigUtil::PlayEffect(m_localPath, nullptr);
}

// Restarts the current sound from its kept path; after Stop there is none, and nothing plays.
void QuestionSound::Replay() {
    if (m_localPath.empty()) {
        return;
    }
    SoundConfigUtil::StopEffect(m_localPath);
    SoundConfigUtil::PlayEffect(m_localPath, nullptr);
}

void QuestionSound::Stop() {
    if (!m_localPath.empty()) {
        SoundConfigUtil::StopEffect(m_localPath);
        m_localPath.clear();
    }
}
