// The quality values, back to the project's defaults at every runtime reset.
#include "platform/render/QualitySettings.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

namespace {
float shadowDistanceValue = 150.f;
const ResetWithRuntime shadowDistanceReset{shadowDistanceValue};
int vSyncCountValue = 1;
const ResetWithRuntime vSyncCountReset{vSyncCountValue};
} // namespace

float QualitySettings::shadowDistance() { return shadowDistanceValue; }
void QualitySettings::setShadowDistance(float distance) { shadowDistanceValue = distance; }
int QualitySettings::vSyncCount() { return vSyncCountValue; }
void QualitySettings::setVSyncCount(int count) { vSyncCountValue = count; }

} // namespace engine
