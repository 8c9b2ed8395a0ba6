// The base of the hub's timed message popups: set up, fade in, an optional hold, a display time,
// fade out, close. The statics are how the popup queue, the restart and the lesson control panel
// talk to the popup on screen.
#pragma once

#include "core/SoundId.h"
#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class PopupPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPartsLog =
        "PopupPanel: the popup has no body text or background; it shows without fading.";

    engine::Ref<engine::TextLabel> TitleText; // optional
    engine::Ref<engine::TextLabel> BodyText;
    engine::Ref<engine::Graphic> Background;
    engine::Ref<engine::Image> Icon; // optional
    float FadeDuration = 0.5f;
    float DisplayDuration = 2.f;
    bool Hold = false;
    SoundId Sound = SoundId::None;
    bool Started = false;
    engine::Event<> Opened;
    engine::Event<> Closed;

    static inline engine::Ref<PopupPanel> Current;
    static inline engine::ResetWithRuntime currentReset_{Current};
    static inline engine::Event<> AdvanceQueue;
    static inline engine::ResetWithRuntime advanceQueueReset_{[] { AdvanceQueue.Clear(); }};
    static inline bool SkipPopups = false;
    static inline engine::ResetWithRuntime skipPopupsReset_{SkipPopups};

    // The one handler that stands for AdvanceQueue on a popup's Closed: adding it and removing it
    // again (the queue clear, the restart) must name the same entry.
    static const engine::Action<>& AdvanceQueueHandler();
    static void RaiseAdvanceQueue() { AdvanceQueue.Raise(); }

    virtual void Setup(const std::string& title, const std::string& body, std::shared_ptr<engine::Sprite> icon);
    void OnEnable() override;
    void Start() override;
    void ClearHold() { Hold = false; }
    void Close();
    bool IsClosed() const { return closed_; }

protected:
    engine::Coroutine FadeRoutine();
    void SetAlpha(float alpha);

private:
    // The fade routine from its start, with the popup's sound.
    void Begin();
    void PlayOwnSound();

    bool setUp_ = false;
    bool held_ = false; // set up under a hidden hub, not opened yet
    bool closed_ = false;
};

} // namespace lh
