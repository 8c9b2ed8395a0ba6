/*
 * Awake registers Refresh under the name that Start then schedules, first after 0.1 s and then
 * every 0.5 s; each run rewrites the text from the spawner's current aliveCount.
 */
#include "creature_ai/demo/ValueLabel.h"

#include <string>

#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/KeySpawnCreature.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

void ValueLabel::Awake() {
    RegisterMessage(std::string(RefreshCall), [this] { Refresh(); });
}

void ValueLabel::Start() { InvokeRepeating(RefreshCall, 0.1f, 0.5f); }

void ValueLabel::Refresh() {
    if (!valueText || !valueSource) return;
    valueText->setText(std::string(DemoTexts::ValueLabelText) + std::to_string(valueSource->aliveCount));
}

} // namespace lh::creatures
