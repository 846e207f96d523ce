// The CSS parser: turns one CSS text into the rulesets of a stylesheet, in a single pass of the statement
// scanner. Nothing about bad CSS is reported; what does not fit is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "stylesheet/declaration.h"
#include "stylesheet/scanner.h"
#include "stylesheet/selector.h"
#include "stylesheet/stylesheet.h"

namespace cssfilter {

// Parses the zero-terminated UTF-8 `text` (null counts as empty) and adds its rules to `sheet` in source
// order; the sheet is not cleared first. 0 when the text was parsed, with or without any rule; -1 when it is
// empty or an HTML document. Each call has its own scanner, so parses on different threads do not meet. A
// failed allocation leaves as an exception, and the sheet keeps the rules added so far.
std::int32_t ParseStylesheet(const char* text, Stylesheet& sheet);

// Scans the scanner's input statement by statement and adds a rule for each selector text followed by a
// block, when both give something. At-rules are dropped with their blocks. 0, or -1 for an HTML document
// (then nothing is scanned).
std::int32_t ParseRules(Scanner& scanner, Stylesheet& sheet);

// The selectors of a comma-separated selector text, in order. Control characters are skipped; each
// non-empty piece is normalised and becomes the selector CreateSimpleSelector makes of it; empty pieces give
// nothing.
SelectorList ParseSelectorGroup(std::string_view token);

// A piece of two or more characters is trimmed, each run of white space is cut to its first character, and
// the white space around each ">" and "+" is removed ("h1 > p" becomes "h1>p"). A piece of one character is
// left as it is.
void NormalizeSelector(std::string& piece);

// Cuts the inside of a declaration block into name and value pairs and calls `take`(name, value) for each
// pair where both are non-empty, in order. A pair ends at ";" or at the end of the block; its name is
// everything before the first ":", its value everything after it, less a final "!important" (in any case,
// with white space around the "!" and before it). A name keeps letters, digits, "-" and "*", and drops
// everything else; a value keeps letters, digits, bytes from 0x80 up and the characters "#%'(),-./ and the
// double quote, and one blank for each white-space character after its first kept character, and drops
// everything else. Case is kept.
void ForEachDeclarationPair(std::string_view token,
                            const std::function<void(std::string, std::string)>& take);

// The declarations of one block: each pair that ForEachDeclarationPair finds goes through
// AppendDeclaration, which expands shorthands and drops unknown properties and refused values.
DeclarationList ParseDeclarationBlock(std::string_view token);

}  // namespace cssfilter
