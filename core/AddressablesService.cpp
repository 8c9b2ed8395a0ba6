#include "core/AddressablesService.h"

#include "core/CoroutineRunner.h"
#include "platform/log/Debug.h"

namespace lh {

void AddressablesService::LoadCatalog(std::string pathOrUrl, engine::Action<> onDone) {
    CatalogLocation = std::move(pathOrUrl);
    engine::Debug::Log("Loading the content catalog: " + CatalogLocation);
    CoroutineRunner::RunNextFrame(std::move(onDone));
}

} // namespace lh
