/*
 * Connects one step id to a marker, a button and a toggle through the shared message signal. A
 * press does not touch the marker directly: RaiseDone sends the done message, and this object's
 * own OnStepDone hears it like any other listener and puts the marker out. Start remembers the
 * signal and the controls it subscribed to, and OnDestroy unsubscribes from those.
 */
#include "core/SignalStepTrigger.h"

#include "core/GameSignals.h"
#include "lessons/PopupPanel.h"

namespace lh {

void SignalStepTrigger::Start() {
    // The signal is held so that OnDestroy unsubscribes from this same object, even if
    // GameSignals::Message points to another by then.
    signal_ = GameSignals::Message;
    // The step messages only drive the marker, so without one they are not listened to; the
    // release message is needed either way.
    if (Marker) {
        signal_->AddListener(engine::Action<std::string>(this, &SignalStepTrigger::OnStepStarted));
        signal_->AddListener(engine::Action<std::string>(this, &SignalStepTrigger::OnStepDone));
    }
    signal_->AddListener(engine::Action<std::string>(this, &SignalStepTrigger::OnReleaseHold));

    if (engine::Button* button = Button.get()) {
        button->onClick.AddListener(engine::Action<>(this, &SignalStepTrigger::RaiseDone));
        // Button is a public field that may be changed later; this keeps the one that really
        // carries the listener.
        wiredButton_ = button;
    }
    if (engine::Toggle* toggle = Toggle.get()) {
        toggle->onValueChanged.AddListener(engine::Action<bool>(this, &SignalStepTrigger::OnToggleChanged));
        wiredToggle_ = toggle;
    }
}

void SignalStepTrigger::OnDestroy() {
    if (signal_) {
        // Actions are built anew for removal, so object and method must match those given in
        // Start.
        signal_->RemoveListener(engine::Action<std::string>(this, &SignalStepTrigger::OnStepStarted));
        signal_->RemoveListener(engine::Action<std::string>(this, &SignalStepTrigger::OnStepDone));
        signal_->RemoveListener(engine::Action<std::string>(this, &SignalStepTrigger::OnReleaseHold));
        signal_.reset();
    }
    if (engine::Button* button = wiredButton_.get())
        button->onClick.RemoveListener(engine::Action<>(this, &SignalStepTrigger::RaiseDone));
    if (engine::Toggle* toggle = wiredToggle_.get())
        toggle->onValueChanged.RemoveListener(engine::Action<bool>(this, &SignalStepTrigger::OnToggleChanged));
}

void SignalStepTrigger::OnStepStarted(std::string message) {
    // The whole text must match: with StepId "7" the prefix followed by "7" is accepted, the
    // prefix followed by "71" is not.
    if (message != std::string(StepStartPrefix) + StepId) return;
    if (ChainStepMarker* marker = Marker.get()) marker->SetEnabled(true);
}

void SignalStepTrigger::OnStepDone(std::string message) {
    if (message != std::string(StepDonePrefix) + StepId) return;
    if (ChainStepMarker* marker = Marker.get()) marker->SetEnabled(false);
}

void SignalStepTrigger::OnReleaseHold(std::string message) {
    if (message != ReleaseHoldMessage) return;
    if (PopupPanel* popup = PopupPanel::Current.get()) popup->ClearHold();
}

void SignalStepTrigger::RaiseDone() { GameSignals::Message->Raise(std::string(StepDonePrefix) + StepId); }

// The new value is ignored: switching on and switching off both report the step as done.
void SignalStepTrigger::OnToggleChanged(bool /*value*/) { RaiseDone(); }

} // namespace lh
