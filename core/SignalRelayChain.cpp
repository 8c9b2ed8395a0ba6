/*
 * Runs a one-way relay over GameSignals::Message in which each answered message moves the
 * subscription on to the next step. Install subscribes only the start handler; a matching message
 * then removes its own handler, raises the reply and adds the handler of the following step. The
 * cancel handler joins once the start is answered and stays until a cancel or the object's end.
 * The four actions are made once and kept, so those that were added are the ones later removed.
 */
#include "core/SignalRelayChain.h"

#include "core/ChainStepMarker.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "platform/object/GameObject.h"

namespace lh {

void SignalRelayChain::MakeHandlers() {
    // The handlers are made as a set, so testing one is enough; a second call keeps the existing
    // actions.
    if (start_) return;
    start_ = engine::Action<std::string>(this, &SignalRelayChain::OnStart);
    step2_ = engine::Action<std::string>(this, &SignalRelayChain::OnStep2);
    step3_ = engine::Action<std::string>(this, &SignalRelayChain::OnStep3);
    cancel_ = engine::Action<std::string>(this, &SignalRelayChain::OnCancel);
}

void SignalRelayChain::Install() {
    MakeHandlers();
    GameSignals::Message->AddListener(start_);
}

// Each handler leaves before it raises, so its own message never re-enters the same step.
void SignalRelayChain::OnStart(std::string text) {
    if (text != ChainStartMessage) return;
    GameSignals::Message->RemoveListener(start_);
    GameSignals::Message->Raise(std::string(ChainStep1Raised));
    // Step 2 is heard only from here on: a step 2 message sent before the raise above has returned
    // finds no handler of this chain.
    GameSignals::Message->AddListener(step2_);
    GameSignals::Message->AddListener(cancel_);
}

void SignalRelayChain::OnStep2(std::string text) {
    if (text != ChainStep2Message) return;
    GameSignals::Message->RemoveListener(step2_);
    GameSignals::Message->Raise(std::string(ChainStep2Raised));
    GameSignals::Message->AddListener(step3_);
}

void SignalRelayChain::OnStep3(std::string text) {
    if (text != ChainStep3Message) return;
    // No further step is added, but the cancel handler stays, so a cancel after step 3 still
    // switches the markers off.
    GameSignals::Message->RemoveListener(step3_);
    GameSignals::Message->Raise(std::string(ChainStep3Raised));
}

void SignalRelayChain::OnCancel(std::string text) {
    if (text != ChainCancelMessage) return;
    GameSignals::Message->RemoveListener(cancel_);
    // Which step handler is listening depends on how far the relay got, so all of them are taken
    // out.
    GameSignals::Message->RemoveListener(start_);
    GameSignals::Message->RemoveListener(step2_);
    GameSignals::Message->RemoveListener(step3_);
    // A scene started alone has no hub root, and so no markers to switch off.
    GameManager* root = GameManager::Instance.get();
    if (!root) return;
    for (ChainStepMarker* marker : root->gameObject()->GetComponentsInChildren<ChainStepMarker>(true))
        marker->SetEnabled(false);
}

void SignalRelayChain::OnDestroy() {
    // Without handlers Install never ran, and there is nothing to take out.
    if (!start_) return;
    GameSignals::Message->RemoveListener(start_);
    GameSignals::Message->RemoveListener(step2_);
    GameSignals::Message->RemoveListener(step3_);
    GameSignals::Message->RemoveListener(cancel_);
}

} // namespace lh
