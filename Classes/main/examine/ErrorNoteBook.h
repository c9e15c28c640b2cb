#pragma once

#include <string>

#include "base/NiPointer.h"
#include "examine/ExamineModel.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

// The review of a round: one row per answer record with its question and a right or wrong mark; selecting a
// row shows the given and the right answer and plays the question's sound. A drag of the list selects
// nothing. Engine thread.
class ErrorNoteBook : public SwallowTouchLayerColor {
public:
    static constexpr int kRowButtonTag = 131;
    static constexpr int kGivenPanelTag = 141;
    static constexpr int kRightPanelTag = 142;

    // Autoreleased; null when its layout is missing. The caller sets its z-order and adds it.
    static ErrorNoteBook* creatUI(CUtlVector<NiPointer<ExamineModel>>& records);
    bool Init(CUtlVector<NiPointer<ExamineModel>>& records);

    int GetSelectedRow() const { return m_selectedRow; }
    engine::ui::ScrollView* GetScrollView() const { return m_scrollView; }

    std::string getDescription() const override { return "ErrorNoteBook"; }

protected:
    ErrorNoteBook() = default;
    ~ErrorNoteBook() override;

private:
    void CreateListWithVec();
    void OnAddTextureByStr(engine::Node* row, const std::string& question);
    void CheckRightOrWrong(engine::Node* row, const std::string& given, const std::string& answer);
    void OnLoadAnswerTexture(int index);
    void ShowAnswer(engine::Node* panel, const std::string& value, bool given);
    void ClickBtnQuestion(engine::ui::Widget* button);
    void PlaySoundOnce(engine::Node* row);
    void OnTouchScroll(int type);
    engine::ui::Widget* RowButton(int row) const;

    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_pressedButton = nullptr;
    engine::ui::ScrollView* m_scrollView = nullptr;
    CUtlVector<NiPointer<ExamineModel>> m_records;
    std::string m_playingSound;
    bool m_tap = true;
    bool m_touching = false;
    int m_selectedRow = -1;
};
