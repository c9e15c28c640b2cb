#pragma once

#include <string>
#include <vector>

#include "rozodor/GameData.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
}

namespace rozodor {

// The result of a challenge: the child's against the holder's, with back, the wrong answers and again.
// Engine thread.
class ResultUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "rozodor/result/";
    static constexpr const char* kSuccessSound = "sound/quiz_success.mp3";
    static constexpr const char* kFailSound = "sound/quiz_fail.mp3";
    enum { kBack = 5, kWrongList = 6, kAgain = 7 };

    struct result_info_t {
        std::string name;
        std::string avatarUrl;
        int score = 0;
        int time = 0;  // seconds
    };

    class IDelegate {
    public:
        // 1 when the child took the arena.
        virtual int GetResult() = 0;
        virtual result_info_t GetMyResultInfo() = 0;
        virtual result_info_t GetLeiZhuResultInfo() = 0;
        virtual std::vector<question_t> GetWrongList() = 0;
        // 1: again; 0: back to the challenge list.
        virtual void OnResultUIExit(int code) = 0;

    protected:
        ~IDelegate() = default;
    };

    // Autoreleased; the caller adds it to a node.
    static ResultUI* create(IDelegate* delegate);

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "rozodor::ResultUI"; }

    void InitNode();
    void OnButtonClick(engine::Ref* button);
    // The owner lets go: the buttons tell nobody.
    void ClearDelegate() { m_delegate = nullptr; }

protected:
    explicit ResultUI(IDelegate* delegate) : m_delegate(delegate) {}

private:
    static void UpdateResultInfoNode(engine::Node* node, const result_info_t& record);
    void Exit(int code);

    IDelegate* m_delegate;
    engine::Node* m_root = nullptr;
    bool m_closed = false;
};

}  // namespace rozodor
