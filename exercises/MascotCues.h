// Small scene components that hand a line to the mascot: jump to the cue, speak a prompt, play
// one of two states, or walk to the cue. Each acts on the scene's mascot when played.
#pragma once

#include "exercises/HintCue.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class MascotCue : public engine::MonoBehaviour {
public:
    engine::Ref<HintCue> Line;
    float Delay = 0.f;
    float Hold = 0.f;

    void Play();
};

class MascotPrompt : public engine::MonoBehaviour {
public:
    engine::Ref<HintCue> Line;
    float Delay = 0.f;
    float Hold = 0.f;

    void Play();
};

class MascotToggleCue : public engine::MonoBehaviour {
public:
    engine::Ref<HintCue> Line;
    float First = 0.3f;
    float Second = 0.5f;
    bool UseSecondKind = false;

    void Play();
};

class MascotPointCue : public engine::MonoBehaviour {
public:
    engine::Ref<HintCue> Line;
    float Speed = 1.f;
    float Hold = 0.f;

    void Play();
};

} // namespace lh
