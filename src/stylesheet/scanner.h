// The statement scanner of the CSS parser: cuts a CSS text into selector texts, declaration blocks and
// at-rules, skipping comments and the "<!--" and "-->" markers.
//
// It knows no strings or escapes: quotes, backslashes and parentheses are ordinary characters, so a ";" or
// "}" inside quotes still ends a declaration or a block and a "/*" inside quotes opens a comment. Only an
// at-rule's block nests: it is skipped whole, with the rules it holds.
// Control characters (0x00 to 0x1F and 0x7F) are dropped wherever they stand.
//
// One Scanner serves one parse and holds all its state, so parses on different threads never meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cssfilter {

// Where the scanner stands between statements.
enum class ScanState : std::int32_t {
    // Collecting the text of a statement; every statement after a block starts here.
    Selector = 1,
    // A selector text ended at "{"; the next statement is its declaration block.
    SelectorReady = 2,
    // A declaration block ended at "}" or at the end of the text.
    BlockReady = 4,
    // The statement being collected holds "@"; after its "{" the next statement is the at-rule's block.
    AtRule = 6,
};

// 0x00 to 0x1F and 0x7F; tab, line feed and carriage return among them, the blank not.
constexpr bool IsControlChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

class Scanner {
  public:
    // True when `text` (zero-terminated; null counts as empty) is non-empty. Reads it in place up to its
    // terminating zero, so it must stay unchanged while the scanner is used, and puts the cursor on its first
    // character.
    bool SetScannerInput(const char* text);

    bool ScannerAtEnd() const { return cursor_ >= input_.size(); }

    // True when the text begins with "<html" or "<!doctype" in any case, with nothing before it (neither
    // white space nor a byte-order mark is skipped).
    bool IsHtmlDocument() const;

    // Advances by one statement and sets the token and the state. In ScanState::Selector it collects a
    // statement's text up to "{" (giving SelectorReady, or AtRule when the text holds "@"), drops an at-rule
    // that ends at ";" whole (back to Selector), and drops text before any other ";". In SelectorReady or
    // AtRule it collects a block up to its end or the end of the text (giving BlockReady): a declaration
    // block ends at its first "}", an at-rule's block at the "}" that balances its "{". White space before
    // the statement is skipped; at the end of the text nothing changes but the token, which is then empty.
    void ScanStatement();

    // Moves the cursor past comments ("/*" to the next "*/", where the "*" of the opening may also close it,
    // or to the end of the text), then, only when more than four characters remain, past one "<!--" and then
    // one "-->".
    void SkipComments();

    std::string_view ScannerInput() const { return input_; }
    std::size_t ScannerCursor() const { return cursor_; }
    // The piece scanned last: a selector text or the inside of a declaration block, control characters
    // dropped.
    const std::string& ScannerToken() const { return token_; }
    ScanState ScannerState() const { return state_; }
    void SetScannerState(ScanState state) { state_ = state; }

  private:
    std::size_t Remaining() const { return ScannerAtEnd() ? 0 : input_.size() - cursor_; }
    bool CursorAt(char c) const { return !ScannerAtEnd() && input_[cursor_] == c; }
    bool CursorAt(std::string_view text) const { return input_.substr(cursor_).starts_with(text); }
    void SkipWhiteSpace();
    void ScanSelectorText();
    void ScanBlock();
    bool AtSelectorTextEnd() const { return ScannerAtEnd() || CursorAt(';') || CursorAt('{'); }
    void TakeCharacter();
    void TakeOrdinaryRun(unsigned char stops);

    // The caller's text, whose terminating zero stands right behind the view.
    std::string_view input_;
    std::size_t cursor_ = 0;
    std::string token_;
    ScanState state_ = ScanState::Selector;
};

}  // namespace cssfilter
