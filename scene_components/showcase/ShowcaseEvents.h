// The showcase's static events: the only way its host, controllers and listeners talk. Listeners
// subscribe while enabled; raising an event without listeners does nothing.
#pragma once

#include <cstdint>

#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

using ShowcaseSignal = engine::Action<>;
using ShowcaseIntSignal = engine::Action<int32_t>;
using ShowcaseFloatSignal = engine::Action<float>;
using ShowcaseBoolSignal = engine::Action<bool>;
using ShowcaseObjectSignal = engine::Action<engine::Object*>;

// The events are static and outlive any one listener, so a listener that goes away without
// unsubscribing would stay registered until eventsReset_ clears the lists.
class ShowcaseEvents : public engine::MonoBehaviour {
public:
    static inline engine::Event<> ShowcaseReset; // a showcase scene has started
    static inline engine::Event<> AuxSignal;
    // Raised before the host creates the menu or sets menuOpen, so a listener still reads the old
    // flag.
    static inline engine::Event<> MenuOpened;
    // Raised at the start of closing, before the menu object is destroyed and menuOpen is cleared.
    static inline engine::Event<> MenuClosed;
    // A request, not a report: the host answers by closing the menu, which raises MenuClosed.
    static inline engine::Event<> CloseMenuRequested;
    static inline engine::Event<int32_t> SceneSelected; // the showcase scene number
    static inline engine::Event<float> FloatSignal;
    static inline engine::Event<bool> BoolSignal;
    static inline engine::Event<engine::Object*> ObjectSignal;
    // Drops the listeners of all nine events, so none from one run is called in the next. A new
    // event must be added to this list as well.
    static inline engine::ResetWithRuntime eventsReset_{[] {
        ShowcaseReset.Clear();
        AuxSignal.Clear();
        MenuOpened.Clear();
        MenuClosed.Clear();
        CloseMenuRequested.Clear();
        SceneSelected.Clear();
        FloatSignal.Clear();
        BoolSignal.Clear();
        ObjectSignal.Clear();
    }};

    static void RaiseShowcaseReset() { ShowcaseReset.Raise(); }
    static void RaiseAuxSignal() { AuxSignal.Raise(); }
    static void RaiseMenuOpened() { MenuOpened.Raise(); }
    static void RaiseMenuClosed() { MenuClosed.Raise(); }
    static void RaiseCloseMenuRequested() { CloseMenuRequested.Raise(); }
    static void RaiseSceneSelected(int32_t scene) { SceneSelected.Raise(scene); }
    static void RaiseFloatSignal(float value) { FloatSignal.Raise(value); }
    static void RaiseBoolSignal(bool value) { BoolSignal.Raise(value); }
    static void RaiseObjectSignal(engine::Object* value) { ObjectSignal.Raise(value); }

    // The same calls under the names scene buttons use.
    static void InvokeAuxSignal() { RaiseAuxSignal(); }
    static void InvokeCloseMenuRequested() { RaiseCloseMenuRequested(); }
    // Takes the same path as the host's number keys, ending in its scene loading.
    static void SelectSceneOne() { RaiseSceneSelected(1); }
    static void SelectSceneTwo() { RaiseSceneSelected(2); }
};

} // namespace lh
