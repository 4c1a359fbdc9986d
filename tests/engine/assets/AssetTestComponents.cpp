/*
 * Registers the test components' fields under the key names by which templates set them.
 */
#include "tests/engine/assets/AssetTestComponents.h"

#include "engine/scene/TypeBuilder.h"

namespace assettest {

// The numbers have to match the enum's own values, Steady 0 and Blink 1.
ENGINE_ENUM(LampMode, {{"Steady", 0}, {"Blink", 1}});

// The static awakes counter is left out, being shared by all lamps and not per-object data.
ENGINE_REGISTER(TestLamp, engine::Behaviour) {
    type.Field("power", &TestLamp::power);
    type.Field("count", &TestLamp::count);
    type.Field("lit", &TestLamp::lit);
    type.Field("label", &TestLamp::label);
    type.Field("offset", &TestLamp::offset);
    type.Field("mode", &TestLamp::mode);
    type.Field("target", &TestLamp::target);
    type.Field("peer", &TestLamp::peer);
    type.Field("anchor", &TestLamp::anchor);
}

ENGINE_REGISTER(TestSwitch, engine::Behaviour) {
    type.Field("lamp", &TestSwitch::lamp);
    type.Field("lamps", &TestSwitch::lamps);
    type.Field("bulb", &TestSwitch::bulb);
}

}  // namespace assettest
