/*
 * Stands in for both neighbours of the examine frame, so that the frame can be tested by itself.
 * TestFrame overrides the factory and hands the frame a ScriptedBoard, which logs the calls it
 * gets and sends reports when the test says so. ScriptedSession sits on the other side, feeds the
 * frame its questions and limits, and turns the frame's reports into lines of text. Board calls
 * and session reports go to separate lists, so the order between the two is not recorded.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "examine/ExamineFrameUI.h"

namespace examinetest {

// A board that does what the test tells it and writes down what the frame asks of it.
class ScriptedBoard : public ExamineBasic {
public:
    // The log is borrowed, not owned, and has to outlive the board because Dispose still writes to
    // it.
    ScriptedBoard(IDelegate* delegate, std::vector<std::string>* log) : ExamineBasic(delegate), m_log(log) {}

    bool Init() override {
        m_log->push_back("init");
        // A refused start is logged too, but leaves no root node behind.
        if (!initResult) {
            return false;
        }
        m_rootNode = engine::Node::create();
        // The new root has no parent yet, so the board takes a reference of its own to keep it
        // alive after Init returns.
        m_rootNode->retain();
        return true;
    }
    void Next() override {
        m_log->push_back("next");
        // Gets the board itself, so a test can answer or complete from inside the frame's call to
        // Next.
        if (onNext) {
            onNext(*this);
        }
    }
    void NextGroup() override { m_log->push_back("nextgroup"); }
    void Dispose() override {
        m_log->push_back("dispose");
        ExamineBasic::Dispose();
    }

    // This and the two calls below reach the frame synchronously, so it may call back into the
    // board before they return.
    void Answer(int id, bool right, const std::string& given) { m_delegate->SendAnswer(id, right ? 1 : 0, given); }
    void Complete() { m_delegate->SendComplete(); }
    void Error(int kind) { m_delegate->SendError(static_cast<ExamineModel::ExamineError>(kind)); }
    IDelegate* Delegate() const { return m_delegate; }

    bool initResult = true;
    std::function<void(ScriptedBoard&)> onNext;

private:
    std::vector<std::string>* m_log;
};

// A frame whose board is scripted.
class TestFrame : public ExamineFrameUI {
public:
    // init runs before the delegate and the log are set, so a board must not be made until this
    // has returned. The frame is autoreleased: add it to a parent or retain it to keep it.
    static TestFrame* Create(IDelegate* delegate, std::vector<std::string>* boardLog) {
        TestFrame* frame = new TestFrame();
        frame->init();
        frame->autorelease();
        frame->SetDelegate(delegate);
        frame->m_boardLog = boardLog;
        return frame;
    }
    // A plain pointer that does not keep the board alive; it is good while a counted pointer, such
    // as the one CreateBoard returns, still holds the board.
    ScriptedBoard* board = nullptr;  // the latest made
    // Copied into a board when it is made, so set it before the frame builds one.
    bool boardInitResult = true;

protected:
    // Ignores the question type, so a scripted board is made even for types that the real boards
    // refuse.
    NiPointer<ExamineBasic> CreateBoard(int) override {
        board = new ScriptedBoard(this, m_boardLog);
        board->initResult = boardInitResult;
        return NiPointer<ExamineBasic>(board);
    }

private:
    std::vector<std::string>* m_boardLog = nullptr;
};

// The session's side of the frame: the set it answers with, and every report in order.
class ScriptedSession : public ExamineFrameUI::IDelegate {
public:
    void SendAnswers(CUtlVector<int>& flags) override {
        // Flags 1, 0 and 1 become "answers 1 0 1"; an empty list gives just "answers".
        std::string text = "answers";
        for (int flag : flags) {
            text += " " + std::to_string(flag);
        }
        reports.push_back(text);
    }
    void SendAnswerInfo(CUtlVector<NiPointer<ExamineModel>>& list) override {
        // Replaces the list of an earlier report, so the records are those of the latest call,
        // while the text lines pile up.
        records = list;
        reports.push_back("records " + std::to_string(list.Count()));
    }
    void SendResult(bool pass, int score, int time, int rightCount) override {
        // The order is verdict, score, time, right answers: "result pass 80 12 4".
        reports.push_back("result " + std::string(pass ? "pass" : "fail") + " " + std::to_string(score) + " " +
                          std::to_string(time) + " " + std::to_string(rightCount));
    }
    void SendExamineOver() override { reports.push_back("over"); }
    void SendQuit() override { reports.push_back("quit"); }
    void SendError(const std::string& message) override { reports.push_back("error " + message); }
    CUtlVector<CUtlVector<NiPointer<ExamineModel>>>& GetList() override { return groups; }
    CUtlVector<std::string>& GetOtherList() override { return other; }
    int& GetType() override { return type; }
    int GetLives() override { return lives; }
    int GetTotalTime() override { return totalTime; }
    int GetPassScore() override { return passScore; }
    std::string& GetDesc() override { return desc; }

    void AddGroup(std::initializer_list<NiPointer<ExamineModel>> questions) {
        ExamineGroup g;
        for (const NiPointer<ExamineModel>& q : questions) {
            g.AddToTail(q);
        }
        groups.AddToTail(std::move(g));
    }
    // A group of n text questions with ids from first.
    void AddQuestions(int n, int first = 1) {
        // AddQuestions(2, 5) makes questions 5 and 6 with the same two options, the first being
        // right. A second group needs its own first id, or the ids repeat.
        ExamineGroup g;
        for (int i = 0; i < n; ++i) {
            g.AddToTail(Question(first + i, "问" + std::to_string(first + i), "对", {"对", "错"}));
        }
        groups.AddToTail(std::move(g));
    }

    ExamineSet groups;
    CUtlVector<std::string> other;
    int type = 2;
    int lives = 3;
    int totalTime = 60;
    int passScore = 60;
    std::string desc = "选出正确的答案";
    CUtlVector<NiPointer<ExamineModel>> records;
    std::vector<std::string> reports;
};

}  // namespace examinetest
