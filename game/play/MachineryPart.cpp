/*
 * Defines the two hooks; their null is a constant initialiser, so it cannot overwrite a call
 * installed during static initialisation.
 */
#include "game/play/MachineryPart.h"

namespace game {

void (*MachineryPart::RemoveMachinery)(PartEntity&, BaseMachinery*) = nullptr;
void (*MachineryPart::ForceReset)(PartEntity&, BaseMachinery*) = nullptr;

}  // namespace game
