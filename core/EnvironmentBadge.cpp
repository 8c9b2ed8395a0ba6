/*
 * Looks up the sprite asset stored under the environment key and puts it on the image. With no key
 * or no image nothing changes; a key without an asset clears the image, while an asset of another
 * type leaves it alone.
 */
#include "core/EnvironmentBadge.h"

#include "core/AppSettings.h"
#include "core/RecordDatabase.h"
#include "platform/log/Debug.h"
#include "platform/ui/Sprite.h"

namespace lh {

void EnvironmentBadge::Apply() {
    if (AppSettings::EnvironmentKey.empty() || !Image) return;
    std::shared_ptr<SpriteAsset> asset = RecordDatabase::GetSprite(AppSettings::EnvironmentKey);
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset);
    if (asset && !sprite) {
        // The image keeps what it shows rather than going blank.
        engine::Debug::LogWarning(std::string(NotASpriteLog) + asset->name());
        return;
    }
    Image->sprite = std::move(sprite);
}

} // namespace lh
