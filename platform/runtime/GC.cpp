/*
 * Keeps one counter that each requested collection raises and a runtime reset returns to zero.
 */
#include "platform/runtime/GC.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
int collections = 0;
const ResetWithRuntime collectionsReset{collections};
} // namespace

void GC::Collect() { ++collections; }
int GC::CollectionCount() { return collections; }

} // namespace engine
