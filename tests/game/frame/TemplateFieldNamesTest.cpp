// Every template field of every component the game registers can be written in a template: the
// keys "type" (the component's class) and "enabled" (a behaviour's flag) are the reader's own, so
// a field registered under either would be silently unreachable from stage files.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/TypeInfo.h"

namespace {

TEST(TemplateFieldNamesTest, NoComponentFieldHidesBehindTheReadersOwnKeys) {
    bool sawEngine = false, sawGame = false;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        sawEngine = sawEngine || type->name == "Light";
        sawGame = sawGame || type->name == "StepRotateKinematic";
        for (const engine::FieldInfo& field : type->fields)
            EXPECT_TRUE(field.name != "type" && field.name != "enabled")
                << type->name << " registers a field named '" << field.name << "'";
    }
    // The whole game's registry was looked at, not an empty one.
    EXPECT_TRUE(sawEngine);
    EXPECT_TRUE(sawGame);
}

}  // namespace
