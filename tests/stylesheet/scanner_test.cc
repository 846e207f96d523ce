#include "stylesheet/scanner.h"

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

// Turns a state into text so that it can be part of the compared string; a value outside the four
// cases gives "?".
std::string StateName(ScanState state) {
    switch (state) {
        case ScanState::Selector:
            return "Selector";
        case ScanState::SelectorReady:
            return "SelectorReady";
        case ScanState::BlockReady:
            return "BlockReady";
        case ScanState::AtRule:
            return "AtRule";
    }
    return "?";
}

// Every statement of `css` as its state and token, one per line, with the state handling of the rule
// parser: after a block the scanner goes back to ScanState::Selector.
std::string Statements(const std::string& css) {
    Scanner scanner;
    // An empty text is refused here, so the loop below starts with at least one character to read.
    if (!scanner.SetScannerInput(css.c_str())) {
        return "(empty)";
    }
    std::string text;
    // The end is tested after the scan, so a text of white space still gives one line, "Selector
    // []". "h1 {" gives a single line too, because the first scan takes the brace and reaches the
    // end.
    do {
        scanner.ScanStatement();
        text += StateName(scanner.ScannerState()) + " [" + scanner.ScannerToken() + "]\n";
        // SelectorReady and AtRule are left alone, since they let the next scan read a block. For
        // "h1{a:b}h2{c:d}" the states run SelectorReady, BlockReady, reset, SelectorReady,
        // BlockReady.
        if (scanner.ScannerState() == ScanState::BlockReady) {
            scanner.SetScannerState(ScanState::Selector);
        }
    } while (!scanner.ScannerAtEnd());
    return text;
}

// One input and the exact text Statements must return for it, blanks inside the brackets included.
struct StatementCase {
    const char* css;
    const char* statements;
};

// clang-format off
const StatementCase StatementCases[] = {
    {"h1 { color: red }", "SelectorReady [h1 ]\nBlockReady [color: red ]\n"},
    {"h1{a:b}h2{c:d}", "SelectorReady [h1]\nBlockReady [a:b]\nSelectorReady [h2]\nBlockReady [c:d]\n"},
    // Comments anywhere, also inside the block; the "*" of "/*" closes "/*/".
    {"/* a */ h1 /* b */ { /* c */ color: red; }",
     "SelectorReady [ h1  ]\nBlockReady [ color: red; ]\n"},
    {"h1 /*/ x */ { color: red }", "SelectorReady [h1  x */ ]\nBlockReady [color: red ]\n"},
    {"h1 { color: /* } */ red }", "SelectorReady [h1 ]\nBlockReady [color:  red ]\n"},
    // An unclosed comment runs to the end of the text.
    {"h1 { a: b } /* open", "SelectorReady [h1 ]\nBlockReady [a: b ]\nSelector []\n"},
    {"h1 { a: b /* open }", "SelectorReady [h1 ]\nBlockReady [a: b ]\n"},
    // The markers are skipped while more than four characters remain; a final "-->" is text.
    {"<!-- h1 { color: red } -->",
     "SelectorReady [ h1 ]\nBlockReady [color: red ]\nSelector [-->]\n"},
    {"a-->b {x}", "SelectorReady [ab ]\nBlockReady [x]\n"},
    {"a--->b {x}", "SelectorReady [a-b ]\nBlockReady [x]\n"},
    {"a->b>c-->d {x}", "SelectorReady [a->b>cd ]\nBlockReady [x]\n"},
    {"<!---->h1 {x}", "SelectorReady [h1 ]\nBlockReady [x]\n"},
    {"<!--->x {y}", "SelectorReady [->x ]\nBlockReady [y]\n"},
    {"h1 {x} <!--", "SelectorReady [h1 ]\nBlockReady [x]\nSelector [<!--]\n"},
    // Inside a statement a marker counts by what remains from its first character, and a "/" or "-" that
    // begins nothing is text.
    {"h1{a-->b}", "SelectorReady [h1]\nBlockReady [ab]\n"},
    {"h1{a-->}", "SelectorReady [h1]\nBlockReady [a-->]\n"},
    {"h1{-->a;b}", "SelectorReady [h1]\nBlockReady [a;b]\n"},
    {"h1{a-\n->b}", "SelectorReady [h1]\nBlockReady [a-->b]\n"},
    {"h1{a<!--b}", "SelectorReady [h1]\nBlockReady [ab]\n"},
    {"h1{a:1/2;b:-3\n-->}c{d}", "SelectorReady [h1]\nBlockReady [a:1/2;b:-3]\nSelectorReady [c]\nBlockReady [d]\n"},
    {"h-1/x<p{a/}", "SelectorReady [h-1/x<p]\nBlockReady [a/]\n"},
    {"h1{a/*", "SelectorReady [h1]\nBlockReady [a]\n"},
    {"h1{a-", "SelectorReady [h1]\nBlockReady [a-]\n"},
    {"h1{a\n", "SelectorReady [h1]\nBlockReady [a]\n"},
    // An at-rule ends at ";" (with a "}" directly behind it) or is followed by a block.
    {"@import url(a.css); h1 { color: red }",
     "Selector [@import url(a.css)]\nSelectorReady [h1 ]\nBlockReady [color: red ]\n"},
    {"@charset x;} h1 {a:b}", "Selector [@charset x]\nSelectorReady [h1 ]\nBlockReady [a:b]\n"},
    {"@charset x; } h1 {a:b}", "Selector [@charset x]\nSelectorReady [} h1 ]\nBlockReady [a:b]\n"},
    {"@charset x;/**/} h1 {a:b}", "Selector [@charset x]\nSelectorReady [} h1 ]\nBlockReady [a:b]\n"},
    {"@page { margin: 1cm }", "AtRule [@page ]\nBlockReady [margin: 1cm ]\n"},
    {"a@b { x }", "AtRule [a@b ]\nBlockReady [x ]\n"},
    // Text dropped at a ";" takes no "@" with it, and an "@" inside a comment marks nothing.
    {"x; a { y }", "SelectorReady [ a ]\nBlockReady [y ]\n"},
    {"x; a@b { y }", "AtRule [ a@b ]\nBlockReady [y ]\n"},
    {"a /* @b */ { y }", "SelectorReady [a  ]\nBlockReady [y ]\n"},
    {"@x; a { y }", "Selector [@x]\nSelectorReady [a ]\nBlockReady [y ]\n"},
    // An at-rule's block ends at the "}" that balances its "{", comments not counted; quotes are ordinary
    // characters, so a "}" inside them counts.
    {"@media print { h1 { color: red } } h2 { color: blue }",
     "AtRule [@media print ]\nBlockReady [h1 { color: red } ]\nSelectorReady [h2 ]\n"
     "BlockReady [color: blue ]\n"},
    {"@media x { a{b:c} d{e:f} } p{color:red}",
     "AtRule [@media x ]\nBlockReady [a{b:c} d{e:f} ]\nSelectorReady [p]\nBlockReady [color:red]\n"},
    {"@supports (x) { @media y { a { color: red } } } b { color: red }",
     "AtRule [@supports (x) ]\nBlockReady [@media y { a { color: red } } ]\nSelectorReady [b ]\n"
     "BlockReady [color: red ]\n"},
    {"@media x { /* } */ a { color: red } } b { color: red }",
     "AtRule [@media x ]\nBlockReady [ a { color: red } ]\nSelectorReady [b ]\nBlockReady [color: red ]\n"},
    {"@keyframes f { from { top: 0 } 50% { top: 1px } to { top: 2px } } h1 {a:b}",
     "AtRule [@keyframes f ]\nBlockReady [from { top: 0 } 50% { top: 1px } to { top: 2px } ]\n"
     "SelectorReady [h1 ]\nBlockReady [a:b]\n"},
    {"@media x { a { content: \"}\" } } b {c:d}",
     "AtRule [@media x ]\nBlockReady [a { content: \"}\" ]\nSelectorReady [} b ]\nBlockReady [c:d]\n"},
    {"@media x { a { b: c } ", "AtRule [@media x ]\nBlockReady [a { b: c } ]\n"},
    {"@media x { a { b: c", "AtRule [@media x ]\nBlockReady [a { b: c]\n"},
    {"@import url(a.css);}h1{color:red}", "Selector [@import url(a.css)]\nSelectorReady [h1]\nBlockReady [color:red]\n"},
    // Declaration blocks do not nest: an ordinary rule's block ends at its first "}".
    {"h1 { a { b } c }", "SelectorReady [h1 ]\nBlockReady [a { b ]\nSelector [c }]\n"},
    // Text before a stray ";" is dropped; white space is skipped only before a statement.
    {";; h1 { color: red }", "SelectorReady [ h1 ]\nBlockReady [color: red ]\n"},
    {"a; b {x}", "SelectorReady [ b ]\nBlockReady [x]\n"},
    // Control characters are dropped, not turned into blanks; other bytes are kept.
    {"div\np {x\ty\x7f}", "SelectorReady [divp ]\nBlockReady [xy]\n"},
    {"\xEF\xBB\xBFh1 {a:\xC3\xA9}", "SelectorReady [\xEF\xBB\xBFh1 ]\nBlockReady [a:\xC3\xA9]\n"},
    // Open ends.
    {"h1 { color: red", "SelectorReady [h1 ]\nBlockReady [color: red]\n"},
    {"h1 {", "SelectorReady [h1 ]\n"},
    {"h1 { color: red } h2", "SelectorReady [h1 ]\nBlockReady [color: red ]\nSelector [h2]\n"},
    {"@media x", "AtRule [@media x]\n"},
    {"@page {", "AtRule [@page ]\n"},
    {" \n\t ", "Selector []\n"},
    {"{ color: red }", "SelectorReady []\nBlockReady [color: red ]\n"},
    // Quotes and backslashes are ordinary characters.
    {"h1 { x: \"a}b\"; y: 1 }", "SelectorReady [h1 ]\nBlockReady [x: \"a]\nSelector [ y: 1 }]\n"},
    {"h1 { x: '/*'; y: 1 } h2 { z: 2 }", "SelectorReady [h1 ]\nBlockReady [x: ']\n"},
};
// clang-format on

TEST(ScannerTest, CutsTextIntoStatements) {
    for (const StatementCase& c : StatementCases) {
        SCOPED_TRACE(c.css);
        EXPECT_EQ(Statements(c.css), c.statements);
    }
}

// Long runs are searched several bytes at a time: whatever ends a run is found at every place of one, and
// bytes that only resemble such a byte are taken as they are.
TEST(ScannerTest, FindsTheEndOfARunAtEveryPlace) {
    const std::string filler = "ab\x80\xFF c=d!e*f%g(h)i,j.k#l'm\"n+o~p:q-r";
    for (std::size_t at = 0; at <= filler.size(); ++at) {
        const std::string front = filler.substr(0, at);
        const std::string back = filler.substr(at);
        SCOPED_TRACE(at);
        for (const char* dropped : {"\n", "\x01\x7F", "/* { } ; @ */"}) {
            EXPECT_EQ(Statements(front + dropped + back + "{y}"),
                      "SelectorReady [" + filler + "]\nBlockReady [y]\n");
            EXPECT_EQ(Statements("x{" + front + dropped + back + "}"),
                      "SelectorReady [x]\nBlockReady [" + filler + "]\n");
        }
        EXPECT_EQ(Statements(front + "@" + back + "{y}"),
                  "AtRule [" + front + "@" + back + "]\nBlockReady [y]\n");
        EXPECT_EQ(Statements(front + ";" + back + "{y}"), "SelectorReady [" + back + "]\nBlockReady [y]\n");
        EXPECT_EQ(Statements("x{" + front + ";" + back + "}"),
                  "SelectorReady [x]\nBlockReady [" + front + ";" + back + "]\n");
        EXPECT_EQ(Statements("@m{" + front + "{" + back + "}}"),
                  "AtRule [@m]\nBlockReady [" + front + "{" + back + "}]\n");
    }
}

TEST(ScannerTest, InputIsReadUpToItsTerminator) {
    Scanner scanner;
    EXPECT_FALSE(scanner.SetScannerInput(""));
    EXPECT_FALSE(scanner.SetScannerInput(nullptr));
    EXPECT_TRUE(scanner.ScannerAtEnd());

    std::string text = "h1{a:b}";
    text += '\0';
    text += "h2{c:d}";
    ASSERT_TRUE(scanner.SetScannerInput(text.c_str()));
    EXPECT_EQ(scanner.ScannerInput(), "h1{a:b}");
    EXPECT_EQ(scanner.ScannerCursor(), 0u);
    EXPECT_FALSE(scanner.ScannerAtEnd());
}

TEST(ScannerTest, NewInputRestartsAtItsFirstCharacter) {
    Scanner scanner;
    ASSERT_TRUE(scanner.SetScannerInput("h1 { a: b }"));
    while (!scanner.ScannerAtEnd()) {
        scanner.ScanStatement();
        if (scanner.ScannerState() == ScanState::BlockReady) {
            scanner.SetScannerState(ScanState::Selector);
        }
    }
    // Neither the reset to Selector nor reaching the end clears the token. It goes away with the
    // next scan, which gives "p " below and not "a: b p ".
    EXPECT_EQ(scanner.ScannerToken(), "a: b ");
    ASSERT_TRUE(scanner.SetScannerInput("p {"));
    EXPECT_EQ(scanner.ScannerCursor(), 0u);
    scanner.ScanStatement();
    EXPECT_EQ(scanner.ScannerToken(), "p ");
    EXPECT_EQ(scanner.ScannerState(), ScanState::SelectorReady);
}

// The answer rests on a prefix that is compared without regard to case: five characters for
// "<html", nine for "<!doctype". What follows does not count, so "<htmlx" passes, while a leading
// blank, line break or byte order mark makes the answer false.
TEST(ScannerTest, RecognisesHtmlOnlyAtTheVeryStart) {
    const struct {
        const char* text;
        bool html;
    } cases[] = {
        {"<html>", true},         {"<HTML>", true},
        {"<HtMl lang=en>", true}, {"<html", true},
        {"<htmlx", true},         {"<!DOCTYPE html>", true},
        {"<!doctype", true},      {"<!DocType", true},
        {"<htm", false},          {"<!doctyp", false},
        {"<!doctyp>", false},     {" <html>", false},
        {"\n<!doctype", false},   {"\xEF\xBB\xBF<html>", false},
        {"<head>", false},        {"h1 { }", false},
        {"<!-- x -->", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner scanner;
        ASSERT_TRUE(scanner.SetScannerInput(c.text));
        EXPECT_EQ(scanner.IsHtmlDocument(), c.html);
    }
}

TEST(ScannerTest, SkipCommentsStopsBehindCommentsAndMarkers) {
    const struct {
        const char* text;
        std::size_t cursor;
    } cases[] = {
        {"/**/x", 4},     {"/*/x", 3},      {"/* a *//* b */x", 14},
        {"/*", 2},        {"/* open", 7},   {"/", 0},
        {"x/**/", 0},     {"<!--x", 4},     {"<!--", 0},
        {"-->xy", 3},     {"-->x", 0},      {"<!---->x", 7},
        {"/**/<!--x", 8}, {"<!--/**/x", 4}, {"<!--<!--x", 4},
        {"-->-->x", 3},   {"/**/-->", 4},   {"/**/--> x", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner scanner;
        ASSERT_TRUE(scanner.SetScannerInput(c.text));
        scanner.SkipComments();
        EXPECT_EQ(scanner.ScannerCursor(), c.cursor);
    }
}

}  // namespace
}  // namespace cssfilter
