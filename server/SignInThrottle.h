// Counts failed sign-ins per (login, client address) and per client address in a sliding window,
// so guessing passwords is refused before any hash is spent on it.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace lh::server {

class SignInThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // A limit of 0 or less turns that count off.
    struct Limits {
        int perLogin = 5;
        int perAddress = 20;
        std::chrono::milliseconds window{60000};
    };

    explicit SignInThrottle(Limits limits) : limits_(limits) {}

    // Seconds to wait when the attempt is refused. An admitted attempt counts as a failure at once,
    // so a burst cannot slip past the limit while its hashes run; Succeeded or Withdraw take it back.
    std::optional<int> Admit(const std::string& login, const std::string& address,
                             Clock::time_point now = Clock::now());
    // A success forgets the pair's failures and takes the attempt back from the address.
    void Succeeded(const std::string& login, const std::string& address);
    // The attempt was not judged (no hash slot, the service stopping): it does not count.
    void Withdraw(const std::string& login, const std::string& address);

private:
    using Times = std::deque<Clock::time_point>;
    using PairKey = std::pair<std::string, std::string>;

    static PairKey Key(const std::string& login, const std::string& address);
    void Expire(Times& times, Clock::time_point now) const;
    void Sweep(Clock::time_point now);
    int SecondsUntilRoom(const Times& times, int limit, Clock::time_point now) const;

    Limits limits_;
    std::mutex mutex_;
    std::map<PairKey, Times> byPair_;
    std::map<std::string, Times> byAddress_;
    unsigned admitted_ = 0;
};

} // namespace lh::server
