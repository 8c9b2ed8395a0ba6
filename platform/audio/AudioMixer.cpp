/*
 * Keeps a mixer's exposed parameters and its groups in two maps keyed by name. Each parameter
 * stores its default beside its current value, so ClearFloat can undo SetFloat. Parameters come
 * into being only through ExposeParameter; the setters and getters look up and fail on an unknown
 * name.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/log/Debug.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer) : Object(std::move(name)), mixer_(mixer) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

void AudioMixer::ExposeParameter(std::string name, float defaultValue) {
    parameters_[std::move(name)] = Parameter{defaultValue, defaultValue};
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name) {
    // Inserts an empty slot for a new name, which the next line fills. The lookup has to come
    // before `name` is moved into the group.
    auto& slot = groups_[name];
    if (!slot) slot = std::make_shared<AudioMixerGroup>(std::move(name), this);
    return slot;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        // `this->` is needed because the parameter `name` hides the method.
        Debug::LogWarning("Audio mixer " + this->name() + " has no exposed parameter " + std::string(name));
        return false;
    }
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

} // namespace engine
