// A libFuzzer harness: hands each input to the entry named by LH_FUZZ_HARNESS (fuzz/entries).
#include "fuzz/entries/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

namespace {
lh::fuzz::EntryFunction entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    entry = lh::fuzz::FindEntry(LH_FUZZ_HARNESS);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", LH_FUZZ_HARNESS);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    entry(std::span<const uint8_t>(data, size));
    return 0;
}
