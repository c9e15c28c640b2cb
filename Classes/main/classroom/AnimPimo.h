#pragma once

#include "engine/2d/Node.h"
#include "game/FrameUpdater.h"
#include "util/CUtlVector.h"

// One numbered mascot animation ("anim_<n>.csb" of "classroom/anim"), played once or looped, with one of its
// speech bubbles at random; it reports its end and touches on its touch box. Engine thread.
class AnimPimo : public engine::Node {
public:
    class IDelegate {
    public:
        virtual void OnLastFunc(int number) = 0;
        virtual void OnTouchFunc(int number) = 0;

    protected:
        ~IDelegate() = default;
    };

    ENGINE_CREATE_FUNC(AnimPimo)
    static constexpr const char* kFolder = "classroom/anim";
    static constexpr int kMaxTalk = 4;

    // False when the layout or its timeline is missing (the node stays empty).
    bool Init(IDelegate* delegate, int number, bool loop);

    int GetNumber() const { return m_number; }
    int GetTalkCount() const { return m_talkCount; }
    engine::Node* GetLayout() const { return m_layout; }

    std::string getDescription() const override { return "AnimPimo"; }

protected:
    AnimPimo() = default;

private:
    IDelegate* m_delegate = nullptr;
    int m_number = 0;
    int m_talkCount = -1;
    engine::Node* m_layout = nullptr;
};

// Decides what the mascot plays next in a container: one animation (mode 3), a sequence (mode 1), or a main
// loop interrupted every interval seconds and on a touch by extras drawn without repetition (mode 2).
// Shutdown before it is deleted. Engine thread.
class AnimPimoManager : public AnimPimo::IDelegate {
public:
    class IDelegate {
    public:
        virtual void OnAnimComplete(int number) = 0;

    protected:
        ~IDelegate() = default;
    };

    enum Mode { kNone = 0, kSequence = 1, kIdle = 2, kSingle = 3 };
    static constexpr float kTick = 0.1f;

    explicit AnimPimoManager(engine::Node* container, IDelegate* listener = nullptr);
    virtual ~AnimPimoManager();

    void Play(int number, bool loop);
    void Play(int main, const CUtlVector<int>& extras, int interval);
    void Play(const CUtlVector<int>& sequence);
    void RandomPlay();
    void Update(float dt);
    void Shutdown();

    void SetListener(IDelegate* listener) { m_listener = listener; }

    void OnLastFunc(int number) override;
    void OnTouchFunc(int number) override;

    int GetMode() const { return m_mode; }
    float GetElapsed() const { return m_elapsed; }
    // The animation shown now, or null.
    AnimPimo* GetCurrent() const;

private:
    void Show(int number, bool loop);

    engine::Node* m_container;
    int m_mode = kNone;
    int m_main = 0;
    IDelegate* m_listener;
    bool m_loop = false;
    int m_interval = 0;
    float m_elapsed = 0;
    CUtlVector<int> m_list;
    CUtlVector<int> m_bag;
    FrameUpdater<AnimPimoManager>* m_updater;  // retained
};
