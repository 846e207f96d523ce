/*
 * Checks the parser from whole texts down to its single steps. ParseStylesheet appends the rules
 * of a text to a Stylesheet, and ParseRules does the same from a Scanner that already holds its
 * input. Beneath them, ParseSelectorGroup and NormalizeSelector turn selector text into selectors,
 * while ForEachDeclarationPair splits a block into names and values that ParseDeclarationBlock
 * hands to the intake. Tables compare complete dumps, other tests move a mark through each place
 * of a long text, and the last ones parse on two threads and over a folder of style sheets.
 */
#include "stylesheet/parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "stylesheet/scanner.h"
#include "stylesheet/selector.h"
#include "stylesheet/stylesheet.h"
#include "support/stylesheet_dump.h"
#include "support/test_paths.h"

namespace cssfilter {
namespace {

// Uses EXPECT because the ASSERT macros need a function that returns void. A refused text is
// therefore recorded as a failure and its dump is still compared.
std::string ParsedDump(const std::string& css) {
    Stylesheet sheet;
    EXPECT_EQ(ParseStylesheet(css.c_str(), sheet), 0);
    return test::DumpStylesheet(sheet);
}

struct SheetCase {
    const char* css;
    const char* dump;
};

// clang-format off
const SheetCase SheetCases[] = {
    {"h1 { color: red }", "h1 {\n  color: red\n}\n"},
    {"h1, h2 { color: red }", "h1, h2 {\n  color: red\n}\n"},
    {"h1 { color: red; display: block } p { color: blue }",
     "h1 {\n  color: red\n  display: block\n}\np {\n  color: blue\n}\n"},
    // At-rules are dropped with their blocks, whatever stands around them.
    {"@import url(a.css); h1 { color: red }", "h1 {\n  color: red\n}\n"},
    {"h1 { color: red } @page { margin: 1cm }", "h1 {\n  color: red\n}\n"},
    {"@page { margin: 1cm }", ""},
    {"@font-face { font-family: x } h1 { color: red }", "h1 {\n  color: red\n}\n"},
    {"@media print { h1 { color: red } } h2 { color: blue }", "h2 {\n  color: blue\n}\n"},
    {"@media print { h1 { color: red } h2 { color: blue } } h3 { color: green }",
     "h3 {\n  color: green\n}\n"},
    {"@media x { a{b:c} d{e:f} } p{color:red}", "p {\n  color: red\n}\n"},
    {"@media print { h1 { color: red } h2 { color: blue } }", ""},
    {"@supports (x) { @media y { a { color: red } } } b { color: red }", "b {\n  color: red\n}\n"},
    {"@media x { /* } */ a { color: red } } b { color: red }", "b {\n  color: red\n}\n"},
    {"@keyframes f { from { top: 0 } 25% { top: 1px } to { top: 2px } } h1 { color: red }",
     "h1 {\n  color: red\n}\n"},
    {"@import url(a.css);}h1{color:red}", "h1 {\n  color: red\n}\n"},
    {"@charset \"utf-8\";} h1 { color: red }", "h1 {\n  color: red\n}\n"},
    // Open ends.
    {"h1 { color: red", "h1 {\n  color: red\n}\n"},
    {"h1 { color: red } h2", "h1 {\n  color: red\n}\n"},
    {"h1 { color: red } h2 {", "h1 {\n  color: red\n}\n"},
    // Comments and markers.
    {"/* a */ h1 /* b */ { /* c */ color: red; }", "h1 {\n  color: red\n}\n"},
    {"h1 /*/ x */ { color: red }", "h1 x */ {\n  color: red\n}\n"},
    {"<!-- h1 { color: red } -->", "h1 {\n  color: red\n}\n"},
    {"h1 { color: red } /* never closed { color: blue }", "h1 {\n  color: red\n}\n"},
    // Selector texts: control characters dropped, other bytes kept, groups and normalisation.
    {"div\np { color: red }", "divp {\n  color: red\n}\n"},
    {"\xEF\xBB\xBFh1 { color: red }", "\xEF\xBB\xBFh1 {\n  color: red\n}\n"},
    {"caf\xC3\xA9 { color: red }", "caf\xC3\xA9 {\n  color: red\n}\n"},
    {"h1 > p, h1+p, h1  p, h1 ~ p { color: red }", "h1>p, h1+p, h1 p, h1 ~ p {\n  color: red\n}\n"},
    {"h1, { color: red }", "h1,   {\n  color: red\n}\n"},
    {"h1,,h2 { color: red }", "h1, h2 {\n  color: red\n}\n"},
    {"p.note, #main, * { color: red }", "p.note, #main, * {\n  color: red\n}\n"},
    // Declarations: names in any case, values keep theirs; the trailing blank goes.
    {"h1 { color : red }", "h1 {\n  color: red\n}\n"},
    {"h1 { COLOR: Red }", "h1 {\n  color: Red\n}\n"},
    {"h1 { Col\xC3\xA9OR: Red; MARGIN-left: 1pt }", "h1 {\n  color: Red\n  margin-left: 1pt\n}\n"},
    {"h1 { a: ; color: red; x: 1 }", "h1 {\n  color: red\n}\n"},
    {"h1 { color: red; color: blue }", "h1 {\n  color: red\n  color: blue\n}\n"},
    // Malformed CSS is dropped silently.
    {"{ color: red }", ""},
    {";; h1 { color: red }", "h1 {\n  color: red\n}\n"},
    {"h1 { x: 1 } h2 { color: red }", "h2 {\n  color: red\n}\n"},
    {"h1 { } h2 { color: blue }", "h2 {\n  color: blue\n}\n"},
    {"} h1 { color: red }", "} h1 {\n  color: red\n}\n"},
    {"h1 { color: red; x: \"a}b\"; color: blue }", "h1 {\n  color: red\n}\n"},
    {"h1 color: red; h2 { color: blue }", "h2 {\n  color: blue\n}\n"},
    {" <html> { color: red }", "<html> {\n  color: red\n}\n"},
    {"   ", ""},
};
// clang-format on

TEST(ParseStylesheetTest, BuildsRulesInSourceOrder) {
    // An empty dump means that the text was accepted but gave no rule. That holds for text of
    // blanks only and for a block such as "h1 { x: 1 }", whose single declaration is refused; an
    // unknown name beside accepted ones costs just its own pair.
    for (const SheetCase& c : SheetCases) {
        SCOPED_TRACE(c.css);
        EXPECT_EQ(ParsedDump(c.css), c.dump);
    }
}

TEST(ParseStylesheetTest, RefusesEmptyTextsAndHtmlDocuments) {
    // The beginning is compared without regard to case, and a valid rule behind it does not help.
    // Only the very start counts: the table above has " <html> { color: red }", where one leading
    // blank makes "<html>" a selector.
    for (const char* text : {"", "<html><body>", "<HTML>", "<!DOCTYPE html>",
                             "<!doctype html> h1 { color: red }", "<Html> h1 { color: red }"}) {
        SCOPED_TRACE(text);
        Stylesheet sheet;
        EXPECT_EQ(ParseStylesheet(text, sheet), -1);
        EXPECT_TRUE(sheet.rules.empty());
    }
    Stylesheet sheet;
    EXPECT_EQ(ParseStylesheet(nullptr, sheet), -1);
}

TEST(ParseStylesheetTest, AddsToTheSheetWithoutClearingIt) {
    Stylesheet sheet;
    ASSERT_EQ(ParseStylesheet("h1 { color: red }", sheet), 0);
    ASSERT_EQ(ParseStylesheet("h2 { color: blue }", sheet), 0);
    EXPECT_EQ(test::DumpStylesheet(sheet), "h1 {\n  color: red\n}\nh2 {\n  color: blue\n}\n");
    // The lookup by element name has to see the rules of the second call too, not only the rule
    // list.
    EXPECT_EQ(sheet.CascadeFor("h2")->Value(PropertyId::Color), "blue");
}

TEST(ParseStylesheetTest, SelectorsKeepTheirKinds) {
    Stylesheet sheet;
    ASSERT_EQ(ParseStylesheet("p.note, div#main, *, h1 p { color: red }", sheet), 0);
    // A group of four selectors makes one rule that holds them in source order, not four rules.
    ASSERT_EQ(sheet.rules.size(), 1u);
    const SelectorList& selectors = sheet.rules[0]->selectors;
    ASSERT_EQ(selectors.size(), 4u);
    EXPECT_EQ(selectors[0]->Kind(), SelectorKind::Dot);
    EXPECT_EQ(selectors[1]->Kind(), SelectorKind::Hash);
    EXPECT_EQ(selectors[2]->Kind(), SelectorKind::Wildcard);
    EXPECT_EQ(selectors[3]->Kind(), SelectorKind::Simple);
}

TEST(ParseRulesTest, RefusesHtmlBeforeScanningAnything) {
    Scanner scanner;
    ASSERT_TRUE(scanner.SetScannerInput("<!DOCTYPE html>"));
    // Sets a state other than the one expected at the end, so the last check shows that ParseRules
    // puts the scanner back to Selector even when it refuses the text. The cursor at 0 shows that
    // nothing was scanned.
    scanner.SetScannerState(ScanState::BlockReady);
    Stylesheet sheet;
    EXPECT_EQ(ParseRules(scanner, sheet), -1);
    EXPECT_EQ(scanner.ScannerCursor(), 0u);
    EXPECT_EQ(scanner.ScannerState(), ScanState::Selector);
}

TEST(ParseRulesTest, LeavesTheScannerAtTheEndWithTheLastPiece) {
    Scanner scanner;
    ASSERT_TRUE(scanner.SetScannerInput("h1 { color: red } h2 { color: blue }"));
    Stylesheet sheet;
    EXPECT_EQ(ParseRules(scanner, sheet), 0);
    EXPECT_TRUE(scanner.ScannerAtEnd());
    // The last block's text stays in the token after the parse, with the blank that stood before
    // the closing brace.
    EXPECT_EQ(scanner.ScannerToken(), "color: blue ");
    EXPECT_EQ(sheet.rules.size(), 2u);
}

TEST(ParseSelectorGroupTest, CutsAtCommasAndNormalisesEachPiece) {
    const struct {
        const char* token;
        const char* selectors;
    } cases[] = {
        {"h1", "h1"},
        {"h1, h2", "h1, h2"},
        {" h1 ,h2 ", "h1, h2"},
        {"h1,,h2", "h1, h2"},
        {",h1,", "h1"},
        {"", ""},
        {",", ""},
        // A piece of one character is kept as it is; one of white space only is trimmed to nothing.
        {"h1, ", "h1,  "},
        {"h1,  ", "h1, \"\""},
        {"h1\n,\x7fh2\t", "h1, h2"},
        {"a\x01 b", "a b"},
    };
    // Empty pieces between commas vanish, so "h1,,h2" gives two selectors and "," gives none.
    // Control characters go before a piece is normalised: the newline, the 0x7F and the tab leave
    // plain "h1, h2".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // The dump writes an empty selector as a pair of quotes, which tells a piece trimmed to
        // nothing apart from a piece that was dropped.
        EXPECT_EQ(test::DumpSelectors(ParseSelectorGroup(c.token)), c.selectors);
    }
}

TEST(NormalizeSelectorTest, TrimsCollapsesAndJoinsCombinators) {
    const struct {
        const char* piece;
        const char* normalised;
    } cases[] = {
        {"h1 > p", "h1>p"},
        {"h1+p", "h1+p"},
        {"h1  p", "h1 p"},
        {"h1 ~ p", "h1 ~ p"},
        {"  h1  ", "h1"},
        {" ", " "},
        {">", ">"},
        {"  ", ""},
        {"> p", ">p"},
        {"a + b > c", "a+b>c"},
        {"a >  > b", "a>>b"},
        {"a \t b", "a b"},
        {"a\t>\tb", "a>b"},
        {"a >+ b", "a>+b"},
        {"+ a", "+a"},
        {"a >", "a>"},
        {"ul li  a", "ul li a"},
        {"a:hover ", "a:hover"},
        // What comes after a stretch that is left as it is.
        {"a b>c d  e", "a b>c d e"},
        {"a\tb c > d", "a\tb c>d"},
        {"ul>li+a >b", "ul>li+a>b"},
        {"a b\t\tc", "a b\tc"},
    };
    // A run of white space shrinks to its first character: "a \t b" keeps the blank and "a b\t\tc"
    // keeps a tab. White space around ">" and "+" goes altogether, but "~" is treated as an
    // ordinary character and keeps its blanks. A piece of one character is returned untouched, so
    // " " stays while "  " becomes empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        // The function changes its argument in place, so it works on a copy of the table's text.
        std::string piece = c.piece;
        NormalizeSelector(piece);
        EXPECT_EQ(piece, c.normalised);
    }
}

// Long pieces are searched several bytes at a time: a mark is found at every place, and bytes that only
// resemble marks (other control bytes, bytes from 0x80 up) move along as ordinary characters.
TEST(NormalizeSelectorTest, FindsMarksAtEveryPlaceOfALongPiece) {
    // The bytes 0x08 and 0x0E stand directly beside the white space range 0x09 to 0x0D, so a
    // search whose bounds are off by one would take them for marks.
    const std::string filler = "a\x01\x08\x80\xFF\x0E=*b.c#d-e_f";
    // Runs up to and including the size, so that the mark also stands behind the whole filler.
    for (std::size_t at = 0; at <= filler.size(); ++at) {
        // The "x" here and the "y" below keep the mark away from both ends of the piece, where
        // white space would be trimmed instead of collapsed.
        const std::string front = filler.substr(0, at) + "x";
        const std::string back = "y" + filler.substr(at);
        // A single newline is expected back unchanged: one white space character between ordinary
        // ones is left as it is, and only runs and joined combinators shrink.
        for (const auto& [mark, joined] : {std::pair{"  ", " "}, std::pair{" > ", ">"}, std::pair{"\t+", "+"},
                                           std::pair{"\n", "\n"}, std::pair{"\r \r", "\r"}}) {
            std::string piece = front + mark + back;
            NormalizeSelector(piece);
            EXPECT_EQ(piece, front + joined + back) << at << ' ' << joined;
        }
    }
}

// Joins the pairs in the order they are handed over, so an empty result means that the callback
// was not called at all.
std::string Pairs(const std::string& token) {
    std::string text;
    ForEachDeclarationPair(
        token, [&text](std::string name, std::string value) { text += "[" + name + "=" + value + "]"; });
    return text;
}

TEST(ForEachDeclarationPairTest, KeepsOnlyTheCharactersOfNamesAndValues) {
    const struct {
        const char* token;
        const char* pairs;
    } cases[] = {
        {"color: red", "[color=red]"},
        {"color : red ", "[color=red ]"},
        {"COLOR: Red", "[COLOR=Red]"},
        {"margin: 1pt  2pt", "[margin=1pt  2pt]"},
        {"a: b\n\nc", "[a=b  c]"},
        {"color:\n\n red", "[color=red]"},
        {"background: url(a:b)", "[background=url(ab)]"},
        {"x: \"#%'(),-./", "[x=\"#%'(),-./]"},
        {"w: a_b@c+d*e\\f{g}h!i;j", "[w=abcdefghi]"},
        {"font-family: Caf\xC3\xA9 X", "[font-family=Caf\xC3\xA9 X]"},
        {"font-family: '\xE5\xAE\x8B\xE4\xBD\x93'", "[font-family='\xE5\xAE\x8B\xE4\xBD\x93']"},
        {"font-family: \xC3(\xFF\x80", "[font-family=\xC3(\xFF\x80]"},
        {"col\xC3\xA9or: red", "[color=red]"},
        {"my_prop: 1; *zoom: 1", "[myprop=1][*zoom=1]"},
        {"font size: 12pt", "[fontsize=12pt]"},
        {"a: ; color: red; x: 1", "[color=red][x=1]"},
        {"color:red;;", "[color=red]"},
        {"color red; : red; a:", ""},
        {"a:b:c", "[a=bc]"},
        {"a:\t b c", "[a=b c]"},
        {"a: b\tc ", "[a=b c ]"},
        {"a: \t_ b", "[a=b]"},
        {"a: \t ", ""},
        {"a: 1; b: 2;", "[a=1][b=2]"},
        {"", ""},
        {";", ""},
    };
    // A pair needs a name and a value, so "color red", ": red" and "a:" give none. In a value each
    // tab or newline becomes one blank ("b\n\nc" gives "b  c"), leading white space goes and
    // trailing white space stays. Leading white space ends only at the first kept character: in
    // "a: \t_ b" the dropped "_" does not end it, and the value is "b". Further colons are
    // dropped, so "url(a:b)" becomes "url(ab)".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(Pairs(c.token), c.pairs);
    }
}

// A final "!important" is cut with the white space before its "!", before the value keeps its characters.
TEST(ForEachDeclarationPairTest, CutsAFinalImportant) {
    const struct {
        const char* token;
        const char* pairs;
    } cases[] = {
        {"color: red !important", "[color=red]"},
        {"font-family: Arial !important", "[font-family=Arial]"},
        {"margin: 1px !IMPORTANT", "[margin=1px]"},
        {"color: red ! important", "[color=red]"},
        {"color: red  !  ImPortant  ", "[color=red  ]"},
        {"width: 10px!important; color: red !important", "[width=10px][color=red]"},
        {"color:!important", ""},
        {"color: !important", ""},
        {"color: red !importantx", "[color=red importantx]"},
        {"color: red important", "[color=red important]"},
        {"color: red !important x", "[color=red important x]"},
        {"color: red !important !important", "[color=red important]"},
        {"color: red !!important", "[color=red ]"},
        {"color: red !impor tant", "[color=red impor tant]"},
        {"a: b !important: c", "[a=b important c]"},
        {"a: b: c !important", "[a=b c]"},
    };
    // Only one mark at the very end is cut. "red !important !important" loses the last, and the
    // first then merely loses its "!", leaving "red important". "red !!important" leaves "red !",
    // whose "!" is dropped while the blank stays. If nothing remains, as in "color: !important",
    // there is no pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(Pairs(c.token), c.pairs);
    }
}

TEST(ForEachDeclarationPairTest, ControlCharactersInTheTextNeverReachAValue) {
    Scanner scanner;
    ASSERT_TRUE(scanner.SetScannerInput("h1 { margin: 1pt\t2pt }"));
    // The first scan reads the selector and the second the block; the state is checked before the
    // token is used as a block.
    scanner.ScanStatement();
    scanner.ScanStatement();
    ASSERT_EQ(scanner.ScannerState(), ScanState::BlockReady);
    // The scanner has already dropped the tab, so the two lengths run together. Handed over
    // directly, a tab would have become a blank, as "a: b\tc" shows in the table above.
    EXPECT_EQ(Pairs(scanner.ScannerToken()), "[margin=1pt2pt ]");
}

// Names are taken several bytes at a time: a byte that no name keeps, or the ":" that ends the name, is found
// at every place of a long one, and case is folded for the sheet's parse only.
TEST(ForEachDeclarationPairTest, FindsWhereALongNameStopsAtEveryPlace) {
    const std::string name = "BORDER-bottom-COLOR*9";
    // The name has 21 characters, so the mark is tried at 22 places, from before the first
    // character to behind the last.
    for (std::size_t at = 0; at <= name.size(); ++at) {
        SCOPED_TRACE(at);
        const std::string front = name.substr(0, at);
        const std::string back = name.substr(at);
        for (const char* dropped : {"_", " ", "\xC3\xA9", "@"}) {
            // The name is handed over in the case written; the folding to lower case shows only in
            // the second loop, which goes through ParseDeclarationBlock.
            EXPECT_EQ(Pairs("  " + front + dropped + back + ": red"), "[" + name + "=red]");
        }
        // A value keeps no "*" and no further ":".
        std::string value = back.empty() ? "red" : back + " red";
        std::erase(value, '*');
        // The first colon ends the name and the rest is value. With at = 6 the name is "BORDER"
        // and the value "-bottom-COLOR9 red", without its "*" and second colon. With at = 0 there
        // is no name and so no pair.
        EXPECT_EQ(Pairs(front + ":" + back + ": red"), front.empty() ? "" : "[" + front + "=" + value + "]");
        // What stands before the ";" has no colon and gives no pair; the name starts afresh behind
        // it.
        EXPECT_EQ(Pairs(front + ";" + back + ": red"), back.empty() ? "" : "[" + back + "=red]");
    }
    // 19 is the length of "BORDER-Bottom-COLOR", so the last round puts the "_" directly before
    // the colon. The 2 added below skips the leading blanks.
    for (std::size_t at = 0; at <= 19; ++at) {
        std::string block = "  BORDER-Bottom-COLOR: red";
        block.insert(2 + at, "_");
        EXPECT_EQ(test::DumpDeclarations(ParseDeclarationBlock(block)), "border-bottom-color: red\n") << at;
    }
}

// A value kept as it is is handed on as it stands in the block: a byte that a value drops or changes, or the
// ";" that ends it, is found at every place of a long one, and the bytes it keeps stay as they are.
TEST(ForEachDeclarationPairTest, FindsWhereALongValueChangesAtEveryPlace) {
    const std::string value = "Ab-9.5%(x,y) 'q'\"#/\xC3\xA9zZ";
    // One of the splits falls between the two bytes of the non-ASCII character, which shows that
    // bytes are kept or dropped singly and not as whole characters.
    for (std::size_t at = 0; at <= value.size(); ++at) {
        SCOPED_TRACE(at);
        const std::string front = value.substr(0, at);
        const std::string back = value.substr(at);
        // These bytes vanish without a trace, 0x7F included, whereas a tab, tried further down,
        // leaves a blank.
        for (const char* dropped : {"_", "!", "*", "@", "\x7F", "`", "{"}) {
            EXPECT_EQ(Pairs("a: " + front + dropped + back), "[a=" + value + "]");
        }
        // Leading white space is no part of a value.
        const auto withoutLeadingBlanks = [](const std::string& text) {
            // For an empty text the search gives npos, which substr would refuse with an
            // exception; the smaller of npos and the size gives an empty result instead.
            return text.substr(std::min(text.find_first_not_of(' '), text.size()));
        };
        // With an empty front the tab belongs to the leading white space and goes; elsewhere it
        // becomes a blank, even at the very end of the value.
        EXPECT_EQ(Pairs("a: " + front + "\t" + back),
                  "[a=" + (front.empty() ? back : front + " " + back) + "]");
        // At the split before the blank in the middle, the value of "b" starts with that blank, so
        // the expected text has to lose it too.
        EXPECT_EQ(Pairs("a: " + front + ";b:" + back),
                  (front.empty() ? "" : "[a=" + front + "]") +
                      (back.empty() ? "" : "[b=" + withoutLeadingBlanks(back) + "]"));
    }
}

TEST(ParseDeclarationBlockTest, HandsEachPairToTheIntake) {
    EXPECT_EQ(test::DumpDeclarations(ParseDeclarationBlock("Color: Red; x: 1; display: block")),
              "color: Red\ndisplay: block\n");
    // Three ways to end with nothing: "x: 1" makes a pair that the intake refuses, while ": red"
    // and "color:" make no pair.
    EXPECT_TRUE(ParseDeclarationBlock("x: 1; : red; color:").empty());
}

// Bytes beyond ASCII reach the value checks, which still refuse them in keywords, colours and lengths.
TEST(ParseDeclarationBlockTest, ValueChecksRefuseBytesBeyondAsciiOutsideFamilies) {
    // The literal is broken before "d" and "ck" because a hex escape takes in all hex digits that
    // follow; unbroken, "\xA9" would swallow the "d" or the "c". Of the two families only the
    // first is stored, and both final "!important" marks are gone.
    EXPECT_EQ(test::DumpDeclarations(
                  ParseDeclarationBlock("color: r\xC3\xA9"
                                        "d; width: 10\xC3\xA9px; display: bl\xC3\xA9"
                                        "ck; text-align: \xC3\xA9; "
                                        "font-family: Caf\xC3\xA9, serif !important; z-index: 5 !important")),
              "font-family: Caf\xC3\xA9\nz-index: 5\n");
}

// Many rules of several kinds, so that two threads scanning at once would disturb each other's results if
// they shared any state.
std::string GeneratedSheet(const std::string& prefix, int rules) {
    std::ostringstream css;
    for (int i = 0; i < rules; ++i) {
        // Each round writes one rule with two selectors and one @media block. The parser drops the
        // latter, so a sheet made with 300 gives exactly 300 rules.
        css << "/* rule " << i << " */ " << prefix << i << ", " << prefix << "x" << i << " > p { color: red; "
            << "display: block }\n@media print { " << prefix << " { color: blue } }\n";
    }
    return css.str();
}

TEST(ParseStylesheetTest, ParsesOnTwoThreadsAtOnce) {
    const std::string texts[2] = {GeneratedSheet("h", 300), GeneratedSheet("div.note", 200)};
    std::string expected[2];
    // The expected dumps are made one after the other before a thread starts, so they cannot
    // suffer from the sharing that the test looks for.
    for (int i = 0; i < 2; ++i) {
        expected[i] = ParsedDump(texts[i]);
    }
    // If both dumps were equal, results mixed up between the threads would go unnoticed.
    ASSERT_NE(expected[0], expected[1]);
    constexpr int Rounds = 20;
    // Each thread writes its own element only, and the main thread reads them after the joins, so
    // the counters need no lock.
    int mismatches[2] = {0, 0};
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value because the loop variable changes while the threads
            // run. What is captured by reference outlives the joins below.
            threads.emplace_back([&, i] {
                for (int round = 0; round < Rounds; ++round) {
                    Stylesheet sheet;
                    if (ParseStylesheet(texts[i].c_str(), sheet) != 0 ||
                        test::DumpStylesheet(sheet) != expected[i]) {
                        ++mismatches[i];
                    }
                }
            });
        }
        // A thread that is still joinable when destroyed ends the program, so both are joined
        // before the vector goes out of scope.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
    Stylesheet sheet;
    ASSERT_EQ(ParseStylesheet(texts[0].c_str(), sheet), 0);
    EXPECT_EQ(sheet.rules.size(), 300u);
}

// The declaration blocks that follow a selector text, counted with the parser's own state handling.
std::size_t SelectorBlocks(const std::string& text) {
    Scanner scanner;
    if (!scanner.SetScannerInput(text.c_str())) {
        return 0;
    }
    std::size_t blocks = 0;
    do {
        // Taken before the scan, which changes the state. A block counts only when the scan that
        // read it began with a selector ready, so a block without a selector in front adds
        // nothing.
        const ScanState started = scanner.ScannerState();
        scanner.ScanStatement();
        if (scanner.ScannerState() == ScanState::BlockReady) {
            blocks += started == ScanState::SelectorReady ? 1 : 0;
            // Resetting the state after a block is left to the caller, so that the next scan looks
            // for a selector again.
            scanner.SetScannerState(ScanState::Selector);
        }
    } while (!scanner.ScannerAtEnd());
    return blocks;
}

TEST(ParseStylesheetTest, ParsesEveryCorpusFile) {
    const std::filesystem::path corpus = test::CorpusDir();
    // Without a corpus the test is skipped, not failed. A folder that exists but holds no ".css"
    // file does fail, at the count of files at the end.
    if (corpus.empty()) {
        GTEST_SKIP() << "no corpus of real-world style sheets beside the repository";
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".css") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode hands the bytes over as they are, without any translation of line ends.
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Stylesheet sheet;
        // A refused file ends the test at once; the trace above gives its name.
        ASSERT_EQ(ParseStylesheet(text.c_str(), sheet), 0);
        // Every rule needs a block of its own; blocks without a declaration the intake accepts (custom
        // properties, "content") give no rule.
        const auto braces = static_cast<std::size_t>(std::count(text.begin(), text.end(), '{'));
        const std::size_t blocks = SelectorBlocks(text);
        // The braces also include those of at-rules and comments, so they are only an upper bound
        // for the blocks, as the blocks are for the rules.
        EXPECT_LE(blocks, braces);
        EXPECT_LE(sheet.rules.size(), blocks);
        if (braces > 0) {
            EXPECT_GT(sheet.rules.size(), 0u);
        }
        // At-rule blocks are skipped whole: no closing brace of one reaches a selector, and no rule of a
        // keyframes block becomes a rule of the sheet.
        for (const auto& rule : sheet.rules) {
            for (const auto& selector : rule->selectors) {
                const std::string name = selector->Text();
                EXPECT_EQ(name.find('}'), std::string::npos) << name;
                EXPECT_TRUE(name != "from" && name != "to" && name.back() != '%') << name;
            }
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace cssfilter
