// GuideKeys: the keys' push while a guide holds the game still. The keyboard's push is written on
// the fixed step, which does not run at a time scale of 0, so a guide passes it on itself: a
// player with the keys can answer a hint that waits for a push.
#pragma once

namespace game {

class GuideKeys {
public:
    // Writes the held keys' push into the stage's push, as the fixed step would; lets it go once
    // when the keys are let go, and leaves an on-screen stick's push alone otherwise.
    void Feed();
    void Forget() { _held = false; }

private:
    bool _held = false;
};

}  // namespace game
