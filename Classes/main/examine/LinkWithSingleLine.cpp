/*
 * Lets the child join questions to answers on a fixed layout where the lower half of the tags
 * holds questions and the upper half answers. ShowOn gives each item its content and a node name,
 * and that name is what JudgementRightOrNot compares. Judging locks the board through m_enabled,
 * and a judged answer leaves it locked until Next or NextGroup. A right pair is reported only
 * after its line has grown, and the number of lines drawn serves as the count of pairs solved.
 */
#include "examine/LinkWithSingleLine.h"

#include <algorithm>

#include "base/NiPointer.h"
#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/ExamineMedia.h"

namespace {

const char* kLinePrefix = "Line_";

// The value an item shows as the name it is matched by: pictures by their encoded path.
std::string MatchName(const std::string& value) {
    return examine::IsPicture(value) ? ExamineBoardUtil::EncodedName(value) : value;
}

}  // namespace

bool LinkWithSingleLine::Init() {
    const int type = m_delegate->GetType();
    if (type != 9 && type != 10) {
        return false;
    }
    // Set before the items are looked up, because the loop below and Half() depend on it. Type 10
    // has questions on tags 1 to 6 and answers on 7 to 12; type 9 has 1 to 5 and 6 to 10.
    m_itemCount = type == 10 ? 12 : 10;
    m_rootNode = ExamineBoardUtil::LoadLayout(type == 10 ? "link_word.csb" : "link_image.csb");
    if (!m_rootNode) {
        return false;
    }
    m_rootNode->retain();
    for (int tag = 1; tag <= m_itemCount; ++tag) {
        if (engine::ui::Widget* item = Item(tag)) {
            item->addClickEventListener([this](engine::Ref* sender) { OnClick(sender); });
        }
    }
    m_enabled = true;
    Random();
    return true;
}

engine::ui::Widget* LinkWithSingleLine::Item(int tag) const {
    return m_rootNode ? dynamic_cast<engine::ui::Widget*>(m_rootNode->getChildByTag(tag)) : nullptr;
}

// Resets an item completely, as it may still carry the picture, the text or the disabled touch of
// the group before.
void LinkWithSingleLine::ShowOn(engine::ui::Widget* item, const std::string& value) {
    engine::Node* holder = ExamineBoardUtil::FindNode(item, "node");
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(item, "txt");
    if (holder) {
        holder->removeAllChildren();
    }
    // Leaves a margin of 5 on each side: an item of 120 by 80 gives its content 110 by 70.
    const engine::Size box(item->getContentSize().width - 10, item->getContentSize().height - 10);
    ExamineBoardUtil::SetText(text, "", box, false);
    item->setVisible(true);
    item->setTouchEnabled(true);
    item->setHighlighted(false);
    if (examine::IsPicture(value)) {
        ExamineBoardUtil::ShowPicture(holder, value, true, box);
    } else if (text) {
        text->setString(value);
    }
    // The name is the item's identity when a pair is judged, so it must be built by the same
    // MatchName that the question lookup uses.
    item->setName(MatchName(value));
}

// Questions keep the order of the group and only the answers are shuffled. With four questions on
// the type 10 board, questions take tags 1 to 4, answers are drawn from 7 to 10, and the last loop
// hides 5, 6, 11 and 12.
void LinkWithSingleLine::Random() {
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const int h = Half();
    m_pairs = std::min(h, group.Count());
    m_freeTags.clear();
    for (int tag = h + 1; tag <= h + m_pairs; ++tag) {
        m_freeTags.push_back(tag);
    }
    for (int j = 0; j < m_pairs; ++j) {
        if (engine::ui::Widget* item = Item(j + 1)) {
            ShowOn(item, group[j]->m_question);
        }
    }
    for (int j = 0; j < m_pairs; ++j) {
        const int tag = ExamineBoardUtil::DrawIndex(m_freeTags);
        const CUtlVector<std::string>& options = group[j]->m_options;
        if (engine::ui::Widget* item = Item(tag)) {
            ShowOn(item, options.Count() > 0 ? options[0] : std::string());
        }
    }
    for (int at = m_pairs + 1; at <= h; ++at) {
        for (int tag : {at, at + h}) {
            if (engine::ui::Widget* item = Item(tag)) {
                item->setVisible(false);
            }
        }
    }
}

void LinkWithSingleLine::SetSelected(int tag, bool on) {
    if (engine::ui::Widget* item = Item(tag)) {
        item->setHighlighted(on);
    }
}

void LinkWithSingleLine::OnClick(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::ui::Widget*>(sender);
    if (!m_enabled || !item || !m_delegate) {
        return;
    }
    const int tag = item->getTag();
    const int h = Half();
    if (m_selected == 0 || m_selected == tag) {
        m_selected = tag;
        SetSelected(tag, true);
        return;
    }
    // Both taps in the same half only move the selection. With a half of 6, tags 2 and 5 are two
    // questions, while 2 and 9 make a pair.
    if ((m_selected <= h) == (tag <= h)) {
        SetSelected(m_selected, false);
        m_selected = tag;
        SetSelected(tag, true);
        return;
    }
    const int other = m_selected;
    m_selected = 0;
    JudgementRightOrNot(other, tag);
}

// The smaller tag is the question whichever was tapped first. Input is locked at once, so no
// second pair can be started while this one is being reported or its line is growing; the early
// returns that judge nothing have to unlock it again.
void LinkWithSingleLine::JudgementRightOrNot(int tagA, int tagB) {
    m_enabled = false;
    engine::ui::Widget* question = Item(std::min(tagA, tagB));
    engine::ui::Widget* answer = Item(std::max(tagA, tagB));
    if (!question || !answer) {
        m_enabled = true;
        return;
    }
    question->setHighlighted(false);
    answer->setHighlighted(false);
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const ExamineModel* found = nullptr;
    for (int i = 0; i < m_pairs && !found; ++i) {
        Msg("ques_getName = %s  answer_getName = %s\n", MatchName(group[i]->m_question).c_str(),
            question->getName().c_str());
        if (MatchName(group[i]->m_question) == question->getName()) {
            found = group[i];
        }
    }
    if (!found) {
        m_enabled = true;  // nothing to judge: the child can link again
        return;
    }
    const std::string first = found->m_options.Count() > 0 ? found->m_options[0] : std::string();
    if (ExamineBoardUtil::EncodedName(first) != ExamineBoardUtil::EncodedName(answer->getName())) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        // The board stays locked after a wrong pair too, until Next() enables it.
        m_delegate->SendAnswer(found->m_id, 0, answer->getName());
        return;
    }
    DarwLineBtn2Btn(question, answer, found->m_id);
}

// Called for right pairs only, since each call adds to m_lines, which Next() compares with
// m_pairs. The running number also names the line, so that ClearLine can find it.
void LinkWithSingleLine::DarwLineBtn2Btn(engine::ui::Widget* question, engine::ui::Widget* answer, int id) {
    Msg("tag_a = %d tag_b = %d\n", question->getTag(), answer->getTag());
    ++m_lines;
    const std::string name = kLinePrefix + std::to_string(m_lines);
    Msg("Line name =  %s \n", name.c_str());
    engine::DrawNode* line = engine::DrawNode::create();
    line->setName(name);
    m_rootNode->addChild(line);
    m_selected = 0;
    // A linked pair must not be tapped again, or it would be counted twice. ShowOn turns touch
    // back on for the next group.
    question->setTouchEnabled(false);
    answer->setTouchEnabled(false);

    const engine::Vec2 q = question->getPosition();
    const engine::Vec2 a = answer->getPosition();
    engine::Vec2 start;
    engine::Vec2 end;
    // Type 10 joins the question's right edge to the answer's left edge; type 9 joins the
    // question's bottom edge to the answer's top edge. The question's half size serves for both
    // ends. With a width of 120, a question at (100, 300) and an answer at (500, 200) give a start
    // of (160, 300) and an end of (440, 200).
    if (m_delegate->GetType() == 10) {
        const int c = static_cast<int>(question->getContentSize().width / 2);
        start = engine::Vec2(q.x + c, q.y);
        end = engine::Vec2(a.x - c, a.y);
    } else {
        const int c = static_cast<int>(question->getContentSize().height / 2);
        start = engine::Vec2(q.x, q.y - c);
        end = engine::Vec2(a.x, a.y + c);
    }
    line->setPosition(start);
    line->setAnchorPoint(engine::Vec2(0, 1));
    // The segment is in the line node's own coordinates, which begin at start; in the example
    // above it runs from (0, 0) to (280, -100). That is why scaling up from 0 makes it grow out of
    // the question.
    line->drawSegment(engine::Vec2(0, 0), end - start, 2, engine::Color4F(1, 0, 0, 1));
    line->setScale(0);
    const std::string given = answer->getName();
    // The answer goes out when the 0.3 second growth has ended, so the frame cannot move on before
    // the line is fully drawn.
    line->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.0f), engine::CallFunc::create([this, id, given] {
        if (m_delegate) {
            NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
            m_delegate->SendAnswer(id, 1, given);
        }
    })}));
}

void LinkWithSingleLine::Next() {
    if (!m_delegate) {
        return;
    }
    m_enabled = true;
    // Wrong pairs draw no line, so equality means every pair laid out has been linked.
    if (m_lines == m_pairs) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        m_delegate->SendComplete();
    }
}

void LinkWithSingleLine::NextGroup() {
    if (!m_delegate || !m_rootNode) {
        return;
    }
    SetSelected(m_selected, false);
    m_selected = 0;
    m_enabled = true;
    // Clears the old lines and sets the count back to 0 before Random() fixes a new m_pairs; a
    // count left over would upset the test in Next().
    ClearLine();
    Random();
}

void LinkWithSingleLine::ClearLine() {
    Msg("Clear Line !!!!!\n");
    // Relies on the lines being numbered from 1 without gaps, so m_lines must not be reset before
    // this loop.
    for (int n = 1; n <= m_lines; ++n) {
        if (engine::Node* line = m_rootNode->getChildByName(kLinePrefix + std::to_string(n))) {
            line->removeFromParent();
        }
    }
    m_lines = 0;
}

void LinkWithSingleLine::Dispose() {
    m_freeTags.clear();
    ExamineBasic::Dispose();
}
