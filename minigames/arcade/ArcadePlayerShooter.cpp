/*
 * Runs the ship frame by frame: Update moves it first and then fires, so a shot leaves from the
 * position just reached. Movement, firing and hits do nothing unless ArcadeGameEvents::IsPlaying
 * is set. Firing sets shotInFlight, and the projectile's onDestroyed event clears it through
 * OnShotGone. A hit hides the model and raises PlayerHit; ResetShip shows the model again and puts
 * the ship back where Start found it.
 */
#include "minigames/arcade/ArcadePlayerShooter.h"

#include "core/SfxPlayer.h"
#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadeLayout.h"
#include "minigames/arcade/ArcadeProjectile.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/runtime/Time.h"

namespace lh::arcade {

using namespace engine;

void ArcadePlayerShooter::Start() {
    // Half the ship's height plus a gap of 0.4: a local scale y of 1 puts the muzzle 0.9 above the
    // ship's position.
    muzzleHeight = transform()->localScale().y * 0.5f + 0.4f;
    startPosition = transform()->position();
}

void ArcadePlayerShooter::Update() {
    MoveStep();
    FireStep();
}

void ArcadePlayerShooter::MoveStep() {
    if (!ArcadeGameEvents::IsPlaying) return;
    const float a = Input::GetAxis("Horizontal");
    transform()->Translate(Vector3::right() * speed * a * Time::deltaTime());
    ClampToField();
}

void ArcadePlayerShooter::ClampToField() {
    if (!playingField) {
        Debug::LogError("ArcadePlayerShooter: the playing field is not set on " + gameObject()->name());
        return;
    }
    const float s = transform()->lossyScale().x;
    const float e = ArcadeLayout::HalfWidth(*playingField, s);
    // The half-width already includes half the ship, so taking off a whole ship width leaves its
    // edge one margin inside the field. For a field 16 wide, a ship 1 wide and a margin of 0.5, e
    // is 8.5 and the limits are -7 and 7.
    const float lower = s + margin - e;
    const float upper = e - s - margin;
    Vector3 p = transform()->position();
    if (p.x < lower) p.x = lower;
    else if (p.x > upper) p.x = upper;
    else return;
    transform()->setPosition(p);
}

void ArcadePlayerShooter::FireStep() {
    if (!ArcadeGameEvents::IsPlaying || shotInFlight) return;
    if (!Input::GetKeyDown(KeyCode::Space) && !Input::GetMouseButtonDown(0)) return;
    if (!shotPrefab) {
        Debug::LogError("ArcadePlayerShooter: the shot prefab is not set on " + gameObject()->name());
        return;
    }
    const Vector3 ship = transform()->position();
    GameObject* shot = Instantiate(shotPrefab, Vector3(ship.x, ship.y + muzzleHeight, ship.z), Quaternion::identity());
    auto* projectile = shot ? shot->GetComponent<ArcadeProjectile>() : nullptr;
    if (!projectile) {
        Debug::LogError("ArcadePlayerShooter: the shot prefab has no projectile on " + gameObject()->name());
        // The object already exists at this point, so it is removed again; shotInFlight stays
        // false and the next press can try again.
        if (shot) Object::Destroy(shot);
        return;
    }
    currentShot = Ref<ArcadeProjectile>(projectile);
    projectile->direction = Vector3::up();
    projectile->speed = ShotSpeed;
    projectile->onDestroyed.Add(Action<>(this, &ArcadePlayerShooter::OnShotGone));
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(shootSound);
    shotInFlight = true;
}

void ArcadePlayerShooter::ResetShip() {
    if (model) model->SetActive(true);
    transform()->setPosition(startPosition);
}

void ArcadePlayerShooter::OnTriggerEnter2D(Collider2D*) { HitStep(); }
void ArcadePlayerShooter::OnCollisionEnter2D(const Collision2D&) { HitStep(); }

void ArcadePlayerShooter::HitStep() {
    // Between waves a late shot or invader changes nothing: each wave ends once.
    if (!ArcadeGameEvents::IsPlaying) return;
    if (model) model->SetActive(false);
    else Debug::LogError("ArcadePlayerShooter: the model is not set on " + gameObject()->name());
    // Clip numbers count from 1, so LossClip 4 reads index 3.
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(sfx->Clips[LossClip - 1]);
    ArcadeGameEvents::RaisePlayerHit();
}

} // namespace lh::arcade
