// Password hashing, account key making and key hashing for the web service (libsodium).
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lh::server {

// Interactive: argon2id at the interactive limits, about a tenth of a second and 64 MiB per check,
// which keeps a sign-in quick while making a stolen database slow to attack. Minimum: libsodium's
// lowest limits, for throwaway accounts with random passwords only (the headless player's).
enum class HashCost { Interactive, Minimum };

class Credentials {
public:
    static std::string HashPassword(std::string_view password, HashCost cost = HashCost::Interactive);

    using Clock = std::chrono::steady_clock;

    // No hashing slot came free before the deadline.
    class HashSlotsBusy : public std::runtime_error {
    public:
        HashSlotsBusy() : std::runtime_error("every password hashing slot is busy") {}
    };

    // Constant-time check of a password against a stored hash; a malformed hash never matches.
    // Throws HashSlotsBusy when no slot is free by the deadline.
    static bool VerifyPassword(std::string_view password, const std::string& storedHash,
                               Clock::time_point deadline = Clock::time_point::max());

    // Spends the same work as a real check of that cost, so an unknown login takes as long as a
    // known one.
    static void VerifyAgainstDummy(std::string_view password, HashCost cost = HashCost::Interactive,
                                   Clock::time_point deadline = Clock::time_point::max());
    // Makes the dummy hash ahead of the first sign-in, so that one is not slower either.
    static void PrepareDummy(HashCost cost = HashCost::Interactive);

    // A fresh random 256-bit account key, as 64 lower-case hex digits (URL-safe as it is).
    static std::string NewAccountKey();

    // SHA-256 of the key as hex: the only form of a key that is ever stored.
    static std::string HashKey(std::string_view accountKey);

    // True when the text has the shape of a key this service issues.
    static bool LooksLikeAccountKey(std::string_view text);

    // Hashing and checking run at most this many at a time: each takes 64 MiB, and a burst of
    // sign-ins must not take the machine's memory.
    static constexpr int MaxConcurrentHashes = 4;
    // A sign-in waits no longer than this for a slot; then it is answered "busy" instead.
    static constexpr std::chrono::milliseconds HashSlotWait{1000};

    // Holds one of the hashing slots while it lives.
    class HashSlot {
    public:
        explicit HashSlot(Clock::time_point deadline = Clock::time_point::max());
        ~HashSlot();
        HashSlot(const HashSlot&) = delete;
        HashSlot& operator=(const HashSlot&) = delete;
    };

private:
    static void EnsureInitialised();
};

} // namespace lh::server
