#pragma once

#include <string>

#include "base/NiRefObject.h"
#include "examine/ExamineModel.h"
#include "util/CUtlVector.h"

namespace engine {
class Node;
}

// The base of the answer boards. A board builds its content for the current group, judges each answer
// itself and reports it to the exercise frame through the frame's side of the contract, IDelegate. A new
// board has a count of 0; the frame holds it through a NiPointer.
class ExamineBasic : public NiRefObject {
public:
    class IDelegate {
    public:
        // One judged answer: the question's id (for classification the category's), right 1 or 0, and what
        // the child gave. Unless the round ended with it, the frame calls the board's Next before returning.
        virtual void SendAnswer(int id, int right, const std::string& answer) = 0;
        // The board has finished the current group: the frame calls NextGroup, or ends the round.
        virtual void SendComplete() = 0;
        virtual void SendError(ExamineModel::ExamineError error) = 0;
        // The current group.
        virtual CUtlVector<NiPointer<ExamineModel>>& GetList() = 0;
        // The set's extra texts; element 0 is the reading passage.
        virtual CUtlVector<std::string>& GetOtherList() = 0;
        // The set's question type, 0 to 14.
        virtual int& GetType() = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit ExamineBasic(IDelegate* delegate) : m_delegate(delegate) {}
    ~ExamineBasic() override;

    // Builds the board for the current group; false when it cannot be played.
    virtual bool Init() { return true; }
    // The next question of the current group.
    virtual void Next() {}
    // Starts the (new) current group.
    virtual void NextGroup() {}
    // Takes the root node out of its parent and forgets both fields.
    virtual void Dispose();

    engine::Node* GetRootNode() const { return m_rootNode; }

protected:
    IDelegate* m_delegate;
    engine::Node* m_rootNode = nullptr;  // retained while the board has it
};
