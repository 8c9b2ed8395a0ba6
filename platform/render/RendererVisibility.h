// Which renderers the cameras see: after each Render phase every watched renderer is tested against
// the enabled cameras whose culling mask holds its layer, and the behaviours on its object that
// take visibility notifications hear of changes (OnBecameVisible, OnBecameInvisible) and of every
// seen frame (OnWillRenderObject). A renderer is watched from its first isVisible query or Watch
// call on, so the pass costs nothing for renderers nobody asks about.
#pragma once

namespace engine {

class Renderer;

// Mixed into a behaviour that wants its renderer's visibility notifications.
class VisibilityReceiver {
public:
    virtual ~VisibilityReceiver() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnWillRenderObject() {}
};

class RendererVisibility {
public:
    // The pass joins the Render phase with the first enabled camera (once per runtime).
    static void EnsureHook();
    // Tests the renderer from every pass on (the first pass reports it visible if it is seen); a
    // behaviour that wants its notifications calls it once.
    static void Watch(Renderer& renderer);
    // One pass now; the frame hook calls it.
    static void Update();
    // Whether any enabled camera that draws the renderer's layer has its bounds in view.
    static bool SeenByAnyCamera(const Renderer& renderer);
};

} // namespace engine
