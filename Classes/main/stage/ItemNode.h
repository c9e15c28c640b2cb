#pragma once

#include <string>

#include "base/NiRefObject.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
namespace ui {
class Timeline;
}
}  // namespace engine

// One configured item shown in a stage: the UI editor's layout and timeline that the item table's
// "anim_path" names, and touches on its "touch_box". Held through NiPointer; it is also an engine object, so
// that the engine can hold it: the last NiPointer gives up the creator's engine reference. Engine thread.
class ItemNode : public NiRefObject, public engine::Ref {
public:
    class IDelegate {
    public:
        virtual void OnTouchBegan() = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit ItemNode(IDelegate* delegate);
    ~ItemNode() override;
    void DeleteThis() override { release(); }

    // Loads the item's layout and timeline (not started); false when the item has no row, layout or timeline.
    bool Init(int itemId);
    virtual void PlayAnim(bool loop);
    virtual void OnLastFrame() {}
    void PlayAnim(const std::string& name, bool loop);
    // Stops and runs the timeline again on the node, choosing no animation.
    void ResetAnimAction();

    engine::Node* GetNode() const { return m_node; }
    engine::ui::Timeline* GetTimeline() const { return m_timeline; }
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

    // "swf/avatar/boy.swf" gives the layout "avatar/boy.csb" and the folder "avatar/boy".
    static void AnimPathToFiles(const std::string& animPath, std::string* file, std::string* folder);

private:
    void Release();

    engine::Node* m_node;
    engine::ui::Timeline* m_timeline;
    IDelegate* m_delegate;
};
