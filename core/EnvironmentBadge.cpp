#include "core/EnvironmentBadge.h"

#include "core/AppSettings.h"

namespace lh {

void EnvironmentBadge::Apply() {
    if (AppSettings::EnvironmentKey.empty()) return;
    Image = RecordDatabase::GetSprite(AppSettings::EnvironmentKey);
}

} // namespace lh
