// Forced into the service's credentials file in the fuzz build only: password hashes at libsodium's
// lowest cost, so a fuzzed sign-in does not spend a tenth of a second and 64 MiB.
#pragma once

#include <sodium.h>

#undef crypto_pwhash_OPSLIMIT_INTERACTIVE
#undef crypto_pwhash_MEMLIMIT_INTERACTIVE
#define crypto_pwhash_OPSLIMIT_INTERACTIVE crypto_pwhash_OPSLIMIT_MIN
#define crypto_pwhash_MEMLIMIT_INTERACTIVE crypto_pwhash_MEMLIMIT_MIN
