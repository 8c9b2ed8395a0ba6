// The hub menu's popup queue as the lessons use it: popups shown one at a time in request order,
// each closed callback run when its popup closes. (The menu bar and panels come with the menu.)
#pragma once

#include "core/PopupKind.h"
#include "core/SectionedInfoPanel.h"
#include "lessons/PopupSpec.h"
#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Sprite.h"

#include <deque>
#include <memory>
#include <string>

namespace lh {

class HubMenuController : public engine::MonoBehaviour {
public:
    struct QueuedPopup {
        PopupSpec Popup;
        engine::Action<> OnClosed;
    };

    engine::Ref<SectionedInfoPanel> InfoPanel;
    // The front entry is the popup showing now.
    std::deque<QueuedPopup> Queue;

    void EnqueuePopup(std::string title, std::string body, PopupKind kind, std::shared_ptr<engine::Sprite> payload,
                      engine::Action<> onClosed) {
        Queue.push_back({{std::move(title), std::move(body), kind, std::move(payload)}, std::move(onClosed)});
        if (Queue.size() == 1) RunQueueSteps();
    }
    void EnqueuePopupRequest(const PopupSpec& request, engine::Action<> onClosed) {
        EnqueuePopup(request.Title, request.Body, request.Kind, request.Payload, std::move(onClosed));
    }
    void EnqueuePopupOfKind(std::string title, std::string body, PopupKind kind, engine::Action<> onClosed) {
        EnqueuePopup(std::move(title), std::move(body), kind, nullptr, std::move(onClosed));
    }
    // Closes the popup showing now: its callback runs, then the next one shows.
    void CloseCurrentPopup() {
        if (Queue.empty()) return;
        engine::Action<> onClosed = Queue.front().OnClosed;
        Queue.pop_front();
        if (onClosed) onClosed();
        RunQueueSteps();
    }
    void HideAllPanels() {}

private:
    void RunQueueSteps() {
        while (!Queue.empty() && Queue.front().Popup.Kind == PopupKind::QueueStep) CloseCurrentPopup();
    }
};

} // namespace lh
