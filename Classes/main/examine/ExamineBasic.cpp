/*
 * Takes a board's root node down once: Dispose nulls the pointer, so the destructor then skips it.
 */
#include "examine/ExamineBasic.h"

#include "engine/2d/Node.h"

ExamineBasic::~ExamineBasic() {
    if (m_rootNode) {
        m_rootNode->removeFromParent();
        m_rootNode->release();
    }
}

void ExamineBasic::Dispose() {
    if (m_rootNode) {
        m_rootNode->removeFromParent();
        m_rootNode->release();
        m_rootNode = nullptr;
    }
    m_delegate = nullptr;
}
