// The class library's garbage collector as the system calls it: memory here is freed as soon as
// nothing holds it, so a collection is only counted (since the runtime reset).
#pragma once

namespace engine {

class GC {
public:
    static void Collect();
    static int CollectionCount();
};

} // namespace engine
