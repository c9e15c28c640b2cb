#pragma once

#include <string>

#include "examine/ExamineBasic.h"
#include "examine/ExamineBoardUtil.h"

namespace engine {
class Ref;
}

// The board of question types 7 and 8: one grid of candidate cells (10 pictures or 12 words) for a whole
// group, filled from the first option of each question, and the questions asked one after the other; a
// right cell leaves the grid. A group larger than the grid is asked as far as the grid holds its answers.
class MassSelection : public ExamineBasic {
public:
    explicit MassSelection(IDelegate* delegate) : ExamineBasic(delegate) {}

    bool Init() override;
    void Next() override;
    void NextGroup() override;
    void Dispose() override;

    void OnClick(engine::Ref* cell);
    void OnClickSoundBtn(engine::Ref* button);

private:
    void RandomAnswer();
    void ChangeQuestion(int index);
    // The questions of the group that got a cell: the first ones, as many as there are cells.
    int AskedCount() const;

    int m_cellCount = 0;
    int m_index = 0;
    bool m_locked = false;
    QuestionSound m_sound;
};
