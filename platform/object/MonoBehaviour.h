// The base of the system's behaviours: per-frame entry points, coroutines and invokes by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/UpdateRuns.h"

namespace engine {

class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() = default;
    ~MonoBehaviour() override;

    // Engine messages the frame loop calls. Keep overrides public: the loop only calls the
    // ones a type declares, which it finds out when the component is added.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationQuit() {}

    // Coroutines, messages and invokes are defined with the scheduler (platform/runtime/Scheduler.cpp).

    // Runs the routine at once up to its first wait, then from the frame loop. Refused (logged,
    // empty handle) when the object is inactive. The routine stops when this object is deactivated
    // or destroyed; it never resumes on reactivation.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // No-op for a stale handle or one started by another behaviour; a routine stopped while it
    // runs is freed when it next suspends.
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name, in scaled time; they survive disabling and deactivation and die
    // with the behaviour. A name can be bound once with RegisterMessage and invoked later.
    // Binding a name again replaces its method.
    void RegisterMessage(std::string name, std::function<void()> method);
    // Runs in the invoke step after Update, at the earliest in the next frame (a zero-delay one made
    // before the first frame: before frame 1's Update). An unregistered name logs an error when due.
    void Invoke(std::string_view name, float delay);
    void Invoke(std::string_view name, std::function<void()> method, float delay);
    // A rate shorter than a frame fires once per elapsed interval, at most 1000 times a frame.
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void InvokeRepeating(std::string_view name, std::function<void()> method, float delay, float rate);
    // Pending invokes are dropped at once, also from inside one that is running.
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;
    // Calls a registered message at once; false (and a logged error) when the name is unknown.
    bool SendMessage(std::string_view name);
    // Whether a message of that name is registered (lets a caller pick a receiver without an error).
    bool HasMessage(std::string_view name) const { return FindMessage(name) != nullptr; }
    // Messages taking an int, reached by SendMessageInt; binding a name again replaces its method.
    void RegisterIntMessage(std::string name, std::function<void(int)> method);
    // Every behaviour on `target` with an int message of that name, in component order; none is
    // no error (the engine's DontRequireReceiver). Returns how many received it.
    static int SendMessageInt(GameObject* target, std::string_view name, int value);

    bool hasUpdate() const { return hasUpdate_; }

private:
    struct Message {
        std::string name;
        std::function<void()> method;
    };
    const std::function<void()>* FindMessage(std::string_view name) const;

    std::vector<Message> messages_;
    std::vector<std::pair<std::string, std::function<void(int)>>> intMessages_;

    friend struct detail::RuntimeAccess;
    std::vector<detail::CoroutineState*> routines_;
    bool started_ = false;
    bool hasUpdate_ = false, hasLateUpdate_ = false, hasFixedUpdate_ = false;
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    UpdateRunFn updateRun_ = nullptr; // steps runs of this type in the update pass (UpdateRuns.h)
    bool startQueued_ = false;
};

} // namespace engine
