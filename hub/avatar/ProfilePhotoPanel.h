// The avatar and profile photo panel, as the hub menu opens and closes it, as it frames the avatar
// with the hub camera while open and as it ends the profile step when it closes; the option lists
// and the photo come with the rest of it.
#pragma once

#include "core/IPanel.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class ProfilePhotoPanel : public engine::MonoBehaviour, public IPanel {
public:
    static constexpr float FramingNearClip = 1.f;

    // The hub avatar; the framing follows it.
    engine::Ref<engine::Transform> Avatar;
    engine::Ref<engine::GameObject> Root;
    float FramingDistance = 3.f;
    // In the avatar's own frame.
    engine::Vector3 FramingOffset{-0.9f, 0.65f, -1.1f};
    // Raised at the end of every close: the learner has finished with the avatar and its photo.
    engine::Event<> Done;

    static inline engine::Ref<ProfilePhotoPanel> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    // The player stands still while the panel is open.
    void Open() override;
    void Close() override;
    // Puts the orbit camera in front of the avatar, looking back at it; the rig calls it every
    // frame while the panel is open.
    void FrameAvatar();
};

} // namespace lh
