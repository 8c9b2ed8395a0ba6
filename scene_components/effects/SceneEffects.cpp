// The small scene effects.
#include "scene_components/effects/SceneEffects.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/Files.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace lh {

// A sprite renderer takes precedence over an image. Each dead end logs its own error and returns
// before a seed is drawn.
void RandomShaderSeed::Start() {
    const std::string& name = gameObject()->name();
    std::shared_ptr<engine::Material> material;
    if (GetComponent<engine::SpriteRenderer>()) {
        auto* renderer = GetComponent<engine::Renderer>();
        if (renderer) material = renderer->material();
        if (!material) {
            engine::Debug::LogError("RandomShaderSeed: no sprite material on " + name);
            return;
        }
    } else if (auto* image = GetComponent<engine::Image>()) {
        material = image->material;
        if (!material) {
            engine::Debug::LogError("RandomShaderSeed: no image material on " + name);
            return;
        }
    } else {
        engine::Debug::LogError("RandomShaderSeed: neither a sprite renderer nor an image on " + name);
        return;
    }
    // Drawn as a whole number and then converted, so the seed has no fraction.
    material->SetFloat(randomSeedProperty, static_cast<float>(engine::Random::Range(0, 1000)));
}

void ShadowDistanceSetter::Start() { engine::QualitySettings::setShadowDistance(shadowDistance); }

// The random extra time gives copies different periods: a cycleDuration of 10 with a maxExtraTime
// of 2 yields 10 to 12 seconds.
void CurveScalePulse::Start() {
    ownTransform = transform();
    startPosition = ownTransform->position();
    extraTime = engine::Random::Range(0.f, maxExtraTime);
}

void CurveScalePulse::Update() {
    if (!ownTransform) return;
    elapsed += engine::Time::deltaTime();
    const float period = extraTime + cycleDuration;
    // The curve is read at the elapsed fraction of the period, so 5 of 10 seconds reads it at 0.5.
    // The last frame of a cycle reads slightly past 1, because the restart comes afterwards.
    const float s = scaleCurve.Evaluate(elapsed / period);
    ownTransform->setLocalScale(engine::Vector3(s, s, s));
    // Not scaled by time: at 60 frames per second a step of 0.07 drifts 4.2 units per second.
    ownTransform->Translate(driftDirection * driftStep);
    if (elapsed > period) {
        // Going back to the start keeps the drift from adding up over cycles. The time beyond the
        // period is dropped, not carried over.
        ownTransform->setPosition(startPosition);
        elapsed = 0.f;
    }
}

// The two bodies are tested independently. Each maxForce component is a half-range, so 5 draws
// between -5 and 5, and z matters to the 3D body only.
void RandomForceKick::Start() {
    if (auto* body2d = GetComponent<engine::Rigidbody2D>()) {
        const float x = engine::Random::Range(-maxForce.x, maxForce.x);
        const float y = engine::Random::Range(-maxForce.y, maxForce.y);
        body2d->AddForce(engine::Vector2(x, y), engine::ForceMode2D::Force);
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        const float x = engine::Random::Range(-maxForce.x, maxForce.x);
        const float y = engine::Random::Range(-maxForce.y, maxForce.y);
        const float z = engine::Random::Range(-maxForce.z, maxForce.z);
        body->AddForce(engine::Vector3(x, y, z), engine::ForceMode::Force);
    }
}

// The roll is added to the orientation the object was placed with; it does not replace it.
void RandomRoll::Start() { transform()->Rotate(0.f, 0.f, static_cast<float>(engine::Random::Range(0, 360))); }
void RandomRollOnObject::Start() {
    gameObject()->transform()->Rotate(0.f, 0.f, static_cast<float>(engine::Random::Range(0, 360)));
}

void FrameRotator::Update() { transform()->Rotate(rotationPerFrame); }

void DeltaRotator::Update() { transform()->Rotate(degreesPerSecond * engine::Time::deltaTime()); }

void ShowcaseOrbitRotator::Update() {
    const float dt = engine::Time::deltaTime();
    // A pivot that is missing or destroyed makes the object fall through to the spin, even with
    // orbit on.
    if (orbit && engine::IsAlive(pivot)) {
        // Here spinZ is used without the factor of 50: a value of 2 orbits at 2 degrees per second
        // but spins at 100.
        transform()->RotateAround(pivot->transform()->position(), engine::Vector3(0.f, 0.f, 1.f), spinZ * dt);
        return;
    }
    transform()->Rotate(engine::Vector3(spinX, spinY, spinZ) * 50.f * dt, engine::Space::World);
}

void CooldownSoundPlayer::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    // A missing source is only reported here; PlaySound checks for it again and returns.
    if (!audioSource) engine::Debug::LogError("CooldownSoundPlayer: no audio source on " + gameObject()->name());
    if (!clip) engine::Debug::LogError("CooldownSoundPlayer: no clip set on " + gameObject()->name());
}

void CooldownSoundPlayer::PlaySound() {
    // Any blockTime other than 0 blocks. It is not counted down: Release sets it to 0 at once,
    // ReleaseLater after its delay.
    if (blockTime != 0.f || !engine::IsAlive(audioSource)) return;
    audioSource->PlayOneShot(clip);
}

engine::Coroutine CooldownSoundPlayer::ReleaseLater() {
    co_await engine::WaitForSeconds{releaseDelay};
    blockTime = 0.f;
}

void ScreenshotHotkey::Update() {
    if (!engine::Input::GetKeyDown(screenshotKey)) return;
    std::string name;
    // Counts on until a name is free. With the counter at 0 and Screenshot_1.png and
    // Screenshot_2.png on disk, the next shot is Screenshot_3.png.
    do {
        ++shotCounter;
        name = std::string(screenshotPrefix) + std::to_string(shotCounter) + std::string(screenshotSuffix);
    } while (engine::File::Exists(name));
    engine::ScreenCapture::CaptureScreenshot(name);
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer: lastShotPath = engine::Application::persistentDataPath(); break;
    case RuntimePlatform::WindowsPlayer: lastShotPath = engine::Application::dataPath(); break;
    case RuntimePlatform::WindowsEditor: {
        std::string path = engine::Application::dataPath();
        // Cuts out each occurrence, so "/Work/Game/Assets" becomes "/Work/Game". The search starts
        // over after each cut and ends when none is left.
        for (size_t at; (at = path.find(editorPathFragment)) != std::string::npos;)
            path.erase(at, editorPathFragment.size());
        lastShotPath = path;
        break;
    }
    default: break;
    }
    lastShotPath += name;
}

void WorldUvScroller::Start() {
    // A span of 0 to 1 covers one whole texture, so the pattern can start at any phase.
    const float u = engine::Random::Range(0.f, 1.f);
    const float v = engine::Random::Range(0.f, 1.f);
    uvRandomOffset = engine::Vector2(u, v);
    targetRenderer = GetComponent<engine::Renderer>();
    if (!targetRenderer) engine::Debug::LogError("WorldUvScroller: no renderer on " + gameObject()->name());
}

void WorldUvScroller::Update() {
    if (!engine::IsAlive(target) || !engine::IsAlive(targetRenderer)) return;
    // The offset lands on the shared material, so other renderers using it move too.
    auto material = targetRenderer->sharedMaterial();
    if (!material) return;
    const engine::Vector3 p = target->position();
    const float u = p.x / scale + uvRandomOffset.x;
    const float v = p.y / scale + uvRandomOffset.y;
    // Subtracting the floor leaves a fraction from 0 to 1 for negative positions as well: x = -3
    // with scale 2 and no random offset gives -1.5, floor -2, fraction 0.5 and an offset of -0.5.
    uvOffset.x = -engine::Mathf::Clamp(u - std::floor(u), 0.f, 1.f);
    uvOffset.y = -engine::Mathf::Clamp(v - std::floor(v), 0.f, 1.f);
    material->SetTextureOffset(scrolledTextureProperty, uvOffset);
}

void TextureOffsetScroller::Update() {
    // The offset advances before the checks, so a renderer that was disabled for a while comes
    // back where steady scrolling would have brought it.
    uvOffset += scrollSpeed * engine::Time::deltaTime();
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || !renderer->enabled()) return;
    // The negative test must come first, since the cast would turn -1 into a huge index.
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= renderer->sharedMaterials().size()) return;
    auto materials = renderer->materials();
    if (auto& material = materials[static_cast<size_t>(materialIndex)])
        material->SetTextureOffset(textureProperty, uvOffset);
}

void TimeScalePauseButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener([this] { Toggle(); });
}

// Resuming sets resumeScale, not the scale in force before the pause: a game running at 2 goes on
// at 1 with the default.
void TimeScalePauseButton::Toggle() {
    paused = !paused;
    engine::Time::setTimeScale(paused ? 0.f : resumeScale);
}

void AutoDestroyMover::Start() { StartCoroutine(Rise()); }

// With the defaults, 0.5 seconds give t = 0.25, a rise of 1.25 units and an alpha of 0.75. A
// duration of 0 skips the loop and destroys the object straight away.
engine::Coroutine AutoDestroyMover::Rise() {
    const engine::Vector3 start = transform()->position();
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The clamp makes a last frame that overshoots the duration end exactly at full height and
        // zero alpha.
        const float t = engine::Mathf::Clamp(elapsed / duration, 0.f, 1.f);
        transform()->setPosition(start + engine::Vector3(0.f, 1.f, 0.f) * (riseDistance * t));
        // Without a canvas group the object still rises and is destroyed, only without fading.
        if (auto* group = GetComponentInChildren<engine::CanvasGroup>()) group->setAlpha(1.f - t);
        co_await engine::NextFrame{};
    }
    engine::Object::Destroy(gameObject());
}

// Add and Remove each get a newly built handler, so removal depends on handlers with the same
// object and method comparing equal. Keep both going through PreRenderHandler.
void BillboardToCamera::OnEnable() { engine::Camera::onPreRender().Add(PreRenderHandler()); }
void BillboardToCamera::OnDisable() { engine::Camera::onPreRender().Remove(PreRenderHandler()); }

void BillboardToCamera::OnCameraPreRender(engine::Camera* camera) {
    if (!engine::IsAlive(camera)) return;
    const engine::Vector3 c = camera->transform()->position();
    // The look point takes the camera's x and z but the object's own height, so the line of sight
    // stays level and the object does not tilt.
    transform()->LookAt(engine::Vector3(c.x, transform()->position().y, c.z));
}

void PositionFollower::Update() {
    // Once the target is gone, the object stays at the last position it copied.
    if (engine::IsAlive(target)) transform()->setPosition(target->position());
}

} // namespace lh
