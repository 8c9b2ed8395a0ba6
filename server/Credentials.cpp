// Password hashing, account key making and key hashing for the web service (libsodium).
#include "server/Credentials.h"

#include <sodium.h>

#include <array>
#include <mutex>
#include <semaphore>
#include <stdexcept>

namespace lh::server {

namespace {

// sodium_bin2hex writes a closing NUL, so the buffer has one character more than the digits: 32
// bytes need 65, and pop_back leaves 64.
std::string ToHex(const unsigned char* bytes, size_t length) {
    std::string hex(length * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, length);
    hex.pop_back();
    return hex;
}

std::string RandomDummyHash(HashCost cost) {
    std::array<unsigned char, 32> random{};
    randombytes_buf(random.data(), random.size());
    return Credentials::HashPassword(ToHex(random.data(), random.size()), cost);
}

// Each cost has its own dummy, made once on first use, because a check takes its work limits from
// the stored hash itself.
const std::string& DummyHash(HashCost cost) {
    if (cost == HashCost::Minimum) {
        static const std::string cheap = RandomDummyHash(HashCost::Minimum);
        return cheap;
    }
    static const std::string hash = RandomDummyHash(HashCost::Interactive);
    return hash;
}

// One semaphore for the whole process, so hashing and checking share the same limit.
std::counting_semaphore<>& Slots() {
    static std::counting_semaphore<> slots(Credentials::MaxConcurrentHashes);
    return slots;
}

} // namespace

// The largest deadline means wait without limit. When the wait fails the constructor throws, so
// the destructor never runs and no slot is given back that was not taken.
Credentials::HashSlot::HashSlot(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) Slots().acquire();
    else if (!Slots().try_acquire_until(deadline)) throw HashSlotsBusy();
}

Credentials::HashSlot::~HashSlot() { Slots().release(); }

void Credentials::PrepareDummy(HashCost cost) {
    EnsureInitialised();
    (void)DummyHash(cost);
}

// If the initialisation throws, call_once leaves the flag unset and the next caller tries again.
void Credentials::EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

std::string Credentials::HashPassword(std::string_view password, HashCost cost) {
    EnsureInitialised();
    char out[crypto_pwhash_STRBYTES];
    // Waits without a deadline and is held until the hash is done.
    HashSlot slot;
    const bool minimum = cost == HashCost::Minimum;
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return std::string(out);
}

bool Credentials::VerifyPassword(std::string_view password, const std::string& storedHash, Clock::time_point deadline) {
    EnsureInitialised();
    // STRBYTES counts the closing NUL, so a hash this long cannot be valid; it is turned away
    // before it costs a slot.
    if (storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    HashSlot slot(deadline);
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void Credentials::VerifyAgainstDummy(std::string_view password, HashCost cost, Clock::time_point deadline) {
    EnsureInitialised();
    (void)VerifyPassword(password, DummyHash(cost), deadline);
}

std::string Credentials::NewAccountKey() {
    EnsureInitialised();
    std::array<unsigned char, 32> key{};
    randombytes_buf(key.data(), key.size());
    std::string hex = ToHex(key.data(), key.size());
    // A plain memset of a dying buffer could be optimised away; sodium_memzero is not.
    sodium_memzero(key.data(), key.size());
    return hex;
}

// Hashes the hex text, not the 32 bytes behind it. There is no salt, so the same key gives the
// same digest each time.
std::string Credentials::HashKey(std::string_view accountKey) {
    EnsureInitialised();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(accountKey.data()), accountKey.size());
    return ToHex(digest.data(), digest.size());
}

// Upper-case digits are refused: HashKey works on the text, so another spelling would give another
// digest.
bool Credentials::LooksLikeAccountKey(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        bool lower = c >= 'a' && c <= 'f';
        if (!digit && !lower) return false;
    }
    return true;
}

} // namespace lh::server
