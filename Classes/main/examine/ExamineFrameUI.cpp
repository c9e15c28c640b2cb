/*
 * Runs a round from entering the scene to the report: ReInit resets the state and reads the set
 * from the session, and SetContent puts up the board for its type. The board sends each answer to
 * SendAnswer, which records it, adjusts lives and score and asks the board to go on, while
 * SendComplete moves to the next group. The countdown, the end of a score float or the last
 * finished group leads to GameOver, which reports to the session. Calls to the board or the
 * session can come back and drop the board, hence the local references around them.
 */
#include "examine/ExamineFrameUI.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/Spew.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/event/Touch.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/AnswerMark.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/ClassifyUI.h"
#include "examine/ExamineMedia.h"
#include "examine/LinkTwoInAll.h"
#include "examine/LinkWithSingleLine.h"
#include "examine/MassSelection.h"
#include "examine/MultiChoices.h"
#include "examine/SingleChoices.h"
#include "examine/SortImageUI.h"
#include "examine/SortWordUI.h"
#include "game/Game.h"
#include "game/ReleaseAfterPass.h"
#include "util/SoundConfigUtil.h"
#include "vesk/id_LessFunc.h"

namespace {

// Shared by the delayed start and the move of the task text, so that stopping by this tag ends
// whichever is pending.
const int kTickerTag = 0x7e1c;

// Serves the log alone; it goes up on each GameOver call, also one that m_ended turns away.
int g_roundsEnded = 0;

}  // namespace

// Never returns null: a failed creation ends the process. The delegate is stored after init, so
// init cannot use it.
ExamineFrameUI* ExamineFrameUI::CreateUI(IDelegate* delegate) {
    ExamineFrameUI* frame = new (std::nothrow) ExamineFrameUI();
    if (!frame || !frame->init()) {
        Warning("ExamineFrameUI: the layer could not be created\n");
        std::abort();
    }
    frame->autorelease();
    frame->m_delegate = delegate;
    return frame;
}

ExamineFrameUI::~ExamineFrameUI() {
    MessageBoxUtil::RemoveDelegate(this);
    // The board was built with this frame as its delegate, so it is disposed before the frame
    // goes.
    if (m_board) {
        m_board->Dispose();
    }
}

bool ExamineFrameUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The maps need their order function before the first Find or insert.
    m_rightAnswers.SetLessFunc(Vesk::id_LessFunc);
    m_wrongAnswers.SetLessFunc(Vesk::id_LessFunc);
    m_root = ExamineBoardUtil::LoadLayout("frame_ui.csb");
    if (m_root) {
        m_root->setVisible(false);
        for (const char* name : {"txtRight", "txtWrong", "fail"}) {
            if (engine::Node* node = Widget<engine::Node>(name)) {
                node->setVisible(false);
            }
        }
        addChild(m_root);
        if (auto* quit = Widget<engine::ui::Widget>("Button_1")) {
            quit->addClickEventListener([this](engine::Ref*) { OnClickQuitButton(); });
        }
    }
    // A missing layout is no failure: Widget then gives null for every name, and each user of it
    // checks, so the round runs without its display.
    return true;
}

template <class T>
T* ExamineFrameUI::Widget(const char* name) const {
    return ExamineBoardUtil::Find<T>(m_root, name);
}

// Every entry into the scene starts over, so a frame taken out and added again loses its score and
// answers.
void ExamineFrameUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    ReInit();
}

void ExamineFrameUI::onExit() {
    // A late click on the quit dialog must not reach a frame that has left.
    MessageBoxUtil::RemoveDelegate(this);
    SwallowTouchLayerColor::onExit();
}

float ExamineFrameUI::TickerLimit() {
    return Game::Instance()->GetDeviceKind() == Game::kDeviceTablet ? 360.0f : 420.0f;
}

void ExamineFrameUI::DropBoard() {
    if (!m_board) {
        return;
    }
    // m_board is cleared before Dispose, so a call coming back from the board during it finds no
    // board to use.
    NiPointer<ExamineBasic> board = m_board;
    m_board = nullptr;
    board->Dispose();
    // The board may be inside one of its own calls.
    ReleaseAfterPass(board);
}

void ExamineFrameUI::ReInit() {
    HoldUntilPassEnd(this);
    SoundConfigUtil::StopMusic();
    DropBoard();
    m_groupAnswered = 0;
    m_groupIndex = 0;
    m_answered = 0;
    m_score = 0;
    m_ended = false;
    m_running = false;
    if (!m_delegate) {
        return;
    }
    m_lives = m_delegate->GetLives();
    m_passScore = m_delegate->GetPassScore();
    m_questionTotal = 0;
    for (const ExamineGroup& group : m_delegate->GetList()) {
        m_questionTotal += group.Count();
    }
    m_tick = 0;
    m_totalTime = m_delegate->GetTotalTime();
    m_timeLeft = m_totalTime;
    // GameOver hands m_records and m_flags to the session by reference, so the session must copy
    // what it wants to keep beyond the next ReInit.
    m_rightAnswers.RemoveAll();
    m_wrongAnswers.RemoveAll();
    m_records.RemoveAll();
    m_flags.RemoveAll();
    // Needs m_ended and the lists already reset, because a total time of zero makes this call run
    // GameOver and report at once.
    CountDown(m_totalTime);
    if (m_totalTime <= 0) {
        return;  // the round ended at once, with no board
    }
    InitFrameInfo();
    SetContent();
}

void ExamineFrameUI::InitFrameInfo() {
    if (!m_delegate) {
        return;
    }
    if (auto* life = Widget<engine::ui::Text>("txtLife")) {
        life->setString(std::to_string(m_lives));
    }
    if (auto* time = Widget<engine::ui::Text>("txtTime")) {
        time->setString(std::to_string(m_totalTime));
    }
    auto* desc = Widget<engine::ui::Text>("txtDesc");
    auto* moving = Widget<engine::ui::Text>("txtDescMove");
    const std::string& text = m_delegate->GetDesc();
    if (desc) {
        desc->setString(text);
    }
    if (moving) {
        moving->stopActionByTag(kTickerTag);
        moving->setString(text);
        m_tickerHomeY = moving->getPositionY();
    }
    m_tickerMoving = false;
    // Measured after setString, since the label's size follows its text. With a limit of 420, a
    // text 500 wide is shown by the moving label and one 300 wide by the still one; without
    // txtDesc the moving label stays hidden.
    const bool wide = desc && desc->getContentSize().width >= TickerLimit();
    if (desc) {
        desc->setVisible(!wide);
    }
    if (moving) {
        moving->setVisible(wide);
        if (wide) {
            engine::Action* later = engine::Sequence::create(
                {engine::DelayTime::create(2.0f), engine::CallFunc::create([this] { DescMoveAction(); })});
            later->setTag(kTickerTag);
            moving->runAction(later);
        }
    }
    if (auto* score = Widget<engine::ui::Text>("txtScore")) {
        score->setString("0");
    }
}

// Types outside 0 to 14 give null, which SetContent reports to the session as an error. A new type
// needs its board here and, if its questions and answers are stored differently, a case in
// BuildRecords.
NiPointer<ExamineBasic> ExamineFrameUI::CreateBoard(int type) {
    if (type >= 0 && type <= 4) {
        return NiPointer<ExamineBasic>(new SingleChoices(this));
    }
    if (type == 5 || type == 6) {
        return NiPointer<ExamineBasic>(new MultiChoices(this));
    }
    if (type == 7 || type == 8) {
        return NiPointer<ExamineBasic>(new MassSelection(this));
    }
    switch (type) {
    case 9:
    case 10:
        return NiPointer<ExamineBasic>(new LinkWithSingleLine(this));
    case 11:
        return NiPointer<ExamineBasic>(new LinkTwoInAll(this));
    case 12:
        return NiPointer<ExamineBasic>(new SortImageUI(this));
    case 13:
        return NiPointer<ExamineBasic>(new SortWordUI(this));
    case 14:
        return NiPointer<ExamineBasic>(new ClassifyUI(this));
    default:
        return NiPointer<ExamineBasic>();
    }
}

void ExamineFrameUI::SetContent() {
    DropBoard();
    m_board = CreateBoard(m_delegate->GetType());
    m_answered = 0;
    // Set before Init, because Init may end the round; setting it afterwards would start the
    // countdown again on a finished round.
    m_running = true;
    // This reference keeps the board alive through Init even when DropBoard clears m_board
    // meanwhile.
    NiPointer<ExamineBasic> board = m_board;
    if (!board || !board->Init()) {
        m_board = nullptr;
        if (m_delegate) {
            m_delegate->SendError("答题板创建失败");
        }
        return;
    }
    if (board != m_board) {
        return;  // the board's Init ended the round
    }
    if (m_root) {
        m_root->setVisible(true);
    }
    engine::Node* content = Widget<engine::Node>("nodeContent");
    if (content && board->GetRootNode()) {
        content->removeAllChildren();
        content->addChild(board->GetRootNode());
    }
}

void ExamineFrameUI::Update(float dt) {
    if (!m_running) {
        return;
    }
    m_tick += dt;
    if (m_tick >= 1.0f) {
        // The rest is carried over, so a long frame is caught up one second per call: a dt of 2.5
        // counts one second and leaves 1.5, and the next call counts another.
        m_tick -= 1.0f;
        CountDown(m_timeLeft - 1);
    }
}

void ExamineFrameUI::CountDown(int seconds) {
    m_timeLeft = seconds;
    if (auto* time = Widget<engine::ui::Text>("txtTime")) {
        time->setString(std::to_string(m_timeLeft));
    }
    if (m_timeLeft <= 0) {
        GameOver();
    }
}

// m_answered counts right and wrong answers alike. SendAnswer uses this to stop asking,
// FloatScoreEnd to end the round once the float has played.
bool ExamineFrameUI::IsOver() const { return m_lives < 1 || m_answered >= m_questionTotal; }

void ExamineFrameUI::SendAnswer(int id, int right, const std::string& answer) {
    // The round is still running while the last float plays, so the check on lives turns away
    // answers that arrive after the last life is gone.
    if (!m_running || m_lives <= 0) {
        return;
    }
    HoldUntilPassEnd(this);
    ++m_answered;
    // One entry per answer in the order given, so an id answered twice has two.
    m_flags.AddToTail(right);
    if (right) {
        Msg("answer right\n");
        // Answers to one id are collected: "A" and then "C" are kept as "A|C".
        const unsigned short at = m_rightAnswers.Find(id);
        const std::string value =
            m_rightAnswers.IsValidIndex(at) ? m_rightAnswers.Element(at) + "|" + answer : answer;
        m_rightAnswers.InsertOrReplace(id, value);
    } else {
        Msg("answer wrong\n");
        const unsigned short at = m_wrongAnswers.Find(id);
        // A picture answer replaces what was given before.
        const std::string value = m_wrongAnswers.IsValidIndex(at) && !examine::IsPicture(answer)
                                      ? m_wrongAnswers.Element(at) + "|" + answer
                                      : answer;
        m_wrongAnswers.InsertOrReplace(id, value);
        --m_lives;
        if (auto* life = Widget<engine::ui::Text>("txtLife")) {
            life->setString(std::to_string(std::max(m_lives, 0)));
        }
    }
    // Comes after the maps, m_answered and m_lives are updated, because SetScore and IsOver read
    // them.
    SetScore(right != 0);
    // Without a score label SetScore runs straight through to GameOver, which drops the board;
    // that is why m_board is checked again here.
    if (IsOver() || !m_board) {
        return;
    }
    NiPointer<ExamineBasic> board = m_board;  // the board may end the round from inside its call
    // With m_groupAnswered at 0 this holds just for an empty group, or when GetList has no group
    // to give.
    if (m_groupAnswered >= GetList().Count()) {
        board->NextGroup();
    } else {
        board->Next();
    }
}

void ExamineFrameUI::SetScore(bool right) {
    if (!m_delegate) {
        return;
    }
    // Whole division: 7 questions give steps of 8, which add up to 56, and more than 60 questions
    // give steps of 0.
    const int step = m_questionTotal >= 1 ? 60 / m_questionTotal : 0;
    if (right) {
        const int before = m_score;
        m_score += step;
        // A round without a wrong answer is topped up to 60 on its last question. With 7 questions
        // the score goes from 48 to 60, and the float shows +12. An id stays in m_wrongAnswers
        // once entered, so a later right answer does not bring the top-up back.
        if (m_wrongAnswers.Count() == 0 && m_answered == m_questionTotal) {
            m_score = 60;
        }
        FloatScore(true, m_score - before);
    } else {
        m_score = std::max(0, m_score - step);
        // The score stops at 0, but the float still shows the full step.
        FloatScore(false, step);
    }
}

void ExamineFrameUI::FloatScore(bool right, int amount) {
    auto* gain = Widget<engine::ui::Text>("txtRight");
    auto* loss = Widget<engine::ui::Text>("txtWrong");
    for (engine::ui::Text* label : {gain, loss}) {
        if (label) {
            // Also cancels the earlier float's call to FloatScoreEnd; the new float makes that
            // call instead.
            label->stopAllActions();
            label->setVisible(false);
        }
    }
    SoundConfigUtil::PlayEffect(right ? "sound/answer_right.mp3" : "sound/answer_wrong.mp3", nullptr);
    engine::ui::Text* label = right ? gain : loss;
    if (!label) {
        FloatScoreEnd();  // without the label the round still goes on
        return;
    }
    if (auto* score = Widget<engine::Node>("txtScore")) {
        // ScaleTo goes to absolute sizes, so a pulse cut short by the next one still ends at 1.
        score->stopAllActions();
        score->runAction(engine::Sequence::create(
            {engine::EaseBounceOut::create(engine::ScaleTo::create(0.25f, 2.0f)),
             engine::EaseBounceIn::create(engine::ScaleTo::create(0.25f, 1.0f))}));
    }
    label->setScale(0);
    // Put back each time, because the MoveBy below leaves the label 200 points higher.
    label->setPosition(engine::Vec2(550, 380));
    label->setVisible(true);
    label->setString((right ? "+" : "-") + std::to_string(amount));
    // FloatScoreEnd follows after 0.6 seconds, and the countdown keeps running until then. If time
    // runs out first, GameOver clears m_running and the float's end no longer ends the round.
    label->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 1.5f),
         engine::EaseExponentialIn::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 200))),
         engine::CallFunc::create([this] { FloatScoreEnd(); })}));
}

void ExamineFrameUI::FloatFail() {
    SoundConfigUtil::PlayEffect("sound/answer_wrong.mp3", nullptr);
    auto* mark = Widget<engine::Node>("fail");
    if (!mark) {
        FloatScoreEnd();
        return;
    }
    mark->stopAllActions();
    mark->setScale(0);
    mark->setVisible(true);
    mark->runAction(engine::Sequence::create({engine::EaseBounceOut::create(engine::ScaleTo::create(0.4f, 1.5f)),
                                              engine::DelayTime::create(0.2f),
                                              engine::CallFunc::create([this] { FloatScoreEnd(); })}));
}

// The new score is written here, when the float is done, not when the answer comes in. An answer
// that uses up the lives or the questions ends the round from here, so the player sees its float
// first.
void ExamineFrameUI::FloatScoreEnd() {
    if (auto* score = Widget<engine::ui::Text>("txtScore")) {
        score->setString(std::to_string(m_score));
    }
    for (const char* name : {"txtRight", "txtWrong", "fail"}) {
        if (engine::Node* node = Widget<engine::Node>(name)) {
            if (std::string(name) == "fail") {
                node->stopAllActions();
            }
            node->setVisible(false);
        }
    }
    if (m_running && IsOver()) {
        GameOver();
    }
}

void ExamineFrameUI::SendComplete() {
    if (!m_delegate) {
        return;
    }
    HoldUntilPassEnd(this);
    // Advanced before NextGroup, because the board reads its questions through GetList, which
    // follows this index.
    ++m_groupIndex;
    if (m_groupIndex >= m_delegate->GetList().Count()) {
        GameOver();
        return;
    }
    m_groupAnswered = 0;
    if (NiPointer<ExamineBasic> board = m_board) {
        board->NextGroup();
    }
}

// Turns the two known codes into messages for the session; any other code is passed over.
void ExamineFrameUI::SendError(ExamineModel::ExamineError error) {
    if (!m_delegate) {
        return;
    }
    HoldUntilPassEnd(this);
    if (error == ExamineModel::kQuestionCountError) {
        m_delegate->SendError("题目数量错误！");
    } else if (error == ExamineModel::kQuestionTypeError) {
        m_delegate->SendError("题型错误！");
    }
}

CUtlVector<NiPointer<ExamineModel>>& ExamineFrameUI::GetList() {
    static CUtlVector<NiPointer<ExamineModel>> none;
    if (!m_delegate) {
        return none;
    }
    CUtlVector<CUtlVector<NiPointer<ExamineModel>>>& groups = m_delegate->GetList();
    if (!groups.IsValidIndex(m_groupIndex)) {
        // The caller gets a changeable reference to this shared list, so it is emptied before it
        // is handed out for a missing group.
        none.RemoveAll();
        return none;
    }
    return groups[m_groupIndex];
}

CUtlVector<std::string>& ExamineFrameUI::GetOtherList() {
    static CUtlVector<std::string> none;
    return m_delegate ? m_delegate->GetOtherList() : none;
}

int& ExamineFrameUI::GetType() {
    // CreateBoard has no board for -1, so a frame without a delegate gets none.
    static int none = -1;
    return m_delegate ? m_delegate->GetType() : none;
}

void ExamineFrameUI::GameOver() {
    Log("------------------%d\n", ++g_roundsEnded);
    if (!m_delegate || m_ended) {
        return;
    }
    HoldUntilPassEnd(this);
    // Set before anything is reported, so a GameOver reached from one of the calls below returns
    // early.
    m_ended = true;
    m_running = false;
    const float left = m_totalTime != 0 ? static_cast<float>(m_timeLeft) / static_cast<float>(m_totalTime) : 0.0f;
    // The time bonus is 40 with at least 40 percent of the time left, else that share of 40
    // rounded down: of 100 seconds, 40 left give 40, 39 give 15 and 25 give 10. With the 60 for
    // answers the most is 100.
    m_score += left >= 0.4f ? 40 : static_cast<int>(left * 40.0f);
    DropBoard();
    BuildRecords();
    int rightCount = 0;
    for (const NiPointer<ExamineModel>& record : m_records) {
        rightCount += examine::IsRecordRight(*record) ? 1 : 0;
    }
    // The score already holds the bonus here, but no score passes a round that used up its lives.
    const bool pass = m_lives >= 1 && m_score >= m_passScore;
    // One copy serves the four calls, so what the session does in one of them cannot change where
    // the next goes. SendExamineOver comes last, when flags, result and records have been
    // delivered.
    IDelegate* delegate = m_delegate;
    delegate->SendAnswers(m_flags);
    delegate->SendResult(pass, m_score, m_totalTime - m_timeLeft, rightCount);
    delegate->SendAnswerInfo(m_records);
    delegate->SendExamineOver();
}

// Makes one record per question, with the given answer as its single option. m_question and
// m_answer change places for types 6 and 14.
void ExamineFrameUI::BuildRecords() {
    struct Entry {
        int id;
        std::string question;
        std::string answer;
    };
    std::vector<Entry> entries;
    const int type = m_delegate->GetType();
    for (const ExamineGroup& group : m_delegate->GetList()) {
        for (const NiPointer<ExamineModel>& model : group) {
            // Models with one id are merged, in the form SendAnswer collects answers in: "cat" and
            // "dog" with the answer "animal" become the question "animal" with the answer
            // "cat|dog".
            if (type == 14) {
                auto same = std::find_if(entries.begin(), entries.end(),
                                         [&](const Entry& e) { return e.id == model->m_id; });
                if (same != entries.end()) {
                    same->answer += "|" + model->m_question;
                } else {
                    entries.push_back({model->m_id, model->m_answer, model->m_question});
                }
            } else if (type == 6) {
                std::string letters;
                for (const std::string& option : model->m_options) {
                    letters += option;
                }
                entries.push_back({model->m_id, letters, model->m_question});
            } else {
                entries.push_back({model->m_id, model->m_question, model->m_answer});
            }
        }
    }
    m_records.RemoveAll();
    for (const Entry& entry : entries) {
        std::string given;
        const unsigned short wrong = m_wrongAnswers.Find(entry.id);
        const unsigned short right = m_rightAnswers.Find(entry.id);
        // A wrong answer wins over a right one for the same id: "B" given wrong and then "A" given
        // right is recorded as "B". An empty wrong text falls through to the right one.
        if (m_wrongAnswers.IsValidIndex(wrong) && !m_wrongAnswers.Element(wrong).empty()) {
            given = m_wrongAnswers.Element(wrong);
        } else if (m_rightAnswers.IsValidIndex(right)) {
            given = m_rightAnswers.Element(right);
        }
        NiPointer<ExamineModel> record(new ExamineModel());
        record->m_id = entry.id;
        record->m_question = entry.question;
        record->m_answer = entry.answer;
        // Added even when empty, so an unanswered question still has an option to read.
        record->m_options.AddToTail(given);
        m_records.AddToTail(record);
    }
}

void ExamineFrameUI::OnClickQuitButton() {
    MessageBoxUtil::PopupDialog("", kQuitText, "确定", "取消", this);
}

void ExamineFrameUI::onButtonClick(int index) {
    // Any other button leaves the round as it is. Quitting does not go through GameOver, so no
    // result or records are sent from here.
    if (index == 0 && m_delegate) {
        HoldUntilPassEnd(this);
        m_delegate->SendQuit();
    }
}

void ExamineFrameUI::DescMoveAction() {
    auto* moving = Widget<engine::ui::Text>("txtDescMove");
    if (!moving) {
        return;
    }
    moving->stopActionByTag(kTickerTag);
    // Starts from home each time, because MoveBy adds to the current position and a restart would
    // otherwise drift.
    moving->setPositionY(m_tickerHomeY);
    m_tickerMoving = true;
    const float width = moving->getContentSize().width;
    engine::Action* move = engine::Sequence::create(
        {engine::MoveBy::create(2.0f, engine::Vec2(0, width - TickerLimit() + 100)), engine::CallFunc::create([this] {
             if (auto* text = Widget<engine::Node>("txtDescMove")) {
                 text->setPositionY(m_tickerHomeY);
             }
             m_tickerMoving = false;
         })});
    move->setTag(kTickerTag);
    moving->runAction(move);
}

bool ExamineFrameUI::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    auto* moving = Widget<engine::Node>("txtDescMove");
    // A tap plays the move again, but not during one. During the first two seconds it starts the
    // move early, and DescMoveAction cancels the waiting start by its tag.
    if (moving && moving->isVisibleInTree() && !m_tickerMoving && moving->hitTest(touch->getLocation())) {
        DescMoveAction();
    }
    return SwallowTouchLayerColor::onTouchBegan(touch, event);
}

void ExamineFrameUI::Destroy() {
    if (getParent()) {
        // Taken before the removal, since the parent may hold the last reference to this
        // autoreleased frame.
        HoldUntilPassEnd(this);
        removeFromParent();
    }
}
