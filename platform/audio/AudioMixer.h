// An audio mixer with exposed float parameters and named groups that sources route to.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer* mixer);
    AudioMixer* audioMixer() const { return mixer_.get(); }

private:
    Ref<AudioMixer> mixer_;
};

class AudioMixer : public Object {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    explicit AudioMixer(std::string name) : Object(std::move(name)) {}

    // Authoring: a parameter scripts may set, with the value it has when not overridden.
    // Exposing a name again resets its value to the new default.
    void ExposeParameter(std::string name, float defaultValue);
    // A name already added gives that group back.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // False (value untouched) for a parameter that is not exposed; SetFloat also logs a warning.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the default value.
    bool ClearFloat(std::string_view name);

private:
    struct Parameter {
        float defaultValue = 0.f;
        float value = 0.f;
    };
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> groups_;
};

} // namespace engine
