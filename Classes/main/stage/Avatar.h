#pragma once

#include <functional>
#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/ItemNode.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"

namespace engine {
class Label;
class Node;
namespace ui {
class Timeline;
}
}  // namespace engine

// A role's figure: the avatar record (avatar id, armour and magic items, four values, the fourth being the
// body item id), the body item node shown in the scene, its name label, the facing, the enter animation and
// the change of body. Engine thread.
class Avatar : public NiRefObject, public ItemNode::IDelegate {
public:
    // The body item node with the two animations played over it.
    class AvatarNode : public ItemNode {
    public:
        explicit AvatarNode(ItemNode::IDelegate* delegate);
        ~AvatarNode() override;

        // Kind 0 "stop", 1 "walk", looping; the facing flags do not change the animation.
        void PlayAnimation(int kind, bool left, bool up);
        void PlayInitAnim1();
        void OnInitAnim1End();
        void OnInitAnim2End();
        void RemoveInitAnim();
        void PlayChangeAnim1(std::function<void()> done);
        void PlayChangeAnim2();
        void OnChangeAnim2End();
        void RemoveChangeAnim();

        engine::Node* GetChangeAnimNode() const { return m_changeAnimNode; }
        engine::Node* GetEnterAnimNode() const { return m_enterAnimNode; }

    private:
        // Loads one of the avatar animations into the body's layout; null when it does not load.
        engine::Node* LoadAnim(const std::string& file, engine::Node** slot, engine::ui::Timeline** timeline);
        void PlayEnterPart(const std::string& file, void (AvatarNode::*end)());

        engine::Node* m_changeAnimNode;
        engine::Node* m_enterAnimNode;
    };

    // Smallest wire size: avatar id, two empty counts, four values.
    static constexpr int kMinWireSize = 28;

    Avatar();
    ~Avatar() override;

    // The avatar record; false, with nothing changed, when an item count is below 0 or beyond the body.
    virtual bool Deserialize(CUtlBuffer& buffer);
    // The figure was touched: nothing here.
    void OnTouchBegan() override {}

    // Puts the base body into `layer`, making it at first use; a body item that cannot be shown leaves the
    // avatar without a figure.
    void InitBodyNodeToScene(engine::Node* layer);
    void RemoveBodyNodeFromScene();
    // Places the shown body at (x, y) of the scene view.
    virtual void SetPos(float x, float y);
    void SetName(const std::string& name);
    void AddNameNode(engine::Node* node);
    virtual void Stand();
    virtual void Walk();
    void PlayAddToSceneAnim();
    void ChangeBodyNodeWithAnim(int itemId);
    void OnChangeBodyNodeAnimEnd();
    // Another body item shown in the base body's place; 0 returns to the base body. The figure stands.
    void ChangeBodyNode(int itemId);

    int GetAvatarId() const { return m_avatarId; }
    void SetAvatarId(int avatarId) { m_avatarId = avatarId; }
    const CUtlVector<int>& GetArmourItems() const { return m_armourItems; }
    const CUtlVector<int>& GetMagicItems() const { return m_magicItems; }
    int GetValue(int index) const { return m_values[index]; }
    int GetBodyItemId() const { return m_values[3]; }
    // A new body item id also rebuilds a base body that was already made, so that returning to the base
    // body later shows the new one.
    void SetBodyItemId(int itemId);
    const std::string& GetFacing() const { return m_facing; }
    void SetFacing(const std::string& facing) { m_facing = facing; }

    AvatarNode* GetBaseBody() const { return m_baseBody; }
    AvatarNode* GetChangedBody() const { return m_changedBody; }
    AvatarNode* GetCurrentBody() const { return m_changedBody ? m_changedBody : m_baseBody; }
    engine::Label* GetNameLabel() const { return m_nameLabel; }
    int GetPendingChange() const { return m_pendingChange; }

private:
    // A body node of that item, or null when it cannot be shown.
    NiPointer<AvatarNode> MakeBody(int itemId);
    // `next` takes `previous`'s place, position and name label in its parent.
    void ReplaceBody(AvatarNode* previous, AvatarNode* next);
    void RebuildBaseBody();

    int m_avatarId;
    CUtlVector<int> m_armourItems;
    CUtlVector<int> m_magicItems;
    int m_values[4];
    NiPointer<AvatarNode> m_baseBody;
    NiPointer<AvatarNode> m_changedBody;
    engine::Label* m_nameLabel;
    std::string m_facing;
    int m_pendingChange;
};

// A player's avatar: a record without a body takes the default body of the player's gender.
class PlayerAvatar : public Avatar {
public:
    class IService {
    public:
        virtual int GetGender() = 0;

    protected:
        ~IService() = default;
    };

    static constexpr int kDefaultBoyBody = 10600127;
    static constexpr int kDefaultGirlBody = 10600128;

    explicit PlayerAvatar(IService* service) : m_service(service) {}

    // Gender 1 takes the boy's default body, any other value the girl's.
    bool Deserialize(CUtlBuffer& buffer) override;

private:
    IService* m_service;
};

// An NPC's avatar: its record is one int, avatar id and body item id at once; touches reach the NPC.
class NpcAvatar : public Avatar {
public:
    // The NPC; told of touches on the figure.
    using IDelegate = ItemNode::IDelegate;

    static constexpr int kMinWireSize = 4;

    explicit NpcAvatar(IDelegate* delegate) : m_delegate(delegate) {}

    bool Deserialize(CUtlBuffer& buffer) override;
    void OnTouchBegan() override;
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

private:
    IDelegate* m_delegate;
};
