// Small stand-alone effects that scenes and prefabs place: random start poses and pushes, rotators,
// texture scrollers, a scale pulse, a rising label, a billboard, a follower, a pause button, a
// shadow-distance setting and a gated one-shot sound.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/events/Action.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace lh {

// Gives the material a random seed at start, so copies of one effect do not move in step.
class RandomShaderSeed : public engine::MonoBehaviour {
public:
    static constexpr std::string_view randomSeedProperty = "_RandomSeed";
    void Start() override;
};

class ShadowDistanceSetter : public engine::MonoBehaviour {
public:
    float shadowDistance = 2000.f;
    void Start() override;
};

// Scales along a curve over one period and drifts a fixed step per frame, then starts over.
class CurveScalePulse : public engine::MonoBehaviour {
public:
    engine::Vector3 driftDirection{0.f, 0.f, 1.f};
    engine::AnimationCurve scaleCurve;
    float cycleDuration = 10.f;
    float driftStep = 0.07f;
    float maxExtraTime = 0.f;
    float extraTime = 0.f;
    engine::Transform* ownTransform = nullptr;
    engine::Vector3 startPosition;
    float elapsed = 0.f;

    void Start() override;
    void Update() override;
};

// One random push at start: the 2D body first, then the 3D one, each component its own draw.
class RandomForceKick : public engine::MonoBehaviour {
public:
    engine::Vector3 maxForce;
    void Start() override;
};

// A random whole-degree roll about the own Z axis at start.
class RandomRoll : public engine::MonoBehaviour {
public:
    void Start() override;
};
class RandomRollOnObject : public engine::MonoBehaviour {
public:
    void Start() override;
};

// A fixed turn per frame, whatever the frame's length.
class FrameRotator : public engine::MonoBehaviour {
public:
    engine::Vector3 rotationPerFrame{0.f, 0.f, 0.02f};
    void Update() override;
};

class DeltaRotator : public engine::MonoBehaviour {
public:
    engine::Vector3 degreesPerSecond;
    void Update() override;
};

// Orbits a pivot about world Z, or spins in world space at 50 times its speeds.
class ShowcaseOrbitRotator : public engine::MonoBehaviour {
public:
    float spinX = 2.f, spinY = 2.f, spinZ = 2.f;
    bool orbit = false;
    engine::GameObject* pivot = nullptr;
    void Update() override;
};

// Plays its clip once per call while not blocked.
class CooldownSoundPlayer : public engine::MonoBehaviour {
public:
    engine::AudioSource* audioSource = nullptr;
    float blockTime = 0.f;
    float releaseDelay = 0.03f;
    std::shared_ptr<engine::AudioClip> clip;

    void Start() override;
    void PlaySound();
    void PlaySoundAlt() { PlaySound(); }
    void Release() { blockTime = 0.f; }
    engine::Coroutine ReleaseLater();
};

// Saves a numbered screenshot in the working folder when its key goes down, never overwriting one.
class ScreenshotHotkey : public engine::MonoBehaviour {
public:
    static constexpr engine::KeyCode screenshotKey = engine::KeyCode::F12;
    static constexpr std::string_view screenshotPrefix = "Screenshot_";
    static constexpr std::string_view screenshotSuffix = ".png";
    static constexpr std::string_view editorPathFragment = "/Assets";

    int32_t shotCounter = 0;
    std::string lastShotPath; // for display only

    void Update() override;
};

// Keeps a texture's offset on the shared material in step with a target's world position.
class WorldUvScroller : public engine::MonoBehaviour {
public:
    static constexpr std::string_view scrolledTextureProperty = "_MainTex";

    engine::Transform* target = nullptr;
    float scale = 2.f;
    engine::Vector2 uvRandomOffset;
    engine::Vector2 uvOffset;
    engine::Renderer* targetRenderer = nullptr;

    void Start() override;
    void Update() override;
};

// Scrolls a texture of one of the renderer's own materials at a steady speed.
class TextureOffsetScroller : public engine::MonoBehaviour {
public:
    int32_t materialIndex = 0;
    engine::Vector2 scrollSpeed{1.f, 0.f};
    std::string textureProperty{WorldUvScroller::scrolledTextureProperty};
    engine::Vector2 uvOffset;

    void Update() override;
};

// Pauses and resumes the game's time from a UI button.
class TimeScalePauseButton : public engine::MonoBehaviour {
public:
    bool paused = false;
    float resumeScale = 1.f;

    void Start() override;
    void Toggle();
};

// Rises and fades out over its duration, then destroys its object.
class AutoDestroyMover : public engine::MonoBehaviour {
public:
    float duration = 2.f;
    float riseDistance = 5.f;
    void Start() override;

private:
    engine::Coroutine Rise();
};

// Faces each camera as it renders, turning about the vertical only.
class BillboardToCamera : public engine::MonoBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCameraPreRender(engine::Camera* camera);
    engine::Action<engine::Camera*> PreRenderHandler() {
        return engine::Action<engine::Camera*>(this, &BillboardToCamera::OnCameraPreRender);
    }
};

class PositionFollower : public engine::MonoBehaviour {
public:
    engine::Transform* target = nullptr;
    void Update() override;
};

} // namespace lh
