#pragma once

#include <functional>

#include "util/MessageBoxUtil.h"

// The way out of a scene entry that failed: the native dialog "请求进入场景失败" titled "错误" with "重试" and
// "退出"; from the third failure on only "退出". Each owner keeps one for its life and withdraws it when it
// goes, so a late click reaches nothing. Engine thread.
class EnterSceneFailure : public MessageBoxUtil::IDelegate {
public:
    static constexpr const char* kTitle = "错误";
    static constexpr const char* kText = "请求进入场景失败";
    static constexpr const char* kRetry = "重试";
    static constexpr const char* kLeave = "退出";
    // Failures after which retrying is no longer offered.
    static constexpr int kMaxRetries = 3;

    explicit EnterSceneFailure(std::function<void()> leave) : m_leave(std::move(leave)) {}
    ~EnterSceneFailure() override { Withdraw(); }

    EnterSceneFailure(const EnterSceneFailure&) = delete;
    EnterSceneFailure& operator=(const EnterSceneFailure&) = delete;

    // Counts a failure and shows the dialog; "重试" runs retry.
    void Show(std::function<void()> retry);
    void Withdraw();
    void onButtonClick(int index) override;

    int GetFailures() const { return m_failures; }

private:
    std::function<void()> m_leave;
    std::function<void()> m_retry;
    int m_failures = 0;
};
