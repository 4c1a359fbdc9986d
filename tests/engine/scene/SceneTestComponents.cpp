/*
 * Holds the shared call list and registers the fields and message handlers of the test components.
 */
#include "tests/engine/scene/SceneTestComponents.h"

#include "engine/scene/TypeBuilder.h"

namespace scenetest {

std::vector<std::string>& Calls() {
    // Built on first use and kept between tests, so each fixture must clear it.
    static std::vector<std::string> calls;
    return calls;
}

ENGINE_REGISTER(Recorder, engine::Behaviour) {
    type.Field("label", &Recorder::label);
    type.Field("counter", &Recorder::counter);
    type.Field("target", &Recorder::target);
    type.Field("peer", &Recorder::peer);
    type.Field("points", &Recorder::points);
    type.Handler("Ping", &Recorder::Ping);
    // The message name differs from the method's: "Take" calls TakeInt.
    type.Handler("Take", &Recorder::TakeInt);
    type.Handler("TakeFloat", &Recorder::TakeFloat);
    type.Handler("TakeAny", &Recorder::TakeAny);
    type.Handler("TakeObject", &Recorder::TakeObject);
}

ENGINE_REGISTER(Quiet, engine::Behaviour) {
    type.Field("speed", &Quiet::speed);
}

}  // namespace scenetest
