/*
 * Carries one lesson step from start to completion. Process looks at the node's kind, publishes a
 * target in LessonController::Pending and registers the handler that kind waits for, or completes
 * at once when there is nothing to wait for. When the condition is met, the handler calls
 * Complete, which raises the controller's NodeCompleted with the section, graph and node. The
 * handler members double as the record of what is still awaited: they are cleared when a wait
 * ends, and UpdateFinished derives the finished flag from them. The pending pair is shared by all
 * runs, so one run can displace another's callback.
 */
#include "lessons/LessonRun.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/SceneIndexTarget.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

#include <stdexcept>

namespace lh {

namespace {

// The hub root's menu holds the panel; a scene without a hub root may still have one.
SectionedInfoPanel* FindInfoPanel() {
    if (GameManager* root = GameManager::Instance.get()) {
        if (HubMenuController* menu = root->Menu.get()) {
            if (SectionedInfoPanel* panel = menu->InfoPanel.get()) return panel;
        }
    }
    return engine::GameObject::FindObjectOfType<SectionedInfoPanel>(true);
}

// Pairs compare by tab first and unit second, so (1, 4) is behind (2, 0). The item level is left
// out on purpose: it counts progress inside a unit.
std::pair<int32_t, int32_t> TabAndUnit(const CurriculumLevels& levels) { return {levels.Level2, levels.Level3}; }

} // namespace

LessonRun::LessonRun(LessonController* controller, LessonSection* section, LessonGraph* graph, LessonNode* node)
    : Controller(controller), Section(section), Graph(graph), Node(node) {}

template <class... Args, class M> engine::Action<Args...> LessonRun::Handler(M method) {
    // Needs the run to be owned by a shared_ptr already; otherwise weak stays empty and the
    // handler does nothing. Holding only a weak pointer means a registered handler does not keep
    // the run alive.
    std::weak_ptr<LessonRun> weak = weak_from_this();
    return engine::Action<Args...>::Bound(Controller.get(), [weak, method](Args... args) {
        if (auto run = weak.lock()) ((*run).*method)(std::move(args)...);
    });
}

void LessonRun::Process() {
    LessonNode* node = Node.get();
    if (!node) return;
    if (auto* info = node->As<InfoPanelNode>()) {
        waitingOnTarget_ = true;
        // The callback is kept as well as published, so that Finished can later tell whether the
        // pending pair still holds this run's own.
        pendingCallback_ = Handler<>(&LessonRun::ShowInfoPanel);
        LessonController::Pending = {info->Target, pendingCallback_};
    } else if (auto* target = node->As<TargetNode>()) {
        waitingOnTarget_ = true;
        pendingCallback_ = Handler<>(&LessonRun::OnTargetDone);
        LessonController::Pending = {target->Target, pendingCallback_};
    } else if (auto* signal = node->As<SignalNode>()) {
        // Listening starts before the announcement below, so an answer raised while that
        // announcement is being handled is not missed.
        ListenToMessages(&LessonRun::OnMessageSignal);
        // Published before the announcement, so a step completing inside it keeps the next step's pair.
        LessonController::Pending = {signal->Target, nullptr};
        GameSignals::Message->Raise(std::string(StepStartPrefix) + LastIdSegment());
    } else if (auto* scene = node->As<SceneNode>()) {
        sceneHandler_ = Handler<>(&LessonRun::OnSceneEntered);
        SceneTransitionHub::SceneArrived.Add(sceneHandler_);
        // A scene step has no authored target, so one is made from its scene number.
        LessonController::Pending = {std::make_shared<SceneIndexTarget>(scene->Scene, 0), nullptr};
    } else if (auto* unit = node->As<UnitNode>()) {
        LessonController::Pending = {unit->Target, nullptr};
        CurriculumIndex* index = CurriculumIndex::Instance.get();
        std::optional<CurriculumLevels> element = index ? index->FindIndex(unit->Element.get()) : std::nullopt;
        // Without an index entry there is no place to count from: the run ends without Complete,
        // and NodeCompleted is not raised.
        if (!element) {
            engine::Debug::LogError(std::string(UnitNotIndexedLog) +
                                    (unit->Element ? unit->Element->name() : node->name()));
            UpdateFinished();
            return;
        }
        CurriculumLevels learner = CurriculumIndex::GetPosition();
        // Behind means behind in (tab, unit) together: a learner in a later tab stays there.
        if (TabAndUnit(learner) < TabAndUnit(*element)) {
            CurriculumIndex::SetPosition(*element);
            learner = CurriculumIndex::GetPosition();
        }
        const auto count = static_cast<int32_t>(unit->Element->Items.size());
        // An empty unit has no item whose message could end the wait, so it completes here. The
        // finished flag is set first, so subscribers to NodeCompleted already see this run as
        // done.
        if (count == 0) {
            UpdateFinished();
            Complete();
            return;
        }
        // A learner past the unit, or through it, keeps the record: the run counts the items itself.
        const bool recordCounts =
            TabAndUnit(learner) == TabAndUnit(*element) && learner.Level4 >= 0 && learner.Level4 < count;
        // With 3 items, a learner in this unit at Level4 1 has the record count on from the second
        // item. At Level4 3, or in a later unit, the run counts from 0 and leaves the record
        // alone.
        ownCount_ = recordCounts ? std::nullopt : std::optional<int32_t>(0);
        ListenToMessages(&LessonRun::OnUnitItemSignal);
    } else if (node->As<PassNode>()) {
        UpdateFinished();
        Complete();
    } else {
        // Updated before the throw, so a run that never registered anything still reports itself
        // finished.
        UpdateFinished();
        throw std::logic_error(std::string(LessonNodeNotRecognisedMessage));
    }
    UpdateFinished();
}

// Does nothing once the controller is gone or when nobody subscribes. It leaves the handlers
// registered; the callers remove them.
void LessonRun::Complete() {
    LessonController* controller = Controller.get();
    if (!controller || !controller->NodeCompleted.HasSubscribers()) return;
    controller->NodeCompleted.Raise(Section.get(), Graph.get(), Node.get());
}

void LessonRun::OnTargetDone() {
    waitingOnTarget_ = false;
    // Cleared before Complete, because a subscriber may start the next step inside it and publish
    // a new pair, which a later reset would wipe out.
    LessonController::Pending = {};
    UpdateFinished();
    Complete();
}

void LessonRun::ShowInfoPanel() {
    waitingOnTarget_ = false;
    LessonController::Pending = {};
    SectionedInfoPanel* panel = FindInfoPanel();
    auto* node = Node.get() ? Node->As<InfoPanelNode>() : nullptr;
    if (!panel || !node) {
        engine::Debug::LogError(NoInfoPanelLog);
        UpdateFinished();
        return;
    }
    panel_ = panel;
    panelHandler_ = Handler<>(&LessonRun::OnInfoPanelClosed);
    // Registered before Open, so a close that follows straight from opening is still heard.
    panel->Closed.Add(panelHandler_);
    UpdateFinished();
    panel->Open(node);
}

void LessonRun::OnInfoPanelClosed() {
    Complete();
    StopListeningToPanel();
}

void LessonRun::OnMessageSignal(std::string message) {
    auto* node = Node.get() ? Node->As<SignalNode>() : nullptr;
    if (!node || message != node->Id) return;
    Complete();
    StopListeningToMessages();
}

void LessonRun::OnSceneEntered() {
    auto* node = Node.get() ? Node->As<SceneNode>() : nullptr;
    // Arrivals in other scenes are ignored and the handler stays registered for the next one.
    if (!node || SceneTransitionHub::CurrentSceneIndex != node->Scene) return;
    Complete();
    StopListeningToScenes();
}

void LessonRun::OnUnitItemSignal(std::string message) {
    auto* node = Node.get() ? Node->As<UnitNode>() : nullptr;
    CurriculumIndex* index = CurriculumIndex::Instance.get();
    CurriculumPosition* record = CurriculumIndex::PositionRecord();
    // Looked up again for each message, since the index or the record may have gone since the step
    // started. In that case the run stops listening without completing.
    std::optional<CurriculumLevels> element = node && index ? index->FindIndex(node->Element.get()) : std::nullopt;
    if (!element || !record) {
        StopListeningToMessages();
        return;
    }
    const auto& items = node->Element->Items;
    const auto count = static_cast<int32_t>(items.size());
    const std::string left(ContentSceneLeftPrefix);
    if (ownCount_) {
        // The listener is still registered while Complete runs, so a message raised inside it can
        // come back here. A full count must return before it is used as an index.
        if (*ownCount_ >= count) return;
        // Items count in order only: with one of A, B, C played, just the message for B is
        // accepted, and replaying A changes nothing.
        if (message != left + items[static_cast<size_t>(*ownCount_)].Key) return;
        *ownCount_ += 1;
        if (*ownCount_ < count) return;
        Complete();
        StopListeningToMessages();
        return;
    }
    // Moved to another unit (tab and unit together) by other means: this run no longer counts, and
    // never writes into another unit's place.
    if (TabAndUnit(*element) != TabAndUnit(CurriculumIndex::GetPosition()) || record->Level4 < 0) {
        StopListeningToMessages();
        return;
    }
    // Played through meanwhile (another run of the same unit): nothing is left to wait for.
    if (record->Level4 >= count) {
        Complete();
        StopListeningToMessages();
        return;
    }
    if (message != left + items[static_cast<size_t>(record->Level4)].Key) return;
    // Written straight into the learner's record. Leaving the last of 3 items moves it from 2 to
    // 3, and a value equal to count means the unit is played through.
    record->Level4 += 1;
    if (record->Level4 < count) return;
    Complete();
    StopListeningToMessages();
}

std::string LessonRun::LastIdSegment() const {
    auto* node = Node.get() ? Node->As<SignalNode>() : nullptr;
    if (!node) return {};
    // "a:b:c" gives "c", an id without a colon is used whole, and one ending in a colon gives an
    // empty segment.
    const auto colon = node->Id.rfind(':');
    return colon == std::string::npos ? node->Id : node->Id.substr(colon + 1);
}

void LessonRun::ListenToMessages(void (LessonRun::*method)(std::string)) {
    // The signal is held along with the handler, so removal goes to the same object the listener
    // was added to, even if GameSignals::Message has been replaced since.
    messageSignal_ = GameSignals::Message;
    messageHandler_ = Handler<std::string>(method);
    messageSignal_->AddListener(messageHandler_);
}

void LessonRun::StopListeningToMessages() {
    // May be called when nothing is registered, as Detach does for each kind of wait.
    if (messageSignal_) messageSignal_->RemoveListener(messageHandler_);
    messageSignal_.reset();
    messageHandler_ = nullptr;
    UpdateFinished();
}

void LessonRun::StopListeningToScenes() {
    if (sceneHandler_) SceneTransitionHub::SceneArrived.Remove(sceneHandler_);
    sceneHandler_ = nullptr;
    UpdateFinished();
}

void LessonRun::StopListeningToPanel() {
    // The panel may have been destroyed first; the handler is cleared either way, or the run would
    // never count as finished.
    if (SectionedInfoPanel* panel = panel_.get()) panel->Closed.Remove(panelHandler_);
    panel_ = nullptr;
    panelHandler_ = nullptr;
    UpdateFinished();
}

void LessonRun::Detach() {
    StopListeningToMessages();
    StopListeningToScenes();
    StopListeningToPanel();
    waitingOnTarget_ = false;
    UpdateFinished();
}

bool LessonRun::Finished() const {
    // A published callback that the pending pair no longer holds can never be called again.
    if (waitingOnTarget_ && !(LessonController::Pending.Callback == pendingCallback_)) return true;
    return finished_;
}

void LessonRun::UpdateFinished() {
    // Has to be called after each change to one of these four. pendingCallback_ is not among them,
    // since it stays set after use and serves only for comparison.
    finished_ = !waitingOnTarget_ && !messageHandler_ && !sceneHandler_ && !panelHandler_;
}

} // namespace lh
