/*
 * Sets the switch's starting value: back quits unless the game objects.
 */
#include "engine/app/AppSettings.h"

namespace engine {

bool AppSettings::backButtonQuits = true;

}  // namespace engine
