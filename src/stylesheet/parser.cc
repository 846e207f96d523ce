#include "stylesheet/parser.h"

#include <algorithm>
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

bool IsNameChar(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '*';
}

// Bytes from 0x80 up are kept as they stand, so a family written in UTF-8 reaches the record whole.
bool IsValueChar(char c) {
    return IsAsciiAlnum(c) || static_cast<unsigned char>(c) >= 0x80 ||
           kValueMarks.find(c) != std::string_view::npos;
}

bool IsCombinator(char c) {
    return c == '>' || c == '+';
}

void CollapseWhiteSpaceRuns(std::string& piece) {
    std::string collapsed;
    collapsed.reserve(piece.size());
    for (const char c : piece) {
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

std::string NameCharacters(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (IsNameChar(c)) {
            name.push_back(c);
        }
    }
    return name;
}

// A further ":" is dropped like any other character a value does not keep.
std::string ValueCharacters(std::string_view text) {
    std::string value;
    for (const char c : text) {
        if (IsValueChar(c)) {
            value.push_back(c);
        } else if (IsCssSpace(c) && !value.empty()) {
            // Each white-space character gives its own blank; runs are not merged.
            value.push_back(' ');
        }
    }
    return value;
}

std::size_t SkipSpaceBackward(std::string_view text, std::size_t end) {
    while (end > 0 && IsCssSpace(text[end - 1])) {
        --end;
    }
    return end;
}

// Importance has no effect on the cascade, so a final "!important" is cut before the value is read, with the
// white space before its "!"; what follows "important" stays. Only the last one is cut.
std::string WithoutImportant(std::string_view raw) {
    constexpr std::string_view important = "important";
    const std::size_t word_end = SkipSpaceBackward(raw, raw.size());
    if (word_end < important.size() ||
        !EqualsIgnoringCase(raw.substr(word_end - important.size(), important.size()), important)) {
        return std::string(raw);
    }
    const std::size_t bang_end = SkipSpaceBackward(raw, word_end - important.size());
    if (bang_end == 0 || raw[bang_end - 1] != '!') {
        return std::string(raw);
    }
    const std::size_t cut = SkipSpaceBackward(raw, bang_end - 1);
    std::string kept(raw.substr(0, cut));
    kept.append(raw.substr(word_end));
    return kept;
}

void AppendSelector(SelectorList& selectors, std::string& piece) {
    if (piece.empty()) {
        return;
    }
    NormalizeSelector(piece);
    selectors.push_back(CreateSimpleSelector(std::move(piece)));
    piece.clear();
}

}  // namespace

std::int32_t ParseStylesheet(const char* text, Stylesheet& sheet) {
    Scanner scanner;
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
    AppendSelector(selectors, piece);
    return selectors;
}

void NormalizeSelector(std::string& piece) {
    if (piece.size() < 2) {
        return;
    }
    TrimLeft(piece);
    TrimRight(piece);
    CollapseWhiteSpaceRuns(piece);
    RemoveWhiteSpaceAroundCombinators(piece);
}

void ForEachDeclarationPair(std::string_view token,
                            const std::function<void(std::string, std::string)>& take) {
    while (!token.empty()) {
        const std::size_t end = std::min(token.find(';'), token.size());
        const std::string_view declaration = token.substr(0, end);
        token.remove_prefix(std::min(end + 1, token.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string name = NameCharacters(declaration.substr(0, colon));
        std::string value = ValueCharacters(WithoutImportant(declaration.substr(colon + 1)));
        if (!name.empty() && !value.empty()) {
            take(std::move(name), std::move(value));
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
