// Render, read back, encode, write; and read, decode, wrap as a sprite.
#include "core/CameraSnapshot.h"

#include "platform/log/Debug.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace lh {

bool CameraSnapshot::CaptureToFile(engine::Camera* camera, const std::string& path) {
    if (!camera) {
        engine::Debug::LogWarning("CameraSnapshot: no camera to take the picture; " + path + " is kept");
        return false;
    }
    auto target = std::make_shared<engine::RenderTexture>(Size, Size, DepthBits);
    engine::GameObject* cameraObject = camera->gameObject();
    cameraObject->SetActive(true);
    camera->setTargetTexture(target);
    engine::Texture2D picture(Size, Size, engine::TextureFormat::RGB24);
    camera->Render();
    // ReadPixels copies from the active render texture, so the target has to be made active after
    // the render and before the read.
    engine::RenderTexture::setActive(target.get());
    picture.ReadPixels(engine::Rect(0.f, 0.f, static_cast<float>(Size), static_cast<float>(Size)), 0, 0);
    // The camera and the active slot both let go of the target before it is released, so neither
    // is left pointing at a freed texture.
    camera->setTargetTexture(nullptr);
    engine::RenderTexture::setActive(nullptr);
    target->Release();
    target.reset();

    const std::vector<uint8_t> png = picture.EncodeToPNG();
    // An empty encoding counts as a failure and skips the write, which leaves the earlier file
    // untouched.
    const bool written = !png.empty() && engine::File::WriteAllBytes(path, png);
    if (!written)
        engine::Debug::LogError("CameraSnapshot: the picture could not be written to " + path +
                                "; the earlier one is kept");
    // Reached after a failed write as well, so the camera's object does not stay active.
    cameraObject->SetActive(false);
    return written;
}

std::shared_ptr<engine::Sprite> CameraSnapshot::LoadSprite(const std::string& path) {
    if (!engine::File::Exists(path)) return nullptr;
    const auto bytes = engine::File::ReadAllBytes(path);
    if (!bytes || bytes->empty()) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(Size, Size);
    if (!texture->LoadImage(*bytes)) {
        engine::Debug::LogWarning("CameraSnapshot: " + path + " is not a picture; the one shown is kept");
        return nullptr;
    }
    // LoadImage resizes the texture to the picture, so the size is read only now: a 512 x 256 file
    // gives a 512 x 256 rectangle, or 5.12 x 2.56 units at 100 pixels per unit.
    const engine::Rect whole(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return engine::Sprite::Create(texture, whole, engine::Vector2(0.5f, 0.5f), PixelsPerUnit);
}

} // namespace lh
