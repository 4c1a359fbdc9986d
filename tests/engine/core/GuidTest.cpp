/*
 * Checks that a Guid survives the trip to text and back, and which texts are accepted. ToString
 * writes a single lower-case hyphenated form, while Parse reads several, reports success through
 * its return value and writes its out argument either way: the value read, or the empty guid on
 * failure. The tests share no state and need no set order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Guid.h"

namespace engine {
namespace {

TEST(Guid, DefaultIsEmptyAndFormatsAsZeros) {
    Guid g;
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_EQ(g.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(g, Guid());
}

TEST(Guid, NewGuidIsVersion4InStandardFormAndRoundTrips) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        Guid g = Guid::NewGuid();
        std::string s = g.ToString();
        ASSERT_EQ(s.size(), 36u);
        // 32 digits in groups of 8, 4, 4, 4 and 12 put the hyphens at these indexes and make 36
        // characters with them.
        EXPECT_EQ(s[8], '-');
        EXPECT_EQ(s[13], '-');
        EXPECT_EQ(s[18], '-');
        EXPECT_EQ(s[23], '-');
        EXPECT_EQ(s[14], '4') << s;                                          // version
        // The top two bits of this digit are fixed at binary 10, which leaves 1000 to 1011: 8, 9,
        // a or b.
        EXPECT_NE(std::string("89ab").find(s[19]), std::string::npos) << s;  // variant
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef-"), std::string::npos) << s;
        EXPECT_FALSE(g.IsEmpty());
        Guid back;
        ASSERT_TRUE(Guid::Parse(s, back));
        EXPECT_EQ(back, g);
        seen.insert(s);
    }
    // A repeated value would leave the set smaller than the number of rounds.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(Guid, ParseAcceptsTheThreeFormsInEitherCase) {
    const std::string canonical = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
    const char* inputs[] = {
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",   "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
        "0a1B2c3D-4E5f-6071-8293-a4B5c6D7e8F9",   "0a1b2c3d4e5f60718293a4b5c6d7e8f9",
        "0A1B2C3D4E5F60718293A4B5C6D7E8F9",       "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
        "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",
    };
    // The forms are hyphenated, 32 plain digits, and hyphenated in braces. Whichever was read, the
    // text written back has hyphens, lower case and no braces.
    for (const char* in : inputs) {
        Guid g;
        EXPECT_TRUE(Guid::Parse(in, g)) << in;
        EXPECT_EQ(g.ToString(), canonical) << in;
    }
}

TEST(Guid, TextOrderIsByteOrder) {
    Guid g;
    ASSERT_TRUE(Guid::Parse("00112233-4455-6677-8899-aabbccddeeff", g));
    // Each pair of digits is one byte in reading order, so byte 10 is 0xaa. The first group is not
    // byte-swapped as in the mixed-endian layout: byte 0 is 0x00, not 0x33.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g.GetBytes()[i], 0x11 * i) << i;
}

TEST(Guid, ParseRejectsBadTextAndLeavesTheEmptyGuid) {
    const char* inputs[] = {
        "",
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f",    // one digit short
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f90",  // one digit long
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8fg",   // not hex
        "0a1b2c3d4-e5f-6071-8293-a4b5c6d7e8f9",   // hyphen in the wrong place
        "0a1b2c3d-4e5f-6071-8293_a4b5c6d7e8f9",   // not a hyphen
        "0a1b2c3d-4e5f-6071-8293a4b5c6d7e8f9-",   // hyphen moved to the end
        " 0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",  // leading space
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9 ",  // trailing space
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",  // unbalanced brace
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
        "(0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9)",  // parentheses are not a form we write
        "{0a1b2c3d4e5f60718293a4b5c6d7e8f9}",      // braces around the plain form
        "0a1b2c3d4e5f60718293a4b5c6d7e8f",         // 31 plain digits
        "0x1b2c3d4e5f60718293a4b5c6d7e8f9",        // a 0x prefix
        "{}",
        "not a guid at all",
    };
    for (const char* in : inputs) {
        // Starting from a filled guid shows that a failed Parse clears it rather than leaving it
        // untouched.
        Guid g = Guid::NewGuid();
        EXPECT_FALSE(Guid::Parse(in, g)) << '"' << in << '"';
        EXPECT_TRUE(g.IsEmpty()) << in;
    }
    // A string with an embedded zero byte is not cut short at it.
    Guid g;
    std::string withNul = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
    // Index 10 is a digit of the second group. The length stays 36, so a length check alone would
    // not refuse this text.
    withNul[10] = '\0';
    EXPECT_FALSE(Guid::Parse(withNul, g));
}

TEST(Guid, AllZeroTextParsesAsTheEmptyGuid) {
    Guid g = Guid::NewGuid();
    // Success can also give an empty guid, so only the return value tells this case from a
    // failure.
    EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000", g));
    EXPECT_TRUE(g.IsEmpty());
}

TEST(Guid, EqualityAndHash) {
    Guid a = Guid::NewGuid(), b = Guid::NewGuid(), a2;
    ASSERT_TRUE(Guid::Parse(a.ToString(), a2));
    EXPECT_EQ(a, a2);
    EXPECT_NE(a, b);
    // The two objects were built separately, so equal hashes must come from equal values. Unequal
    // guids may share a hash, so that is not tested.
    EXPECT_EQ(std::hash<Guid>()(a), std::hash<Guid>()(a2));
}

}  // namespace
}  // namespace engine
