/*
 * Passes title, progress and bar visibility on to a LoadingLayout, which init loads with this
 * layer. Entering the scene sets the bar to zero and then lets the delegate start its loading.
 */
#include "examine/ExamineLoadingUI.h"

#include <cstdlib>
#include <new>

#include "base/Spew.h"

ExamineLoadingUI* ExamineLoadingUI::CreateUI(IDelegate* delegate) {
    ExamineLoadingUI* ui = new (std::nothrow) ExamineLoadingUI();
    if (!ui || !ui->init()) {
        // Nothing can be shown without the layer itself.
        Warning("ExamineLoadingUI: the layer could not be created\n");
        std::abort();
    }
    ui->autorelease();
    // Stored only after init has run, so init must not rely on the delegate; onEnter is its first
    // user.
    ui->m_delegate = delegate;
    return ui;
}

bool ExamineLoadingUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_layout.Load(this);
    return true;
}

void ExamineLoadingUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Comes before the delegate call, so progress reported from inside StartExamineLoading is not
    // overwritten.
    UpdateProgress(0);
    if (m_delegate) {
        m_delegate->StartExamineLoading();
    }
}

void ExamineLoadingUI::onExit() { SwallowTouchLayerColor::onExit(); }

void ExamineLoadingUI::UpdateTitle(const std::string& title) { m_layout.UpdateTitle(title); }

void ExamineLoadingUI::UpdateProgress(int percent) { m_layout.UpdateProgress(percent); }

void ExamineLoadingUI::ShowProgressBar(bool visible) { m_layout.ShowProgressBar(visible); }
