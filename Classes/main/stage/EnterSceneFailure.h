#pragma once

#include <functional>

#include "util/MessageBoxUtil.h"

// The way out of an entry that failed: a native dialog with "重试" and "退出". By default the scene's:
// "请求进入场景失败" titled "错误", from the third failure on only "退出"; world and dungeon entry give their own
// texts. Each owner keeps one for its life and withdraws it when it goes, so a late click reaches nothing.
// Engine thread.
class EnterSceneFailure : public MessageBoxUtil::IDelegate {
public:
    static constexpr const char* kTitle = "错误";
    static constexpr const char* kText = "请求进入场景失败";
    static constexpr const char* kRetry = "重试";
    static constexpr const char* kLeave = "退出";
    // Failures after which retrying is no longer offered.
    static constexpr int kMaxRetries = 3;
    static constexpr int kUnbounded = 0;

    explicit EnterSceneFailure(std::function<void()> leave, const char* title = kTitle, const char* text = kText,
                               int maxRetries = kMaxRetries)
        : m_leave(std::move(leave)), m_title(title), m_text(text), m_maxRetries(maxRetries) {}
    ~EnterSceneFailure() override { Withdraw(); }

    EnterSceneFailure(const EnterSceneFailure&) = delete;
    EnterSceneFailure& operator=(const EnterSceneFailure&) = delete;

    // Counts a failure and shows the dialog; "重试" runs retry.
    void Show(std::function<void()> retry);
    void Withdraw();
    void onButtonClick(int index) override;

    int GetFailures() const { return m_failures; }

private:
    bool OffersRetry() const { return m_maxRetries == kUnbounded || m_failures < m_maxRetries; }

    std::function<void()> m_leave;
    std::function<void()> m_retry;
    const char* m_title;
    const char* m_text;
    int m_maxRetries;
    int m_failures = 0;
};
