/*
 * Chooses the weapon's clip each frame from the mouse and the movement keys. Start takes the clip
 * names and the Animation; Update lets a playing attack finish before it sets the speed of the
 * walk or idle clip and fades to it.
 */
#include "creature_ai/demo/WeaponAnimation.h"

#include "creature_ai/demo/DemoTexts.h"
#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"

namespace lh::creatures {

void WeaponAnimation::Start() {
    attackClipName = DemoTexts::WeaponAttackClip;
    walkClipName = DemoTexts::WeaponWalkClip;
    idleClipName = DemoTexts::WeaponIdleClip;
    legacyAnimation = GetComponent<engine::Animation>();
}

void WeaponAnimation::Update() {
    engine::Animation* animation = legacyAnimation.get();
    if (!animation) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetMouseButton(0)) animation->CrossFade(attackClipName);

    const bool moving = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::S) ||
                        Input::GetKey(KeyCode::D);
    // The attack keeps priority: without this return the walk or idle fade below would replace it,
    // even in the frame of the click.
    if (animation->IsPlaying(attackClipName)) return;
    const std::string& clip = moving ? walkClipName : idleClipName;
    if (engine::AnimationState* state = (*animation)[clip])
        state->speed = moving ? (Input::GetKey(KeyCode::LeftShift) ? RunSpeed : WalkSpeed) : IdleSpeed;
    animation->CrossFade(clip);
}

} // namespace lh::creatures
