// The base of the system's behaviours: per-frame entry points, coroutines and invokes by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/runtime/Coroutine.h"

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

    // Runs the routine at once up to its first wait, then from the frame loop. Refused (logged)
    // when the object is inactive. The routine stops when this object is deactivated or destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name, in scaled time; they survive disabling and deactivation and die
    // with the behaviour. A name can be bound once with RegisterMessage and invoked later.
    void RegisterMessage(std::string name, std::function<void()> method);
    void Invoke(std::string_view name, float delay);
    void Invoke(std::string_view name, std::function<void()> method, float delay);
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void InvokeRepeating(std::string_view name, std::function<void()> method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;
    // Calls a registered message at once; false (and a logged error) when the name is unknown.
    bool SendMessage(std::string_view name);
    // Whether a message of that name is registered (lets a caller pick a receiver without an error).
    bool HasMessage(std::string_view name) const { return FindMessage(name) != nullptr; }

    bool hasUpdate() const { return hasUpdate_; }

private:
    struct Message {
        std::string name;
        std::function<void()> method;
    };
    const std::function<void()>* FindMessage(std::string_view name) const;

    std::vector<Message> messages_;

public: // runtime bookkeeping; system code never touches these
    std::vector<detail::CoroutineState*> routines_;
    bool started_ = false;
    bool hasUpdate_ = false, hasLateUpdate_ = false, hasFixedUpdate_ = false;
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    bool startQueued_ = false;
};

} // namespace engine
