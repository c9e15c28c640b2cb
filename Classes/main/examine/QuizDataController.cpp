/*
 * Requests a game's question set, parses the XML into groups of models and then fetches the media
 * they name, one file at a time. The head of m_mediaQueue is the file being fetched; it leaves the
 * queue only when its completion is reported, and reports for any other address are ignored.
 * m_stage remembers how far the work got, so a reload either repeats the request or carries on
 * with the queue. Results, progress and failures go to the delegate.
 */
#include "examine/QuizDataController.h"

#include <tinyxml2.h>

#include "base/Spew.h"
#include "examine/ExamineMedia.h"
#include "player/CurrentUser.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

namespace {

const char* const kNoData = "没有题目数据";
const char* const kBadData = "题目数据错误";
const char* const kTimeout = "加载超时，尝试重新加载";

std::string AttributeText(const tinyxml2::XMLElement* element, const char* name) {
    // tinyxml2 returns null for a missing attribute, and a std::string cannot be built from null.
    // Callers see a missing attribute and an empty one alike.
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

int AttributeInt(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? Vesk::atoi(value) : 0;
}

std::string ElementText(const tinyxml2::XMLElement* element) {
    const char* text = element->GetText();
    return text ? std::string(text) : std::string();
}

}  // namespace

// Both singletons are given this object as a plain pointer, so it has to be withdrawn before it
// goes.
QuizDataController::~QuizDataController() { Destroy(); }

void QuizDataController::Init(IDelegate* delegate) {
    m_delegate = delegate;
    ReqData();
}

void QuizDataController::ReqData() {
    m_stage = kStageRequest;
    if (!m_delegate) {
        return;
    }
    const std::string url = AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                            "/gamegroupinterface/GameInterface_v3.ashx?UserId=" +
                            Vesk::UrlEncodeComponent(player::userIdText()) +
                            "&gameid=" + std::to_string(m_delegate->GetId()) + "&include2to3=yes";
    // An earlier registration is dropped first, so a reload does not leave this object registered
    // for the old request as well.
    HttpRequestUtil::Instance()->RemoveCallback(static_cast<HttpRequestUtil::ICallback*>(this));
    HttpRequestUtil::Instance()->Req(url, this);
}

void QuizDataController::ReLoad() {
    // Destroy only withdraws the callbacks. The stage and the queue survive it, so a media reload
    // resumes at the file that failed, with a fresh count of failures; a finished load does
    // nothing.
    Destroy();
    m_failedCount = 0;
    if (m_stage == kStageRequest) {
        ReqData();
    } else if (m_stage == kStageMedia) {
        LoadAssets();
    }
}

void QuizDataController::Destroy() {
    HttpRequestUtil::Instance()->RemoveCallback(static_cast<HttpRequestUtil::ICallback*>(this));
    tsly::FileManager::getInstance()->RemoveCallback(this);
}

void QuizDataController::OnGotData(const std::vector<char>* body) {
    if (!m_delegate) {
        return;
    }
    if (!body || body->empty()) {
        // The stage is still kStageRequest here and at the parse failure below, so a reload asks
        // the server again.
        m_delegate->OnQuizLoadingError(kNoData);
        return;
    }
    const std::string text(body->begin(), body->end());
    Msg("question set %d: %zu bytes\n", m_delegate->GetId(), text.size());
    if (!ParseXML(text)) {
        m_delegate->OnQuizLoadingError(kBadData);
        return;
    }
    // Has to come before the media step: with nothing to fetch, that step reports OnImageLoaded
    // from inside the call, and the delegate would otherwise hear the two in the wrong order.
    m_delegate->OnDataLoaded();
    MakeAssetsLoadingList();
}

void QuizDataController::OnHttpRequestError(int) {
    HttpRequestUtil::Instance()->RemoveCallback(static_cast<HttpRequestUtil::ICallback*>(this));
    m_stage = kStageRequest;
    if (m_delegate) {
        m_delegate->OnQuizLoadingError(kTimeout);
    }
}

int QuizDataController::TypeOfCode(const std::string& code, const std::string& article) {
    struct Row {
        const char* code;
        int type;
    };
    static const Row kRows[] = {
        {"XZ_8", 2}, {"PD", 2},  {"XZ_P8", 0}, {"XZ_2F4", 1}, {"LX", 9},  {"LX_5", 9},  {"LX_8", 10},
        {"PX_5", 12}, {"PX_10", 13}, {"GL", 14}, {"ZH", 6},    {"HX_12", 11}, {"DX", 5}, {"HX", 8},
        {"HX_10", 7}, {"HX2_15_10", 7},
    };
    // The one code whose type depends on the content: 2 without an article, 4 with one. Codes such
    // as "XZ_8" do not match here and are looked up whole in the table.
    if (code == "XZ") {
        return article.empty() ? 2 : 4;
    }
    for (const Row& row : kRows) {
        if (code == row.code) {
            return row.type;
        }
    }
    // ParseXML refuses the whole set on this value.
    return -1;
}

bool QuizDataController::ReadValue(const tinyxml2::XMLElement* element, std::string& value) const {
    const char* s = element->Attribute("s");
    const char* pic = element->Attribute("pic");
    if (!s && !pic) {
        value = ElementText(element);
        return true;
    }
    // The "s" attribute wins when both are present, and only a "pic" path has its ending changed:
    // pic="a/b.swf" is looked up as "a/b.png" under the picture root.
    std::string path = s ? std::string(s) : std::string(pic);
    if (!s) {
        Vesk::replace_all_distinct(path, ".swf", ".png");
    }
    if (!examine::JoinMediaUrl(m_pictureRoot, path, value)) {
        Warning("question set: a media path that would leave the picture server was refused\n");
        return false;
    }
    return true;
}

bool QuizDataController::ReadQuestions(const tinyxml2::XMLElement* group, ExamineGroup& questions) const {
    for (const tinyxml2::XMLElement* item = group->FirstChildElement(); item; item = item->NextSiblingElement()) {
        NiPointer<ExamineModel> model(new ExamineModel());
        model->m_id = AttributeInt(item, "id");
        for (const tinyxml2::XMLElement* child = item->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            std::string value;
            if (!ReadValue(child, value)) {
                return false;
            }
            const std::string name = child->Name();
            if (name == "q") {
                model->m_question = value;
                // For a picture question m_question holds the address, and the element's own text
                // is kept here as the caption.
                model->m_questionText = ElementText(child);
            } else {
                if (name == "r") {
                    // Several right answers are joined with a bar: "a" and then "b" give "a|b".
                    model->m_answer = model->m_answer.empty() ? value : model->m_answer + "|" + value;
                }
                // Right answers are listed among the options too, in document order. A question
                // with r "4" and another child "5" gets the answer "4" and the options "4" and
                // "5".
                model->m_options.AddToTail(value);
            }
        }
        questions.AddToTail(model);
    }
    return true;
}

bool QuizDataController::ReadCategories(const tinyxml2::XMLElement* group, ExamineGroup& items) const {
    for (const tinyxml2::XMLElement* category = group->FirstChildElement(); category;
         category = category->NextSiblingElement()) {
        const int id = AttributeInt(category, "id");
        // The first child is the category's label and its siblings are the items. Label "fruit"
        // with "apple" and "pear" gives two models with the same id, each with "fruit" as the
        // answer and sole option. A category without children is skipped.
        const tinyxml2::XMLElement* labelElement = category->FirstChildElement();
        if (!labelElement) {
            continue;
        }
        std::string label;
        if (!ReadValue(labelElement, label)) {
            return false;
        }
        for (const tinyxml2::XMLElement* item = labelElement->NextSiblingElement(); item;
             item = item->NextSiblingElement()) {
            NiPointer<ExamineModel> model(new ExamineModel());
            model->m_id = id;
            if (!ReadValue(item, model->m_question)) {
                return false;
            }
            model->m_answer = label;
            model->m_options.AddToTail(label);
            items.AddToTail(model);
        }
    }
    return true;
}

bool QuizDataController::ParseXML(const std::string& text) {
    m_groups.RemoveAll();
    m_otherList.RemoveAll();  // a reload must not keep the first parse's passage
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        return false;
    }
    const std::string article = AttributeText(root, "article");
    const int type = TypeOfCode(AttributeText(root, "subjectType"), article);
    if (type < 0) {
        return false;
    }
    m_type = type;
    m_life = AttributeInt(root, "life");
    // Integer division: 90500 becomes 90, and a value below 1000 becomes 0.
    m_totalTime = AttributeInt(root, "time") / 1000;
    m_passScore = AttributeInt(root, "passScore");
    m_taskText = AttributeText(root, "gameCue");
    // Added even when empty, so the list holds exactly one entry after a successful parse.
    m_otherList.AddToTail(article);

    // ReadValue joins paths to this root, so it has to be set before the groups are read.
    m_pictureRoot = examine::PictureRoot();
    for (const tinyxml2::XMLElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        ExamineGroup questions;
        const bool read = m_type == 14 ? ReadCategories(group, questions) : ReadQuestions(group, questions);
        if (!read) {
            // One refused path discards the whole set, so no half-read list is left for the
            // getters.
            m_groups.RemoveAll();
            return false;
        }
        m_groups.AddToTail(std::move(questions));
    }
    // A set without a single group counts as bad data.
    return m_groups.Count() > 0;
}

void QuizDataController::MakeAssetsLoadingList() {
    tsly::FileManager* cache = tsly::FileManager::getInstance();
    m_mediaQueue.RemoveAll();
    auto queue = [&](const std::string& value) {
        if (examine::IsMedia(value) && !cache->IsFileExist(value)) {
            m_mediaQueue.AddToTail(value);
        }
    };
    for (const ExamineGroup& group : m_groups) {
        for (const NiPointer<ExamineModel>& model : group) {
            // The answers need no queueing of their own, because both readers also put them among
            // the options.
            queue(model->m_question);
            for (const std::string& option : model->m_options) {
                queue(option);
            }
        }
    }
    // Fixed before the first fetch, as the whole against which progress is measured.
    m_mediaTotal = m_mediaQueue.Count();
    if (m_mediaTotal != 0) {
        m_stage = kStageMedia;
        LoadAssets();
    } else {
        m_stage = kStageDone;
        if (m_delegate) {
            m_delegate->OnImageLoaded();
        }
    }
}

void QuizDataController::LoadAssets() {
    if (m_mediaQueue.Count() > 0) {
        // A copy: a cached file is reported from inside the call, which moves the queue on.
        const std::string head = m_mediaQueue[0];
        tsly::FileManager::getInstance()->StartLoadingFile(head, this);
    }
}

void QuizDataController::OnLoadedComplete(const std::string& url) {
    if (m_mediaQueue.Count() == 0 || m_mediaQueue[0] != url) {
        return;
    }
    m_mediaQueue.Remove(0);
    if (m_mediaTotal > 0 && m_delegate) {
        // Multiplied before dividing to keep the fraction: with 8 files and 5 still queued, 3 *
        // 100 / 8 reports 37.
        const int fetched = m_mediaTotal - m_mediaQueue.Count();
        m_delegate->OnImageProgress(fetched * 100 / m_mediaTotal);
    }
    if (m_mediaQueue.Count() > 0) {
        LoadAssets();
        // A cached file completes inside LoadAssets, so the nested calls may already have emptied
        // the queue and reported the end. Running on from here would report it twice.
        return;
    }
    m_stage = kStageDone;
    if (m_delegate) {
        m_delegate->OnImageLoaded();
    }
}

void QuizDataController::OnLoadedProgress(const std::string&, double, double) {}

void QuizDataController::OnLoadedError(const std::string& url, int errorCode, int, const std::string& errorText) {
    if (m_mediaQueue.Count() == 0 || m_mediaQueue[0] != url) {
        return;
    }
    ++m_failedCount;
    // The count runs over the whole queue, not for each file: the first two failures retry the
    // head, and the third goes to the delegate. The head stays queued, so a reload starts with it.
    if (m_failedCount <= 2) {
        LoadAssets();
        return;
    }
    m_stage = kStageMedia;
    if (m_delegate) {
        m_delegate->OnQuizLoadingError("加载失败：code:" + std::to_string(errorCode) + " msg:" + errorText);
    }
}
