// Ties a hub UI element to a lesson signal step: the step's start message lights its marker, and the
// learner's press on the element answers with the step's done message, which puts the marker out.
#pragma once

#include "core/ChainStepMarker.h"
#include "core/GameSignal.h"
#include "lessons/LessonRun.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class SignalStepTrigger : public engine::MonoBehaviour {
public:
    static constexpr std::string_view StepStartPrefix = LessonRun::StepStartPrefix;
    static constexpr std::string_view StepDonePrefix = "step-done:";
    static constexpr std::string_view ReleaseHoldMessage = "release-hold";

    std::string StepId;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<ChainStepMarker> Marker;

    void Start() override;
    // What Start subscribed goes with the trigger.
    void OnDestroy() override;

    void OnStepStarted(std::string message);
    void OnStepDone(std::string message);
    void OnReleaseHold(std::string message);
    void RaiseDone();
    void OnToggleChanged(bool value);

private:
    std::shared_ptr<GameSignal<std::string>> signal_;
    engine::Ref<engine::Button> wiredButton_;
    engine::Ref<engine::Toggle> wiredToggle_;
};

} // namespace lh
