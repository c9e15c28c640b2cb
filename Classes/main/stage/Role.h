#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/Avatar.h"
#include "util/CUtlBuffer.h"

// A figure of a stage: its id, name, position and walk target, and its avatar. Engine thread.
class Role : public NiRefObject {
public:
    // The manager that owns the role in a stage.
    class IDelegate {
    protected:
        ~IDelegate() = default;
    };

    explicit Role(IDelegate* delegate);
    ~Role() override;

    // Reads nothing in a plain role; false when the record is malformed.
    virtual bool Deserialize(CUtlBuffer& buffer);
    virtual void OnUpdate(float dt);
    virtual NiPointer<Avatar> AllocateAvatar();

    // Makes the avatar and keeps it.
    void InitAvatar();
    // When walking: drops the rest of the walk and reports it done; otherwise nothing.
    void StopMoving();
    void SetTargetPos(int x, int y);
    void SetPos(int x, int y);

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetTargetX() const { return m_targetX; }
    int GetTargetY() const { return m_targetY; }
    bool IsMoving() const { return m_moving; }
    const NiPointer<Avatar>& GetAvatar() const { return m_avatar; }
    IDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

protected:
    void OnMoveDone();

    int m_id;
    std::string m_name;
    int m_x;
    int m_y;
    int m_targetX;
    int m_targetY;
    NiPointer<Avatar> m_avatar;
    bool m_moving;
    IDelegate* m_delegate;
};
