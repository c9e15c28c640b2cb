/*
 * Builds the window from a layout, requests the edition list of the delegate's subject, files the
 * reply into one list per grade and shows the editions of one grade as pages of books. Control
 * runs from createUI through the request to OnHttpLoadingReqDone, which either starts the
 * first-use guide or calls SetGrade; a tap on a book ends in CloseWithSaving. Buttons carry plain
 * numbers as user data: the grade on a grade button, the term id on a book. The selected button
 * and the current grade are shared state, and a saved term is looked up from both.
 */
#include "classroom/SelectGradeVersionUI.h"

#include <cstdint>
#include <new>

#include "base/Spew.h"
#include "classroom/ClassroomReply.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "util/AnimUtil.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

const char* const kFolder = "classroom/select_grade_version";
// The position is the grade minus one. ReadVersionList looks for these words inside a grade name
// and uses the position as the index of the grade list, so the order matters.
const char* const kGradeWords[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};

// Accepts a null root and then finds nothing, which lets the other methods run unchanged when the
// layout did not load.
engine::Node* FindIn(engine::Node* root, const std::string& name) {
    return root ? root->findChildByName(name) : nullptr;
}

// The user data is a number stored in the pointer itself, not an address, so it must not be
// dereferenced. A button without user data reads as 0, which is neither a grade nor an id given
// out by ReadVersionList.
int IntData(engine::Node* button) { return static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData())); }

}  // namespace

// The order counts: init builds the widgets without a delegate, while Init needs the delegate for
// the subject of its request. A failed object is deleted directly because it has not been handed
// to autorelease yet.
SelectGradeVersionUI* SelectGradeVersionUI::createUI(IDelegate* delegate) {
    SelectGradeVersionUI* ui = new (std::nothrow) SelectGradeVersionUI();
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    ui->m_delegate = delegate;
    ui->Init();
    return ui;
}

SelectGradeVersionUI::~SelectGradeVersionUI() = default;

bool SelectGradeVersionUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // Created before the layout is loaded, so the pointer is set even on the early return below;
    // SetGrade, ShowGuide and OnClickTerm use it without a null check.
    m_pageViewWrap = new PageViewWrap(nullptr);
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("SelectGradeVersion.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        Warning("SelectGradeVersionUI: no layout\n");
        // A missing layout does not count as a failure: createUI still returns a window and sends
        // the request, only without buttons or pages.
        return true;
    }
    addChild(m_root);
    for (int grade = 1; grade <= 6; ++grade) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "grade_" + std::to_string(grade)))) {
            button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(grade)));
            button->addClickEventListener([this](engine::Ref* sender) { OnClickGrade(sender); });
        }
    }
    if (auto* pages = dynamic_cast<engine::ui::PageView*>(FindIn(m_root, "content_container"))) {
        m_pageViewWrap->InitPageView(pages);
    }
    if (auto* close = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "Button_3"))) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    if (auto* dots = dynamic_cast<engine::ui::Layout*>(FindIn(m_root, "dot_container"))) {
        dots->setBackGroundColorOpacity(0);
    }
    return true;
}

void SelectGradeVersionUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    std::string code1;
    std::string code2;
    if (m_delegate) {
        m_delegate->ReadGradeCode(m_delegate->GetSubject(), code1, code2);
    }
    // On first use the window cannot be closed without a choice.
    ShowCloseButton(!code1.empty());
}

void SelectGradeVersionUI::ShowCloseButton(bool visible) {
    if (engine::Node* close = FindIn(m_root, "Button_3")) {
        close->setVisible(visible);
    }
}

// Sends nothing without a delegate or for a subject outside 1 to 3, because the subject minus one
// indexes both tables. Subject 2, for example, requests the site key "yingyu" under the title word
// "英语".
void SelectGradeVersionUI::Init() {
    if (!m_delegate) {
        return;
    }
    const int subject = m_delegate->GetSubject();
    static const char* const kSiteKeys[] = {"yuwen", "yingyu", "shuxue"};
    static const char* const kNames[] = {"语文", "英语", "数学"};
    if (subject < 1 || subject > 3) {
        return;
    }
    HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this);
    if (!loading) {
        return;
    }
    loading->UpdateTitle(std::string("正在请求") + kNames[subject - 1] + "列表数据......");
    loading->ShowProgressBar(false);
    addChild(loading);
    loading->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                     "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=" + kSiteKeys[subject - 1],
                 0);
}

// An unreadable reply or a ResultCode other than 1 leaves the lists empty but returns true, so the
// caller carries on with nothing to show. False is returned only after a ResultCode of 1 when the
// Value object or its VersionList array is missing. Otherwise there are exactly six lists, some
// possibly empty.
bool SelectGradeVersionUI::ReadVersionList(const std::string& body, GradeLists& grades) {
    grades.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(body, document) || !document.IsObject()) {
        return true;
    }
    Log("getRet\n");
    const int result = classroom::IntMember(document, "ResultCode");
    Log("getRet %d\n", result);
    if (result != 1) {
        return true;
    }
    auto value = document.FindMember("Value");
    if (value == document.MemberEnd() || !value->value.IsObject()) {
        return false;
    }
    auto list = value->value.FindMember("VersionList");
    if (list == value->value.MemberEnd() || !list->value.IsArray()) {
        return false;
    }
    for (int grade = 0; grade < 6; ++grade) {
        grades.AddToTail(CUtlVector<version_t>());
    }
    // Numbers the entries across all editions from 1, so an id is unique within the reply and 0
    // stays the mark of a term that was never filled.
    int id = 0;
    for (const rapidjson::Value& edition : list->value.GetArray()) {
        if (!edition.IsObject() || !edition.HasMember("VersionName")) {
            continue;
        }
        const std::string name = classroom::StringMember(edition, "VersionName");
        Log("VersionName: %s\n", name.c_str());
        auto entries = edition.FindMember("GradeList");
        if (entries == edition.MemberEnd() || !entries->value.IsArray()) {
            continue;
        }
        for (const rapidjson::Value& entry : entries->value.GetArray()) {
            const std::string code = classroom::StringMember(entry, "GradeCode");
            const std::string gradeName = classroom::StringMember(entry, "GradeName");
            ++id;  // used up also by an entry that is dropped
            int grade = -1;
            // The first matching word wins. A name such as "三年级上册" matches at g = 2 and goes to
            // grades[2], the list of grade 3.
            for (int g = 0; g < 6 && grade < 0; ++g) {
                if (gradeName.find(kGradeWords[g]) != std::string::npos) {
                    grade = g;
                }
            }
            if (grade < 0) {
                continue;
            }
            CUtlVector<version_t>& editions = grades[grade];
            // Editions are merged by name within a grade, so the two terms of one edition share a
            // single record even when their entries are apart in the reply.
            int at = 0;
            while (at < editions.Count() && editions[at].name != name) {
                ++at;
            }
            if (at == editions.Count()) {
                version_t added;
                added.name = name;
                editions.AddToTail(added);
            }
            // "上" is tested first and selects the upper term, then "下" the lower. A name with
            // neither leaves the edition listed without that term, and a repeated term overwrites
            // the earlier one together with its id.
            term_t* term = gradeName.find("上") != std::string::npos   ? &editions[at].upper
                           : gradeName.find("下") != std::string::npos ? &editions[at].lower
                                                                        : nullptr;
            if (term) {
                term->id = id;
                term->code = code;
                term->name = gradeName;
            }
        }
    }
    return true;
}

void SelectGradeVersionUI::OnHttpLoadingReqDone(const std::string& body, int) {
    const bool goOn = ReadVersionList(body, m_grades);
    bool anyBook = false;
    for (const CUtlVector<version_t>& editions : m_grades) {
        anyBook = anyBook || editions.Count() > 0;
    }
    if (!anyBook) {
        ShowCloseButton(true);  // nothing to choose: the window must still be closable
    }
    if (!goOn) {
        return;
    }
    // While the guide is due no grade is preselected. m_grade stays 0, so the first tap on any
    // grade button differs from it and fills the pages.
    if (IsGuideDue()) {
        ShowGuide(1);
        return;
    }
    const std::string stored = m_delegate ? m_delegate->ReadGrade(m_delegate->GetSubject()) : std::string();
    SetGrade(stored.empty() ? 1 : Vesk::atoi(stored.c_str()));
}

void SelectGradeVersionUI::OnHttpLoadingReqError(int) {
    if (m_delegate) {
        // Exit may take this window out of its scene while the call is still running, so the
        // object is held beforehand.
        HoldUntilPassEnd(this);
        m_delegate->Exit();
    }
}

// Due only while no grade is stored for the subject and the flag is unset. The flag is set when a
// book is tapped, so closing the window by its button leaves the guide due.
bool SelectGradeVersionUI::IsGuideDue() {
    if (!m_delegate) {
        return false;
    }
    return m_delegate->ReadGrade(m_delegate->GetSubject()).empty() &&
           !engine::KeyValueStore::getInstance()->getBoolForKey(kGuideKey, false);
}

// Reads the stored code once and keeps it, so that building many books does not ask the delegate
// each time. An empty result is not remembered and is read again on the next call.
const std::string& SelectGradeVersionUI::StoredCode() {
    if (m_storedCode.empty() && m_delegate) {
        std::string code2;
        m_delegate->ReadGradeCode(m_delegate->GetSubject(), m_storedCode, code2);
    }
    return m_storedCode;
}

void SelectGradeVersionUI::SetGrade(int grade) {
    // The old button is about to go away with its page, so the pointer is cleared first. GetItem
    // sets it again if the stored term belongs to the new grade.
    m_selectedTerm = nullptr;
    m_grade = grade;
    for (int g = 1; g <= 6; ++g) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "grade_" + std::to_string(g)))) {
            // The current grade's button is disabled and the other five are enabled, so the
            // disabled one also shows which grade is selected.
            button->setEnabled(g != grade);
        }
    }
    engine::ui::PageView* pages = m_pageViewWrap->GetPageView();
    if (!pages) {
        return;
    }
    pages->removeAllPages();
    if (grade >= 1 && grade <= m_grades.Count()) {
        const CUtlVector<version_t>& editions = m_grades[grade - 1];
        const engine::Size size = pages->getContentSize();
        engine::ui::Layout* page = nullptr;
        for (int index = 0; index < editions.Count(); ++index) {
            // Each page is a grid of four columns and two rows, the upper row filled first. Index
            // 13 gives i = 5 on the second page: x is a quarter of the width and y is 0, the lower
            // row.
            const int i = index % 8;
            if (i == 0) {
                page = engine::ui::Layout::create();
                page->setContentSize(size);
                pages->addPage(page);
            }
            engine::Node* item = GetItem(editions[index]);
            if (!item) {
                continue;
            }
            item->setPosition(engine::Vec2(size.width * 0.25f * static_cast<float>(i % 4), i < 4 ? size.height * 0.5f : 0));
            item->setTag(index);
            page->addChild(item);
        }
    }
    if (engine::Node* dot = FindIn(m_root, "dot")) {
        m_pageViewWrap->InitDotNode(dot, 0, 0);
    }
}

// Builds one edition with its two books, book_0 for the upper and book_1 for the lower term. As a
// side effect it records the button of the stored term in m_selectedTerm. A subject outside 1 to 3
// falls back to the first layout.
engine::Node* SelectGradeVersionUI::GetItem(const version_t& edition) {
    static const char* const kBooks[] = {"YuWen.csb", "English.csb", "Math.csb"};
    const int subject = m_delegate ? m_delegate->GetSubject() : 1;
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* item = engine::ui::LayoutLoader::createNode(kBooks[subject >= 1 && subject <= 3 ? subject - 1 : 0]);
    ResourceUtil::PopImageSearchPath();
    if (!item) {
        return nullptr;
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(FindIn(item, "title"))) {
        title->setString(edition.name);
    }
    const std::string& stored = StoredCode();
    const term_t* terms[] = {&edition.upper, &edition.lower};
    const char* const labels[] = {"上", "下"};
    for (int k = 0; k < 2; ++k) {
        engine::Node* book = FindIn(item, "book_" + std::to_string(k));
        if (!book) {
            continue;
        }
        const term_t& term = *terms[k];
        const bool exists = !term.name.empty();
        // The test for an empty code is needed: with nothing stored, a term that does not exist
        // would otherwise equal the empty stored code and be marked.
        const bool chosen = !term.code.empty() && term.code == stored;
        if (auto* label = dynamic_cast<engine::ui::Text*>(book->getChildByName("Text_1"))) {
            label->setVisible(exists);
            label->setString(labels[k]);
        }
        if (engine::Node* mark = book->getChildByName("Image_1")) {
            mark->setVisible(chosen);
        }
        auto* button = dynamic_cast<engine::ui::Widget*>(book->getChildByName("Button_1"));
        if (!button) {
            continue;
        }
        button->setVisible(exists);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickTerm(sender); });
        button->setSwallowTouches(false);
        // CloseWithSaving finds the term again by this id, so it has to come from the same reply
        // as the lists in m_grades.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(term.id)));
        if (chosen) {
            m_selectedTerm = button;
        }
    }
    return item;
}

void SelectGradeVersionUI::ShowGuide(int step) {
    RemoveGuide();
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_guide = engine::ui::LayoutLoader::createNode("yindao_" + std::to_string(step) + ".csb");
    ResourceUtil::PopImageSearchPath();
    if (m_guide) {
        AnimUtil::PlayNodeAnim(m_guide);
        addChild(m_guide);
    }
    if (engine::ui::PageView* pages = m_pageViewWrap->GetPageView()) {
        // Step 1 locks the pages so that a grade is picked first; step 2 opens them again and
        // instead stops touches on the grade buttons, leaving the books to choose from.
        pages->setEnabled(step != 1);
    }
    if (step == 2) {
        for (int g = 1; g <= 6; ++g) {
            if (auto* button = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "grade_" + std::to_string(g)))) {
                button->setTouchEnabled(false);
            }
        }
    }
}

void SelectGradeVersionUI::RemoveGuide() {
    if (m_guide) {
        m_guide->removeFromParent();
        m_guide = nullptr;
    }
}

void SelectGradeVersionUI::OnClickGrade(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    // The guide advances before SetGrade runs. Step 2 switches off touch while SetGrade changes
    // only the enabled state, so enabling the other grades does not undo the lock.
    if (IsGuideDue()) {
        ShowGuide(2);
    }
    const int grade = IntData(button);
    if (grade == m_grade) {
        return;
    }
    SetGrade(grade);
}

void SelectGradeVersionUI::OnClickTerm(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    // The button sits in a book node and the book in the edition item, hence two steps up. The
    // page wrapper's click check is made on the whole item, and a refused tap changes nothing.
    engine::Node* item = button && button->getParent() ? button->getParent()->getParent() : nullptr;
    if (!item || !m_pageViewWrap->CheckNodeClick(item)) {
        return;
    }
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    SetBookStatus(false);
    m_selectedTerm = button;
    SetBookStatus(true);
    UpdateSelectText();
    engine::KeyValueStore::getInstance()->setBoolForKey(kGuideKey, true);
    CloseWithSaving();
}

void SelectGradeVersionUI::SetBookStatus(bool show) {
    engine::Node* book = m_selectedTerm ? m_selectedTerm->getParent() : nullptr;
    if (engine::Node* mark = book ? book->getChildByName("Image_1") : nullptr) {
        mark->setVisible(show);
    }
}

// Closes the window in every case, but writes only when the selected term has a code that differs
// from the stored first code. The delegate's UpdateGradeCode comes last, after all values are
// written.
void SelectGradeVersionUI::CloseWithSaving() {
    HoldUntilPassEnd(this);
    std::string edition;
    std::string name;
    std::string code;
    if (m_selectedTerm && m_grade >= 1 && m_grade <= m_grades.Count()) {
        // Only the current grade's lists are searched, which is enough because SetGrade clears the
        // selection whenever the grade changes.
        const int id = IntData(m_selectedTerm);
        for (const version_t& version : m_grades[m_grade - 1]) {
            const term_t* term = version.upper.id == id ? &version.upper : version.lower.id == id ? &version.lower
                                                                                                 : nullptr;
            if (term) {
                edition = version.name;
                name = term->name;
                code = term->code;
                break;
            }
        }
    }
    if (!code.empty() && m_delegate) {
        std::string code1;
        std::string code2;
        // The second code is read only to be passed back unchanged, since WriteGradeCode takes
        // both codes together.
        m_delegate->ReadGradeCode(m_delegate->GetSubject(), code1, code2);
        if (code != code1) {
            std::string grade = std::to_string(m_grade);
            m_delegate->WriteGradeName(name);
            m_delegate->WriteEdition(edition);
            m_delegate->WriteGrade(grade);
            m_delegate->WriteGradeCode(code, code2);
            m_delegate->UpdateGradeCode(code);
        }
    }
    removeFromParent();
}

void SelectGradeVersionUI::OnClickClose(engine::Ref*) {
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    // Removal can drop the last reference while this handler is still running, so the window is
    // held first. Nothing is written on this path.
    HoldUntilPassEnd(this);
    removeFromParent();
}
