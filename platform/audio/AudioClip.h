// A sound asset: headless, so it is its name and length (nothing is decoded or heard).
#pragma once

#include <memory>
#include <string>

#include "platform/object/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // Length in seconds (negative or not finite reads as 0).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 1,
                                             int frequency = 44100);

    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(length_ * static_cast<float>(frequency_)); }

    AudioClip(std::string name, float lengthSeconds, int channels, int frequency);

private:
    float length_;
    int channels_;
    int frequency_;
};

} // namespace engine
