/*
 * Feeds name and value pairs to AppendDeclaration and compares what the list then holds, as a text
 * dump. Most cases run through one parameterised test: each suite below adds rows of name, raw
 * value and expected dump, and every row starts from an empty list. The suites follow the routes a
 * pair can take, either kept under its own property or taken apart word by word, as for
 * background, font and list-style. An empty expected dump means that nothing was appended. Two
 * plain tests at the end sweep the list-style keywords and append to a list that already has
 * entries.
 */
#include "stylesheet/declaration_intake.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/stylesheet_dump.h"

namespace cssfilter {
namespace {

// The list is new on each call, so the dump shows just what this one pair added. Each declaration
// becomes one line ended by a newline, which is why the expected texts end in "\n".
std::string Intake(const std::string& name, const std::string& value) {
    DeclarationList list;
    AppendDeclaration(list, name, value);
    return test::DumpDeclarations(list);
}

// The expected text is compared as a whole, so a missing, extra or reordered declaration fails the
// row.
struct IntakeCase {
    std::string name;
    std::string value;
    std::string declarations;  // in the order appended
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of IntakeCase; without it a failing row would be shown as raw bytes. The expected dump is left
// out because EXPECT_EQ prints it anyway.
void PrintTo(const IntakeCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.value << '"';
}

class IntakeCases : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(IntakeCases, AppendTheseDeclarations) {
    EXPECT_EQ(Intake(GetParam().name, GetParam().value), GetParam().declarations);
}

// Names match in any case and come out in lower case, while the value "Red " keeps its capital and
// loses its trailing blank. The same extra word has different effects by route: "red important" is
// refused for color, which tests the value as a whole, but accepted for background, which looks at
// single words.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, IntakeCases,
    ::testing::Values(IntakeCase{"COLOR", "red", "color: red\n"}, IntakeCase{"colour", "red", ""},
                      IntakeCase{"color", "Red ", "color: Red\n"}, IntakeCase{"color", "red important", ""},
                      IntakeCase{"Font-Family", "Arial", "font-family: Arial\n"},
                      IntakeCase{"BORDER-TOP", "thin", "border-top-width: 2px\n"},
                      IntakeCase{"Background", "red", "background-color: red\n"},
                      IntakeCase{"TEXT-DECORATION", "underline", "text-decoration: underline\n"},
                      IntakeCase{"display", "inline-block", "display: inline-block\n"},
                      IntakeCase{"cursor", "pointer", ""}));

// The first word that is a colour wins and the rest is passed over, so "red blue" gives red and
// "none" gives nothing. Blanks inside the parentheses do not split a word: "rgb(1, 2, 3) fixed" is
// read as "rgb(1,2,3)" and "fixed".
INSTANTIATE_TEST_SUITE_P(
    Background, IntakeCases,
    ::testing::Values(IntakeCase{"background", "url(bg.png) #FFF no-repeat", "background-color: #FFF\n"},
                      IntakeCase{"background", "red blue", "background-color: red\n"},
                      IntakeCase{"background", "none", ""},
                      IntakeCase{"background", "rgb(1, 2, 3) fixed", "background-color: rgb(1,2,3)\n"},
                      IntakeCase{"background", "red important", "background-color: red\n"},
                      // The colour test sees the word as written: "RGB" is no colour function.
                      IntakeCase{"background", "RGB(1,2,3) navy", "background-color: navy\n"}));

// One family is kept, the first. Unquoted it ends at the comma; quoted it ends at the closing
// quote, so 'A, B' keeps its comma, and with no closing quote it runs to the end of the value.
// Blanks around the name go, inside the quotes too. If nothing is left, the next family is not
// tried: ", serif" appends nothing.
INSTANTIATE_TEST_SUITE_P(
    FontFamily, IntakeCases,
    ::testing::Values(IntakeCase{"font-family", "'Times New Roman', serif", "font-family: Times New Roman\n"},
                      IntakeCase{"font-family", "\"Courier New\",monospace", "font-family: Courier New\n"},
                      IntakeCase{"font-family", "Arial, Helvetica", "font-family: Arial\n"},
                      IntakeCase{"font-family", "'Times New Roman, serif",
                                 "font-family: Times New Roman, serif\n"},
                      IntakeCase{"font-family", "Arial important", "font-family: Arial important\n"},
                      IntakeCase{"font-family", "  Arial  , x", "font-family: Arial\n"},
                      IntakeCase{"font-family", "'  Gill Sans  '", "font-family: Gill Sans\n"},
                      IntakeCase{"font-family", " 'A, B', C", "font-family: A, B\n"},
                      IntakeCase{"font-family", "   ", ""}, IntakeCase{"font-family", ", serif", ""},
                      IntakeCase{"font-family", "''", ""}, IntakeCase{"font-family", "'", ""}));

// Each word is matched against style, variant, weight and size, and one that fits none of them is
// taken as the family. Matched words are stored in lower case, the family as written: "BOLD 12PT
// Verdana" gives bold, 12pt and Verdana. A '/' splits size from line height, so "12pt/14pt" gives
// two declarations, whereas "12px/1.5" gives the size alone because 1.5 has no unit.
INSTANTIATE_TEST_SUITE_P(
    Font, IntakeCases,
    ::testing::Values(
        IntakeCase{"font", "italic bold 12pt/14pt Arial, sans-serif",
                   "font-style: italic\nfont-weight: bold\nfont-size: 12pt\nline-height: 14pt\n"
                   "font-family: Arial\n"},
        IntakeCase{"font", "BOLD 12PT Verdana", "font-weight: bold\nfont-size: 12pt\nfont-family: Verdana\n"},
        IntakeCase{"font", "12pt 'Times New Roman'", "font-size: 12pt\nfont-family: Times New Roman\n"},
        IntakeCase{"font", "'A B' 12pt", "font-family: A B\nfont-size: 12pt\n"},
        IntakeCase{"font", "12pt 'Gill Bold Sans'",
                   "font-size: 12pt\nfont-family: Gill Bold Sans\nfont-weight: bold\n"},
        IntakeCase{"font", "12pt \"Open Sans", "font-size: 12pt\nfont-family: Open Sans\n"},
        IntakeCase{"font", "small Arial", "font-family: small\n"},
        IntakeCase{"font", "inherit", "font-family: inherit\n"},
        IntakeCase{"font", "12pt important", "font-size: 12pt\nfont-family: important\n"},
        IntakeCase{"font", "12px/1.5 Arial", "font-size: 12px\nfont-family: Arial\n"},
        // Bare digits are a size as well as a length.
        IntakeCase{"font", "12 Arial", "font-size: 12\nfont-family: Arial\n"},
        IntakeCase{"font", "Oblique Small-Caps 700 12PT/1.2EM x",
                   "font-style: oblique\nfont-variant: small-caps\nfont-weight: 700\nfont-size: 12pt\n"
                   "line-height: 1.2em\nfont-family: x\n"},
        IntakeCase{"font", "normal petite-caps lighter 50%",
                   "font-style: normal\nfont-variant: petite-caps\nfont-weight: lighter\nfont-size: 50%\n"},
        // Before a '/' only a length makes a size: "12/14pt" is neither digits nor a length.
        IntakeCase{"font", "12/14pt Arial", "font-family: 12/14pt\n"},
        // White space after a blank belongs to no word.
        IntakeCase{"font", "bold  \t12pt", "font-weight: bold\nfont-size: 12pt\n"},
        // Only the first family word counts, even when it yields no family.
        IntakeCase{"font", "'' Arial", ""}));

// Type and position are recognised independently, and the output follows the order of the words.
// Unlike the font keywords these are matched in lower case only, so "DISC" appends nothing.
// Unknown words such as "url(b.png)" are passed over without spoiling the rest.
INSTANTIATE_TEST_SUITE_P(
    ListStyle, IntakeCases,
    ::testing::Values(IntakeCase{"list-style", "square inside",
                                 "list-style-type: square\nlist-style-position: inside\n"},
                      IntakeCase{"list-style", "outside decimal-leading-zero",
                                 "list-style-position: outside\nlist-style-type: decimal-leading-zero\n"},
                      IntakeCase{"list-style", "georgian", "list-style-type: georgian\n"},
                      IntakeCase{"list-style", "none", ""}, IntakeCase{"list-style", "DISC", ""},
                      IntakeCase{"list-style", "hebrew", ""}, IntakeCase{"list-style", "katakana", ""},
                      IntakeCase{"list-style", "url(b.png) disc", "list-style-type: disc\n"},
                      IntakeCase{"list-style", "disc important", "list-style-type: disc\n"}));

// The recognised words are joined into a single declaration, here without "overline". When no word
// is recognised, as with "blink", no declaration with an empty value is made.
INSTANTIATE_TEST_SUITE_P(TextDecoration, IntakeCases,
                         ::testing::Values(IntakeCase{"text-decoration", "underline overline line-through",
                                                      "text-decoration: underline line-through\n"},
                                           IntakeCase{"text-decoration", "blink", ""},
                                           IntakeCase{"text-decoration", "Underline", ""},
                                           IntakeCase{"text-decoration", "none", "text-decoration: none\n"},
                                           IntakeCase{"text-decoration", "double underline important",
                                                      "text-decoration: double underline\n"}));

// The list of the list-style-type and list-style-position keywords exactly, case-sensitive.
TEST(ExpandListStyleTest, TakesEachTypeKeywordButHebrew) {
    // The list elements are plain character pointers; turning each into a std::string is what lets
    // the + below join texts.
    for (const std::string type : {"disc", "circle", "square", "decimal", "decimal-leading-zero",
                                   "lower-roman", "upper-roman", "lower-greek", "lower-alpha", "lower-latin",
                                   "upper-alpha", "upper-latin", "armenian", "georgian"}) {
        EXPECT_EQ(Intake("list-style", type), "list-style-type: " + type + "\n");
    }
    // "Inside" differs from an accepted position by its capital alone. The word is streamed into
    // the message because an empty dump would not tell which one failed.
    for (const std::string other : {"hebrew", "cjk-ideographic", "hiragana", "inherit", "Inside"}) {
        EXPECT_EQ(Intake("list-style", other), "") << other;
    }
}

TEST(AppendDeclarationTest, AppendsBehindWhatTheListHolds) {
    DeclarationList list;
    AppendDeclaration(list, "color", "red");
    // Five values are more than a box has sides, so the whole declaration is dropped instead of
    // keeping the first four. It stands between two accepted ones to show that a refusal leaves
    // earlier entries alone and does not stop later ones.
    AppendDeclaration(list, "margin", "1px 2px 3px 4px 5px");
    AppendDeclaration(list, "border-top", "solid");
    EXPECT_EQ(test::DumpDeclarations(list), "color: red\nborder-top-style: solid\n");
}

}  // namespace
}  // namespace cssfilter
