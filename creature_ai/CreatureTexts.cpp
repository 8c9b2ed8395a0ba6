// The creature tags entered in the tag table.
#include "creature_ai/CreatureTexts.h"

#include <string>

#include "platform/object/Tags.h"

namespace lh::creatures {

void CreatureTexts::DefineTags() {
    for (std::string_view tag : {CreatureTag, PlayerTag, OtherTargetTag, SurfaceTagA, SurfaceTagB, CameraTag})
        engine::Tags::Define(std::string(tag));
}

} // namespace lh::creatures
