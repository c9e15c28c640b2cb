/*
 * Keeps a role's figure on screen: reads its record, builds body nodes from item ids, and moves
 * one name label and one position from body to body. m_baseBody is the figure of the record,
 * m_changedBody a temporary one over it, and calls for the figure go to GetCurrentBody, which
 * prefers the changed one. The record is read first, then InitBodyNodeToScene makes the base body;
 * before that, moving, standing and animating do nothing. An animated change runs in two halves,
 * one on the old body and one on the new, joined by m_pendingChange.
 */
#include "stage/Avatar.h"

#include <utility>

#include "engine/2d/Node.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "network/BodyRead.h"
#include "util/ResourceUtil.h"

namespace {

const char* const kAnimFolder = "avatar/anim";
const char* const kEnterAnimName = "EnterSceneAnim";

// A counted list of ints; false, with list unchanged, when the count does not fit the body.
bool ReadIntList(CUtlBuffer& buffer, CUtlVector<int>& list) {
    // The count comes from the wire, so it is checked against the body at 4 bytes an entry before
    // the loop trusts it; a count of 3 needs 12 bytes.
    const int n = buffer.GetInt();
    if (!network::CountFits(buffer, n, 4)) {
        return false;
    }
    // Filled apart from list and moved in at the end, so the caller's list changes in a single
    // step.
    CUtlVector<int> read;
    for (int i = 0; i < n; ++i) {
        read.AddToTail(buffer.GetInt());
    }
    list = std::move(read);
    return true;
}

// Takes the pointer by reference so that the release works on the caller's field. Actions stop
// first, because a running timeline's callback points back at the AvatarNode.
void Detach(engine::Node*& node) {
    if (node) {
        node->stopAllActions();
        node->removeFromParent();
        engine::safeRelease(node);
    }
}

void SetBodyVisible(engine::Node* layout, bool visible) {
    if (engine::Node* body = layout ? layout->getChildByName("body") : nullptr) {
        body->setVisible(visible);
    }
}

}  // namespace

// ---- Avatar::AvatarNode

Avatar::AvatarNode::AvatarNode(ItemNode::IDelegate* delegate)
    : ItemNode(delegate), m_changeAnimNode(nullptr), m_enterAnimNode(nullptr) {}

// Timeline callbacks capture this, so both animations are stopped before the object goes.
Avatar::AvatarNode::~AvatarNode() {
    RemoveChangeAnim();
    Detach(m_enterAnimNode);
}

void Avatar::AvatarNode::PlayAnimation(int kind, bool /*left*/, bool /*up*/) {
    if (kind == 0) {
        PlayAnim("stop", true);
    } else if (kind == 1) {
        PlayAnim("walk", true);
    }
}

engine::Node* Avatar::AvatarNode::LoadAnim(const std::string& file, engine::Node** slot,
                                           engine::ui::Timeline** timeline) {
    *timeline = nullptr;
    engine::Node* layout = GetNode();
    if (layout == nullptr) {
        return nullptr;
    }
    // The search path is in force just for the two load calls. It is popped before the null check,
    // so a failed load leaves no extra path behind.
    ResourceUtil::PuseImageSearchPath(kAnimFolder);
    engine::Node* anim = engine::ui::LayoutLoader::createNode(file);
    engine::ui::Timeline* loaded = anim ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    ResourceUtil::PopImageSearchPath();
    if (anim == nullptr) {
        return nullptr;
    }
    engine::assignRetained(*slot, anim);
    layout->addChild(anim);
    if (loaded) {
        // The animation node's action holds the timeline; detaching the node stops it and its callbacks.
        anim->runAction(loaded);
        *timeline = loaded;
    }
    return anim;
}

// Plays one part of the enter animation once and calls end at its last frame. The name set here is
// what RemoveInitAnim searches for.
void Avatar::AvatarNode::PlayEnterPart(const std::string& file, void (AvatarNode::*end)()) {
    engine::ui::Timeline* timeline = nullptr;
    engine::Node* anim = LoadAnim(file, &m_enterAnimNode, &timeline);
    if (anim == nullptr) {
        return;
    }
    anim->setName(kEnterAnimName);
    if (timeline) {
        timeline->setLastFrameCallFunc([this, end]() { (this->*end)(); });
        timeline->gotoFrameAndPlay(0, false);
    }
}

// Starts a chain driven by last-frame callbacks: part 0, OnInitAnim1End, part 1, OnInitAnim2End.
// The body is hidden after RemoveInitAnim because that call makes it visible again; it therefore
// stays hidden during part 0 and shows during part 1.
void Avatar::AvatarNode::PlayInitAnim1() {
    RemoveInitAnim();
    SetBodyVisible(GetNode(), false);
    PlayEnterPart("enter_scene_anim_0.csb", &AvatarNode::OnInitAnim1End);
}

void Avatar::AvatarNode::OnInitAnim1End() {
    RemoveInitAnim();
    PlayEnterPart("enter_scene_anim_1.csb", &AvatarNode::OnInitAnim2End);
}

void Avatar::AvatarNode::OnInitAnim2End() {
    RemoveInitAnim();
}

void Avatar::AvatarNode::RemoveInitAnim() {
    engine::Node* layout = GetNode();
    SetBodyVisible(layout, true);
    Detach(m_enterAnimNode);
    // Clears children that still bear the animation's name though m_enterAnimNode does not point
    // at them. Each pass removes one, and a null layout ends the loop at once.
    while (engine::Node* left = layout ? layout->getChildByName(kEnterAnimName) : nullptr) {
        left->stopAllActions();
        left->removeFromParent();
    }
}

// First half of a body change, played on the body about to go: "animation0" of the file whose
// "animation1" is the second half. done runs when it ends.
void Avatar::AvatarNode::PlayChangeAnim1(std::function<void()> done) {
    RemoveChangeAnim();
    engine::ui::Timeline* timeline = nullptr;
    if (LoadAnim("change_avatar_anim.csb", &m_changeAnimNode, &timeline) && timeline) {
        timeline->setAnimationEndCallFunc("animation0", std::move(done));
        timeline->play("animation0", false);
    }
}

void Avatar::AvatarNode::PlayChangeAnim2() {
    RemoveChangeAnim();
    engine::ui::Timeline* timeline = nullptr;
    if (LoadAnim("change_avatar_anim.csb", &m_changeAnimNode, &timeline) && timeline) {
        timeline->setAnimationEndCallFunc("animation1", [this]() { OnChangeAnim2End(); });
        timeline->play("animation1", false);
    }
}

void Avatar::AvatarNode::OnChangeAnim2End() {
    RemoveChangeAnim();
}

void Avatar::AvatarNode::RemoveChangeAnim() {
    Detach(m_changeAnimNode);
}

// ---- Avatar

Avatar::Avatar() : m_avatarId(0), m_values{}, m_nameLabel(nullptr), m_pendingChange(-1) {}

// MakeBody gave each body this avatar as its delegate.
Avatar::~Avatar() {
    // The bodies may be held a little longer by the engine; they must not call back.
    if (m_baseBody)
        m_baseBody->SetDelegate(nullptr);
    if (m_changedBody)
        m_changedBody->SetDelegate(nullptr);
    m_changedBody = nullptr;
    m_baseBody = nullptr;
    if (m_nameLabel) {
        m_nameLabel->removeFromParent();
        engine::safeRelease(m_nameLabel);
    }
}

// Both lists go to locals and the members are set after the two counts pass. With two armour items
// and one magic item the record takes 4 + (4 + 8) + (4 + 4) + 16 = 40 bytes.
bool Avatar::Deserialize(CUtlBuffer& buffer) {
    const int avatarId = buffer.GetInt();
    CUtlVector<int> armour;
    CUtlVector<int> magic;
    if (!ReadIntList(buffer, armour) || !ReadIntList(buffer, magic)) {
        return false;
    }
    m_avatarId = avatarId;
    m_armourItems = std::move(armour);
    m_magicItems = std::move(magic);
    for (int& value : m_values) {
        value = buffer.GetInt();
    }
    return true;
}

// The layout is used after Init succeeds; on failure the NiPointer drops the node.
NiPointer<Avatar::AvatarNode> Avatar::MakeBody(int itemId) {
    NiPointer<AvatarNode> body = new AvatarNode(this);
    if (!body->Init(itemId)) {
        return nullptr;
    }
    body->GetNode()->setTag(itemId);
    return body;
}

// A base body that exists is reused and detached from its old parent first, so it can be added to
// another layer. A null layer leaves it made but without a parent.
void Avatar::InitBodyNodeToScene(engine::Node* layer) {
    if (!m_baseBody) {
        m_baseBody = MakeBody(GetBodyItemId());
        if (!m_baseBody) {
            return;
        }
    } else {
        m_baseBody->GetNode()->removeFromParent();
    }
    m_baseBody->ResetAnimAction();
    if (layer) {
        layer->addChild(m_baseBody->GetNode());
    }
}

void Avatar::RemoveBodyNodeFromScene() {
    if (AvatarNode* body = GetCurrentBody()) {
        body->GetNode()->removeFromParent();
    }
}

void Avatar::SetPos(float x, float y) {
    if (AvatarNode* body = GetCurrentBody()) {
        body->GetNode()->setPosition(x, y);
    }
}

void Avatar::SetName(const std::string& name) {
    if (m_nameLabel == nullptr) {
        engine::Label* label = engine::Label::createWithSystemFont(
            name, "", 24, engine::Size(), engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        // Bottom centre is the anchor, so a name of any length stays centred on the body's "name"
        // slot.
        label->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, -1));
        label->setPosition(0, 0);
        engine::assignRetained(m_nameLabel, label);
    }
    m_nameLabel->setString(name);
    if (AvatarNode* body = GetCurrentBody()) {
        AddNameNode(body->GetNode());
    }
}

// Moves the label without cleanup, since it goes on living under another body. A layout with no
// "name" child leaves the label where it was.
void Avatar::AddNameNode(engine::Node* node) {
    engine::Node* slot = node ? node->getChildByName("name") : nullptr;
    if (slot == nullptr || m_nameLabel == nullptr || m_nameLabel->getParent() == slot) {
        return;
    }
    m_nameLabel->removeFromParentAndCleanup(false);
    slot->addChild(m_nameLabel);
}

void Avatar::Stand() {
    if (AvatarNode* body = GetCurrentBody()) {
        // "lu" gives left and up both true, "rd" gives both false.
        body->PlayAnimation(0, m_facing == "lu" || m_facing == "ld", m_facing == "lu" || m_facing == "ru");
    }
}

void Avatar::Walk() {
    if (AvatarNode* body = GetCurrentBody()) {
        body->PlayAnimation(1, m_facing == "lu" || m_facing == "ld", m_facing == "lu" || m_facing == "ru");
    }
}

void Avatar::PlayAddToSceneAnim() {
    if (AvatarNode* body = GetCurrentBody()) {
        body->PlayInitAnim1();
    }
}

// The id is stored before the animation starts, as OnChangeBodyNodeAnimEnd reads it from
// m_pendingChange. For 10600127, "animation0" plays on the old body, then ChangeBodyNode(10600127)
// swaps, finds the ids equal, plays "animation1" on the new body and resets the field to -1.
void Avatar::ChangeBodyNodeWithAnim(int itemId) {
    m_pendingChange = itemId;
    if (AvatarNode* body = GetCurrentBody()) {
        body->PlayChangeAnim1([this]() { OnChangeBodyNodeAnimEnd(); });
    }
}

void Avatar::OnChangeBodyNodeAnimEnd() {
    // Kept for the call: the change below may let go of the body whose animation called.
    NiPointer<AvatarNode> body = GetCurrentBody();
    if (body) {
        body->RemoveChangeAnim();
    }
    ChangeBodyNode(m_pendingChange);
}

void Avatar::ReplaceBody(AvatarNode* previous, AvatarNode* next) {
    engine::Node* old = previous->GetNode();
    engine::Node* node = next->GetNode();
    node->setPosition(old->getPosition());
    AddNameNode(node);
    // A body outside any scene passes on its position and label alone. The Z order is copied so
    // the new figure keeps the old one's place among its siblings.
    if (engine::Node* parent = old->getParent()) {
        parent->addChild(node, old->getLocalZOrder());
        old->removeFromParent();
    }
}

void Avatar::ChangeBodyNode(int itemId) {
    if (itemId != 0) {
        AvatarNode* current = GetCurrentBody();
        if (current) {
            current->ResetAnimAction();
            // When the new body cannot be made, the current one stays shown.
            if (NiPointer<AvatarNode> body = MakeBody(itemId)) {
                ReplaceBody(current, body);
                m_changedBody = body;
            }
        }
    } else if (m_changedBody && m_baseBody) {
        m_baseBody->ResetAnimAction();
        ReplaceBody(m_changedBody, m_baseBody);
        // Cleared after the swap, which still needs the changed body's node for position and
        // parent.
        m_changedBody = nullptr;
    }
    if (AvatarNode* current = GetCurrentBody()) {
        // A change in the middle of the enter animation would otherwise leave its node behind or
        // the body hidden.
        current->RemoveInitAnim();
        // A direct call with an id other than the pending one skips the closing animation and
        // leaves the pending change in place.
        if (itemId == m_pendingChange) {
            current->PlayChangeAnim2();
            m_pendingChange = -1;
        }
    }
    Stand();
}

void Avatar::SetBodyItemId(int itemId) {
    const bool changed = m_values[3] != itemId;
    m_values[3] = itemId;
    if (changed && m_baseBody) {
        RebuildBaseBody();
    }
}

void Avatar::RebuildBaseBody() {
    NiPointer<AvatarNode> body = MakeBody(GetBodyItemId());
    if (!body) {
        return;  // the old base body stays
    }
    // While a changed body is shown, the new base body is just stored; ChangeBodyNode(0) puts it
    // in the scene later.
    if (!m_changedBody) {
        body->ResetAnimAction();
        ReplaceBody(m_baseBody, body);
    }
    m_baseBody = body;
}

// ---- PlayerAvatar, NpcAvatar

bool PlayerAvatar::Deserialize(CUtlBuffer& buffer) {
    if (!Avatar::Deserialize(buffer)) {
        return false;
    }
    // Body id 0 means the record names none. With no service the girl's default is used.
    if (GetBodyItemId() == 0) {
        SetBodyItemId(m_service && m_service->GetGender() == 1 ? kDefaultBoyBody : kDefaultGirlBody);
    }
    return true;
}

// The base record format is not read here; the single int fills both ids, and the facing is fixed.
bool NpcAvatar::Deserialize(CUtlBuffer& buffer) {
    const int id = buffer.GetInt();
    SetAvatarId(id);
    SetBodyItemId(id);
    SetFacing("lu");
    return true;
}

void NpcAvatar::OnTouchBegan() {
    if (m_delegate) {
        m_delegate->OnTouchBegan();
    }
}
