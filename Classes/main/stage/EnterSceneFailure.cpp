/*
 * Counts failures to choose a dialog with two buttons or one, then turns the clicked index into
 * the retry or leave call.
 */
#include "stage/EnterSceneFailure.h"

#include <utility>

void EnterSceneFailure::Show(std::function<void()> retry) {
    // Counted before OffersRetry looks: with a limit of 3, failures 1 and 2 offer a retry, the
    // third does not.
    ++m_failures;
    m_retry = std::move(retry);
    if (OffersRetry()) {
        MessageBoxUtil::PopupDialog(m_title, m_text, kRetry, kLeave, this);
    } else {
        MessageBoxUtil::PopupDialog(m_title, m_text, kLeave, nullptr, this);
    }
}

void EnterSceneFailure::Withdraw() { MessageBoxUtil::RemoveDelegate(this); }

void EnterSceneFailure::onButtonClick(int index) {
    // Copied: either call may end the owner, and this object with it.
    const bool retry = index == 0 && OffersRetry();
    std::function<void()> call = retry ? m_retry : m_leave;
    if (call) {
        call();
    }
}
