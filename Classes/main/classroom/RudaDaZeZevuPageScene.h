#pragma once

#include <string>
#include <utility>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "classroom/SelectGameUI.h"
#include "classroom/SelectGradeVersionUI.h"
#include "engine/2d/Layer.h"
#include "util/CUtlVector.h"
#include "util/HttpLoadingUI.h"
#include "util/PageViewWrap.h"

namespace engine {
class Node;
class Ref;
class Scene;
class Touch;
class Event;
}  // namespace engine

// The unit list of the chosen grade and term, three units to a page with their star totals; from here the
// edition and grade picker and a unit's game map open. Engine thread.
class RudaDaZeZevuPageScene : public engine::Layer,
                              public HttpLoadingUI::IDelegate,
                              public SelectGameUI::IDelegate,
                              public SelectGradeVersionUI::IDelegate {
public:
    // The lessons page as its scene sees it.
    class IListener {
    public:
        virtual void OnYuWen() = 0;
        virtual void OnMath() = 0;
        virtual void OnEnglish() = 0;
        virtual int GetSubject() = 0;
        virtual void WriteEdition(std::string& edition) = 0;
        virtual std::string ReadEdition(int subject) = 0;
        virtual void WriteGrade(std::string& grade) = 0;
        virtual void WriteGradeCode(std::string& code1, std::string& code2) = 0;
        virtual std::string ReadGrade(int subject) = 0;
        virtual void ReadGradeCode(int subject, std::string& code1, std::string& code2) = 0;
        virtual void WriteGameList(const std::string& key, const std::string& list) = 0;
        virtual void ReadGameList(const std::string& key, std::string& list) = 0;
        virtual void WriteGradeName(std::string& name) = 0;
        virtual std::string ReadGradeName(int subject) = 0;
        virtual void Exit() = 0;

    protected:
        ~IListener() = default;
    };

    // One unit of the list.
    class UnitItem : public NiRefObject {
    public:
        using title_t = std::pair<std::string, std::string>;  // lesson id, lesson name

        int m_number = 0;  // 1-based place in the reply (also the node's tag)
        RudaDaZeZevuPageScene* m_scene = nullptr;
        std::string m_name;
        CUtlVector<title_t> m_lessons;
        int m_stars = 0;
        engine::Node* m_node = nullptr;  // owned by its page
    };

    static constexpr int kGameMapTag = 108;
    static constexpr float kUnitX[3] = {136, 375, 614};

    static engine::Scene* createScene(IListener* listener, RudaDaZeZevuPageScene*& layer);
    // The units of a reply; false when nothing is shown (no object, or `ClassItems` no array).
    static bool ReadUnits(const std::string& body, CUtlVector<NiPointer<UnitItem>>& units);

    bool init() override;
    void onEnter() override;
    void Shutdown() {}
    void OnBackKeyDown();

    // HttpLoadingUI::IDelegate
    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;
    // SelectGameUI::IDelegate
    void SendFinishStudy(int) override {}
    void SendGotFullMarks(int) override {}
    void SendBeatMonsterNumber(int, int, int) override {}
    void OnSelectGameUIClosed() override;
    // SelectGradeVersionUI::IDelegate
    void UpdateGradeCode(const std::string& code) override;
    int GetSubject() override;
    void WriteEdition(std::string& edition) override;
    std::string ReadEdition(int subject) override;
    void WriteGrade(std::string& grade) override;
    void WriteGradeCode(std::string& code1, std::string& code2) override;
    std::string ReadGrade(int subject) override;
    void ReadGradeCode(int subject, std::string& code1, std::string& code2) override;
    void WriteGradeName(std::string& name) override;
    std::string ReadGradeName(int subject) override;
    void Exit() override;

    const CUtlVector<NiPointer<UnitItem>>& GetUnits() const { return m_units; }
    PageViewWrap* GetPageViewWrap() const { return m_pageViewWrap; }
    void ForgetListener() { m_listener = nullptr; }

    std::string getDescription() const override { return "RudaDaZeZevuPageScene"; }

protected:
    RudaDaZeZevuPageScene();
    ~RudaDaZeZevuPageScene() override;

private:
    void LoadLayout();
    void RequestUnits(const std::string& code);
    void ReleaseUnits();
    void UpdateEditionText();
    void UpdateUnitListUI();
    void OnClickUnit(UnitItem* unit);
    void OnUnitFlipped(UnitItem* unit);
    void OnClickBack(engine::Ref* sender);
    void OnClickChoose(engine::Ref* sender);
    void GoBackBySubject();
    void AddTouchParticle(engine::Node* widget, const engine::Vec2& at);

    IListener* m_listener = nullptr;
    engine::Node* m_root = nullptr;
    NiPointer<PageViewWrap> m_pageViewWrap;
    CUtlVector<NiPointer<UnitItem>> m_units;
    double m_lastParticle = -1.0;  // engine time of the last touch particle
};
