// The address is outside input like any setting: checked before use, a bad one replaced.
#include "game/rating/LeaderboardAddress.h"

#include <cctype>
#include <charconv>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

namespace game {

namespace {
// Guards overrideAddress in both SetOverride() and Current().
std::mutex overrideMutex;
std::optional<LeaderboardAddress> overrideAddress;

// Checks only length and characters and looks nothing up. The cast is needed because isalnum is
// undefined for negative char values, which bytes above 127 can be.
bool ValidHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}
}  // namespace

std::optional<LeaderboardAddress> LeaderboardAddress::Parse(std::string_view text, std::string* error) {
    // Splitting at the last colon leaves an earlier one in the host, where ValidHost() refuses it:
    // "a:b:80" gives the host "a:b" and fails.
    auto colon = text.rfind(':');
    auto fail = [&](const char* why) -> std::optional<LeaderboardAddress> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (colon == std::string_view::npos) return fail("expected HOST:PORT");
    std::string_view host = text.substr(0, colon), portText = text.substr(colon + 1);
    if (!ValidHost(host))
        return fail("the host must be an IPv4 address or a name of letters, digits, '.' and '-'");
    int port = 0;
    // from_chars stops at the first character that is not part of the number, so the end test
    // rejects "80x"; an empty or overflowing port shows in ec.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
        return fail("the port must be a number from 1 to 65535");
    return LeaderboardAddress{std::string(host), port};
}

LeaderboardAddress LeaderboardAddress::Current() {
    {
        std::lock_guard lock(overrideMutex);
        // Returning here keeps an overridden run from writing defaults into the settings.
        if (overrideAddress) return *overrideAddress;
    }
    LeaderboardAddress address;
    // The default is stored on first use, so the settings file shows where to point the game.
    if (!engine::StoredSettings::HasKey("LeaderboardHost") &&
        !engine::StoredSettings::HasKey("LeaderboardPort")) {
        // Reached only when both keys are absent; if just one is stored, the reads below fill in
        // the other.
        engine::StoredSettings::SetString("LeaderboardHost", address.host);
        engine::StoredSettings::SetInt("LeaderboardPort", address.port);
    }
    std::string host = engine::StoredSettings::GetString("LeaderboardHost", address.host);
    int port = engine::StoredSettings::GetInt("LeaderboardPort", address.port);
    // Host and port stand or fall together: a good host with port 0 still gives the whole default
    // address.
    if (ValidHost(host) && port >= 1 && port <= 65535) return LeaderboardAddress{host, port};
    engine::Log::WarningF("Leaderboard", "the stored leaderboard address {}:{} is not valid; using {}:{}",
                          host, port, address.host, address.port);
    return address;
}

// Passing nullopt removes the override.
void LeaderboardAddress::SetOverride(std::optional<LeaderboardAddress> address) {
    std::lock_guard lock(overrideMutex);
    overrideAddress = std::move(address);
}

}  // namespace game
