// Application-wide switches that the game sets and the platform layer reads.
#pragma once

namespace engine {

struct AppSettings {
    // Whether the platform's back button (Escape on desktop) leaves the application. The game
    // turns it off and handles the key itself.
    static bool backButtonQuits;
};

}  // namespace engine
