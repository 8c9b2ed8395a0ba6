// Counts failed sign-ins per (login, client address) and per client address in a sliding window,
// so guessing passwords is refused before any hash is spent on it.
#include "server/SignInThrottle.h"

#include <algorithm>

namespace lh::server {

namespace {
// Logins longer than any account may have are still counted, under their first bytes.
constexpr size_t MaxLoginKeyBytes = 256;
constexpr unsigned SweepEvery = 1024;
} // namespace

SignInThrottle::PairKey SignInThrottle::Key(const std::string& login, const std::string& address) {
    return {login.substr(0, MaxLoginKeyBytes), address};
}

void SignInThrottle::Expire(Times& times, Clock::time_point now) const {
    while (!times.empty() && times.front() + limits_.window <= now) times.pop_front();
}

// Without it, failures from logins and addresses never seen again would be kept for ever.
void SignInThrottle::Sweep(Clock::time_point now) {
    for (auto it = byPair_.begin(); it != byPair_.end();) {
        Expire(it->second, now);
        it = it->second.empty() ? byPair_.erase(it) : std::next(it);
    }
    for (auto it = byAddress_.begin(); it != byAddress_.end();) {
        Expire(it->second, now);
        it = it->second.empty() ? byAddress_.erase(it) : std::next(it);
    }
}

int SignInThrottle::SecondsUntilRoom(const Times& times, int limit, Clock::time_point now) const {
    // The failure that has to leave the window before one more attempt fits.
    Clock::time_point leaves = times[times.size() - static_cast<size_t>(limit)] + limits_.window;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(leaves - now).count();
    return std::max(1, static_cast<int>((wait + 999) / 1000));
}

std::optional<int> SignInThrottle::Admit(const std::string& login, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (++admitted_ % SweepEvery == 0) Sweep(now);
    Times& pair = byPair_[Key(login, address)];
    Times& all = byAddress_[address];
    Expire(pair, now);
    Expire(all, now);
    int wait = 0;
    if (limits_.perLogin > 0 && static_cast<int>(pair.size()) >= limits_.perLogin)
        wait = std::max(wait, SecondsUntilRoom(pair, limits_.perLogin, now));
    if (limits_.perAddress > 0 && static_cast<int>(all.size()) >= limits_.perAddress)
        wait = std::max(wait, SecondsUntilRoom(all, limits_.perAddress, now));
    if (wait > 0) return wait;
    pair.push_back(now);
    all.push_back(now);
    return std::nullopt;
}

void SignInThrottle::Succeeded(const std::string& login, const std::string& address) {
    std::lock_guard lock(mutex_);
    byPair_.erase(Key(login, address));
    auto all = byAddress_.find(address);
    if (all != byAddress_.end() && !all->second.empty()) all->second.pop_back();
}

void SignInThrottle::Withdraw(const std::string& login, const std::string& address) {
    std::lock_guard lock(mutex_);
    auto pair = byPair_.find(Key(login, address));
    if (pair != byPair_.end() && !pair->second.empty()) pair->second.pop_back();
    auto all = byAddress_.find(address);
    if (all != byAddress_.end() && !all->second.empty()) all->second.pop_back();
}

} // namespace lh::server
