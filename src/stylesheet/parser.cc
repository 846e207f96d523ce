/*
 * Drives a Scanner over the CSS text in a loop, where the state reached after each scan tells what
 * the token holds. A selector text is split at its commas and its selectors are held until the
 * next pass brings the block, which is cut into name and value pairs for AppendDeclaration; if
 * both lists have entries, they become one rule of the sheet. The loop must put the scanner back
 * to Selector after each block. Selector pieces are normalised before the selectors are made,
 * because matching later compares exact texts.
 */
#include "stylesheet/parser.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "stylesheet/declaration_intake.h"
#include "stylesheet/ruleset.h"
#include "vocabulary/char_class.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {

namespace {

// The characters a declaration value keeps besides letters and digits.
constexpr std::string_view kValueMarks = "\"#%'(),-./";

// A refused character is dropped while the name goes on, so "_width" is collected as "width".
bool IsNameChar(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '*';
}

bool IsValueChar(char c) {
    return IsAsciiAlnum(c) || kValueMarks.find(c) != std::string_view::npos;
}

bool IsCombinator(char c) {
    return c == '>' || c == '+';
}

void CollapseWhiteSpaceRuns(std::string& piece) {
    std::string collapsed;
    collapsed.reserve(piece.size());
    for (const char c : piece) {
        // Dropped only when the last kept character is white space too, so the first of a run
        // stays, whichever kind it is.
        if (!(IsCssSpace(c) && !collapsed.empty() && IsCssSpace(collapsed.back()))) {
            collapsed.push_back(c);
        }
    }
    piece = std::move(collapsed);
}

// After the runs are collapsed, one white-space character at most stands on each side. One pass, so a long
// selector text costs no more than its length.
void RemoveWhiteSpaceAroundCombinators(std::string& piece) {
    std::string joined;
    joined.reserve(piece.size());
    bool after_combinator = false;
    for (const char c : piece) {
        // Skips the one blank behind a combinator; the blank before it was already stored and is
        // popped below. "h1 > p" grows as "h1 ", then "h1>", then "h1>p".
        if (after_combinator && IsCssSpace(c)) {
            after_combinator = false;
            continue;
        }
        after_combinator = IsCombinator(c);
        if (after_combinator && !joined.empty() && IsCssSpace(joined.back())) {
            joined.pop_back();
        }
        joined.push_back(c);
    }
    piece = std::move(joined);
}

void AppendSelector(SelectorList& selectors, std::string& piece) {
    if (piece.empty()) {
        return;
    }
    NormalizeSelector(piece);
    selectors.push_back(CreateSimpleSelector(std::move(piece)));
    // A moved-from string has no specified content, so it is cleared before the caller collects
    // the next piece in it.
    piece.clear();
}

}  // namespace

std::int32_t ParseStylesheet(const char* text, Stylesheet& sheet) {
    Scanner scanner;
    // White space alone is not empty input: it is scanned, adds no rule and gives 0.
    if (!scanner.SetScannerInput(text)) {
        return -1;
    }
    return ParseRules(scanner, sheet);
}

std::int32_t ParseRules(Scanner& scanner, Stylesheet& sheet) {
    scanner.SetScannerState(ScanState::Selector);
    if (scanner.IsHtmlDocument()) {
        return -1;
    }
    SelectorList selectors;
    DeclarationList declarations;
    do {
        // Read before the scan, because a rule's block and an at-rule's block both end in
        // BlockReady and differ only in the state they started from.
        const ScanState started = scanner.ScannerState();
        scanner.ScanStatement();
        const ScanState reached = scanner.ScannerState();
        if (reached == ScanState::SelectorReady) {
            selectors = ParseSelectorGroup(scanner.ScannerToken());
        } else if (reached == ScanState::BlockReady) {
            // An at-rule's block is dropped unread.
            if (started == ScanState::SelectorReady) {
                declarations = ParseDeclarationBlock(scanner.ScannerToken());
                if (!selectors.empty() && !declarations.empty()) {
                    sheet.AddRuleset(MakeRuleset(selectors, declarations));
                }
            }
            // In any state but Selector, ScanStatement reads a block, so without this the next
            // selector text would be taken for one.
            scanner.SetScannerState(ScanState::Selector);
        }
    } while (!scanner.ScannerAtEnd());
    return 0;
}

// A piece counts as empty before it is normalised, so a piece of white space gives a selector all the same.
SelectorList ParseSelectorGroup(std::string_view token) {
    SelectorList selectors;
    std::string piece;
    for (const char c : token) {
        if (IsControlChar(c)) {
            continue;
        }
        if (c == ',') {
            AppendSelector(selectors, piece);
        } else {
            piece.push_back(c);
        }
    }
    // No comma follows the last piece, so it is added here; after a trailing comma it is empty and
    // adds nothing.
    AppendSelector(selectors, piece);
    return selectors;
}

void NormalizeSelector(std::string& piece) {
    if (piece.size() < 2) {
        return;
    }
    TrimLeft(piece);
    TrimRight(piece);
    // Must come before the combinator step, which removes a single white-space character on each
    // side: "h1  >  p" becomes "h1 > p" here and "h1>p" there.
    CollapseWhiteSpaceRuns(piece);
    RemoveWhiteSpaceAroundCombinators(piece);
}

void ForEachDeclarationPair(std::string_view token,
                            const std::function<void(std::string, std::string)>& take) {
    std::string name;
    std::string value;
    bool in_value = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        // A later ":" in the same pair is dropped and changes nothing else, so "a:b:c" gives name
        // "a" and value "bc".
        if (c == ':') {
            in_value = true;
        } else if (!in_value) {
            if (IsNameChar(c)) {
                name.push_back(c);
            }
        } else if (IsValueChar(c)) {
            value.push_back(c);
        } else if (IsCssSpace(c) && !value.empty()) {
            // Each white-space character gives its own blank; runs are not merged.
            value.push_back(' ');
        }
        // Tested after the character is stored, so a last pair without ";" keeps its final
        // character. White space before the ";" stays in the value: "color: red ;" gives "red ".
        if (c == ';' || i + 1 == token.size()) {
            if (!name.empty() && !value.empty()) {
                take(std::move(name), std::move(value));
            }
            name.clear();
            value.clear();
            in_value = false;
        }
    }
}

DeclarationList ParseDeclarationBlock(std::string_view token) {
    DeclarationList declarations;
    ForEachDeclarationPair(token, [&declarations](std::string name, std::string value) {
        AppendDeclaration(declarations, std::move(name), std::move(value));
    });
    return declarations;
}

}  // namespace cssfilter
