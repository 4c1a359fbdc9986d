// Libraries opened at first use: one that is there gives its functions, one that is not says why
// (the forwarders turn that into the library's own kind of failure).
#include <gtest/gtest.h>

#include "engine/core/LazyLibrary.h"

using namespace engine;

TEST(LazyLibraryTest, APresentLibraryGivesItsFunctions) {
    LazyLibrary math("libm.so.6");
    ASSERT_TRUE(math.IsOpen()) << math.Error();
    EXPECT_TRUE(math.Error().empty());
    auto cosine = reinterpret_cast<double (*)(double)>(math.Require("cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(LazyLibraryTest, AMissingLibraryIsNotOpenAndSaysWhich) {
    LazyLibrary missing("librollwork-no-such-library.so.0");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(missing.Error().find("librollwork-no-such-library.so.0"), std::string::npos) << missing.Error();
}

// A function the library lacks is a broken install: the program stops with a line naming it.
TEST(LazyLibraryDeathTest, AMissingFunctionStopsTheProgramNamingIt) {
    LazyLibrary math("libm.so.6");
    EXPECT_DEATH(math.Require("rollwork_no_such_function"), "rollwork_no_such_function");
}
