/*
 * Shows a game's scores once the players' names have arrived. setResult ranks a copy of the lines
 * and asks for the names; OnPlayerName then builds the rows and starts the exit timer, so before
 * the answer the list is empty and only the button leaves. Button and timer both end in Exit,
 * which tells the delegate once. Withdraw cancels the timer and the name request, from Exit and
 * from the destructor.
 */
#include "magiccube/MagicCubeResultUI.h"

#include <utility>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"

namespace {

constexpr float kRowWidth = 740.0f;
constexpr float kRowHeight = 50.0f;
constexpr float kRowFontSize = 24.0f;
constexpr float kRankX = 92.0f;
constexpr float kNameX = 258.0f;
constexpr float kScoreX = 457.0f;
constexpr float kTotalX = 640.0f;

void AddRowLabel(engine::Node* row, const std::string& text, float x) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "", kRowFontSize);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(x, kRowHeight / 2);
    row->addChild(label);
}

}  // namespace

MagicCubeResultUI* MagicCubeResultUI::createUI(const CUtlVector<result_t>& results, IDelegate* delegate) {
    auto* window = new MagicCubeResultUI();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    // Only a window that passed init is autoreleased; a failed one was deleted above and must not
    // be released again.
    window->autorelease();
    window->m_delegate = delegate;
    window->setResult(results);
    return window;
}

MagicCubeResultUI::~MagicCubeResultUI() {
    // A window that goes before its names or its timer must hear neither.
    Withdraw();
}

void MagicCubeResultUI::Withdraw() {
    unschedule(kExitKey);
    CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(this));
}

bool MagicCubeResultUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    if (m_root == nullptr) {
        Warning("MagicCubeResultUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);
    m_listView = dynamic_cast<engine::ui::ListView*>(m_root->findChildByName("listView"));
    if (m_listView) {
        m_listView->setClippingEnabled(true);
        m_listView->setBackGroundColorOpacity(0);
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(m_root->findChildByName("btn"))) {
        button->addClickEventListener([this](engine::Ref*) { Exit(); });
    }
    return true;
}

// An exchange sort, which does not keep the order of equal scores: 80 (A), 80 (B), 90 becomes 90,
// 80 (B), 80 (A).
void MagicCubeResultUI::SortAndRank(CUtlVector<result_t>& results) {
    const int n = results.Count();
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (results[j].score > results[i].score) {
                std::swap(results[i], results[j]);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        // Comparing with the line before is enough only because the lines are sorted by now. A new
        // score takes its position plus one, which leaves gaps after ties.
        results[i].place = i > 0 && results[i].score == results[i - 1].score ? results[i - 1].place : i + 1;
    }
}

std::string MagicCubeResultUI::TotalText(const result_t& result) {
    // A bonus of 0 or less is not shown. Score 80 with bonus 5 gives "85(80+5)".
    if (result.bonus < 1) {
        return std::to_string(result.score);
    }
    // In 64 bits: a server's score and bonus may both be large.
    const long long total = static_cast<long long>(result.score) + result.bonus;
    return std::to_string(total) + "(" + std::to_string(result.score) + "+" + std::to_string(result.bonus) + ")";
}

void MagicCubeResultUI::setResult(const CUtlVector<result_t>& results) {
    // The copy is sorted, so the caller's list keeps its order and its places.
    m_results = results;
    SortAndRank(m_results);
    CUtlVector<int> ids;
    for (const result_t& r : m_results) {
        ids.AddToTail(r.userId);
    }
    CommonCmdUtil::Instance()->SendGetPlayerName(ids, this);
}

void MagicCubeResultUI::OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) {
    for (result_t& r : m_results) {
        const auto at = names.Find(r.userId);
        // A player whose name is not in the answer keeps the name the line had, and still gets a
        // row.
        if (names.IsValidIndex(at)) {
            r.name = names.Element(at);
        }
    }
    if (m_listView) {
        for (int i = 0; i < m_results.Count(); ++i) {
            m_listView->pushBackCustomItem(MakeRow(i, m_results[i]));
        }
    }
    // The schedule would repeat every 5 seconds; Exit cancels it by the same key on its first run.
    schedule([this](float) { Exit(); }, kExitSeconds, kExitKey);
}

engine::ui::Layout* MagicCubeResultUI::MakeRow(int index, const result_t& result) const {
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(kRowWidth, kRowHeight));
    row->setBackGroundColorOpacity(0);
    // Rows 0, 2, 4 and so on get the stripe. It is added before the labels so that it lies beneath
    // them.
    if (index % 2 == 0) {
        if (engine::Node* stripe = engine::ui::LayoutLoader::createNode(kRowLayout)) {
            row->addChild(stripe);
        }
    }
    AddRowLabel(row, std::to_string(result.place), kRankX);
    AddRowLabel(row, result.name, kNameX);
    AddRowLabel(row, std::to_string(result.score), kScoreX);
    AddRowLabel(row, TotalText(result), kTotalX);
    return row;
}

void MagicCubeResultUI::Exit() {
    Withdraw();
    // Cleared before the call, so that a click after the timer, or the timer after a click, does
    // not leave twice.
    IDelegate* delegate = m_delegate;
    m_delegate = nullptr;
    if (delegate) {
        delegate->ExitMagicCubeScene();
    }
}
