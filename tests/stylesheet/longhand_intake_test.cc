#include "stylesheet/longhand_intake.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "support/stylesheet_dump.h"

namespace cssfilter {
namespace {

struct LonghandCase {
    std::string name;
    std::string value;
    std::string stored;  // the dump of the list afterwards; empty when nothing is appended
};

const LonghandCase LonghandCases[] = {
    {"COLOR", "red", "color: red\n"},
    {"color", "red ", "color: red\n"},
    {"color", "red \t\r\n", "color: red\n"},
    {"colour", "red", ""},
    {"", "red", ""},
    {"display", "BLOCK", "display: BLOCK\n"},
    {"display", "bolck", ""},
    // Quotes are removed only after the test, so a quoted colour is no colour.
    {"color", "'red'", ""},
    {"font-family", "'Times New Roman'", "font-family: Times New Roman\n"},
    {"font-family", "'Arial' ", "font-family: Arial\n"},
    // Leading white space stays and takes part in the test.
    {"font-family", " Arial", "font-family:  Arial\n"},
    {"width", " 1px", ""},
    // The check folds case, the stored value does not.
    {"margin-top", "1PX", "margin-top: 1PX\n"},
    {"Margin-Top", "1px", "margin-top: 1px\n"},
    // Shorthands never pass the gate themselves.
    {"margin", "1px", ""},
    {"background", "red", ""},
};

// The form that takes the id looked up already gives the same.
TEST(AppendLonghandTest, AppendsOnlyAcceptedValuesTrimmedOnTheRight) {
    for (const LonghandCase& c : LonghandCases) {
        SCOPED_TRACE(c.name + ": \"" + c.value + "\"");
        DeclarationList list;
        AppendLonghand(list, c.name, c.value);
        EXPECT_EQ(test::DumpDeclarations(list), c.stored);
        DeclarationList byId;
        AppendLonghand(byId, GetPropertyId(c.name.c_str()), c.value);
        EXPECT_EQ(test::DumpDeclarations(byId), c.stored);
    }
}

TEST(AppendLonghandTest, AppendsBehindWhatTheListHolds) {
    DeclarationList list;
    AppendLonghand(list, "color", "red");
    AppendLonghand(list, "width", "auto");
    AppendLonghand(list, "color", "blue");
    EXPECT_EQ(test::DumpDeclarations(list), "color: red\ncolor: blue\n");
}

TEST(AppendLonghandTest, MakesTheDeclarationClassOfTheProperty) {
    DeclarationList list;
    AppendLonghand(list, "color", "red");
    AppendLonghand(list, "display", "block");
    AppendLonghand(list, "width", "1px");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(dynamic_cast<const ColorDecl*>(list[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const DisplayDecl*>(list[1].get()), nullptr);
    const Declaration& plain = *list[2];
    EXPECT_EQ(typeid(plain), typeid(Declaration));
}

}  // namespace
}  // namespace cssfilter
