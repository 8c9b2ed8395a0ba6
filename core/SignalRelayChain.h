// A fixed three-step relay of signal messages: the start raises step 1, then step 2's and step 3's
// messages are answered in turn; a cancel after the start ends it and switches off every step
// marker's highlight of the hub. Never re-armed.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"

#include <string>
#include <string_view>

namespace lh {

class SignalRelayChain : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ChainStartMessage = "RelayChainStart";
    static constexpr std::string_view ChainStep1Raised = "RelayChainStep1Done";
    static constexpr std::string_view ChainStep2Message = "RelayChainStep2";
    static constexpr std::string_view ChainStep2Raised = "RelayChainStep2Done";
    static constexpr std::string_view ChainStep3Message = "RelayChainStep3";
    static constexpr std::string_view ChainStep3Raised = "RelayChainStep3Done";
    static constexpr std::string_view ChainCancelMessage = "RelayChainCancel";

    void Start() override { Install(); }
    void OnDestroy() override;

    // Listens for the start message.
    void Install();

private:
    void OnStart(std::string text);
    void OnStep2(std::string text);
    void OnStep3(std::string text);
    void OnCancel(std::string text);
    void MakeHandlers();

    engine::Action<std::string> start_, step2_, step3_, cancel_;
};

} // namespace lh
