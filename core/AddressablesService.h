// The door to the content system. Only the catalog load exists yet: it records the catalog's
// location and completes, as the content system's load does whatever its outcome; scene loads,
// unloads and the address rewriting come with the content system itself.
#pragma once

#include "platform/events/Action.h"

#include <string>

namespace lh {

class AddressablesService {
public:
    // The location of the last catalog handed to LoadCatalog.
    static inline std::string CatalogLocation;

    // Completes in the next frame, as an asynchronous load would, and then invokes onDone.
    static void LoadCatalog(std::string pathOrUrl, engine::Action<> onDone);
};

} // namespace lh
