#include "stylesheet/scanner.h"

#include <string_view>

#include "vocabulary/char_class.h"

namespace cssfilter {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool Scanner::SetScannerInput(const char* text) {
    input_.assign(text == nullptr ? "" : text);
    cursor_ = 0;
    return !input_.empty();
}

bool Scanner::IsHtmlDocument() const {
    return StartsWithIgnoringCase(input_, "<html") || StartsWithIgnoringCase(input_, "<!doctype");
}

bool Scanner::CursorAt(const char* text) const {
    return std::string_view(input_).substr(cursor_).starts_with(text);
}

void Scanner::SkipWhiteSpace() {
    while (!ScannerAtEnd() && IsCssSpace(input_[cursor_])) {
        ++cursor_;
    }
}

void Scanner::TakeCharacter() {
    if (!IsControlChar(input_[cursor_])) {
        token_.push_back(input_[cursor_]);
    }
    ++cursor_;
}

void Scanner::SkipComments() {
    // Only these three can begin what is skipped: any other character is left at once, which spares the
    // comparisons at nearly every character.
    if (!CursorAt('/') && !CursorAt('<') && !CursorAt('-')) {
        return;
    }
    while (Remaining() >= 2 && CursorAt("/*")) {
        // The search starts on the opening's "*", so "/*/" is a whole comment.
        ++cursor_;
        const std::size_t close = input_.find("*/", cursor_);
        cursor_ = close == std::string::npos ? input_.size() : close + 2;
    }
    // A marker within the last four characters is ordinary text.
    if (Remaining() > 4) {
        if (CursorAt("<!--")) {
            cursor_ += 4;
        }
        if (CursorAt("-->")) {
            cursor_ += 3;
        }
    }
}

void Scanner::ScanStatement() {
    token_.clear();
    SkipWhiteSpace();
    if (ScannerAtEnd()) {
        return;
    }
    if (state_ == ScanState::Selector) {
        ScanSelectorText();
    } else {
        ScanBlock();
    }
}

// Each pass collects up to ";" or "{". A pass that stops at a ";" outside an at-rule drops what it collected
// and the next pass starts afresh behind it.
void Scanner::ScanSelectorText() {
    while (!ScannerAtEnd()) {
        SkipComments();
        token_.clear();
        while (!AtSelectorTextEnd()) {
            SkipComments();
            if (AtSelectorTextEnd()) {
                break;
            }
            if (input_[cursor_] == '@') {
                state_ = ScanState::AtRule;
            }
            TakeCharacter();
        }
        if (ScannerAtEnd()) {
            return;
        }
        if (CursorAt(';') && state_ == ScanState::AtRule) {
            // An at-rule without a block ends here, with a "}" that follows the ";" directly.
            ++cursor_;
            state_ = ScanState::Selector;
            if (CursorAt('}')) {
                ++cursor_;
            }
            return;
        }
        if (CursorAt('{')) {
            state_ = token_.find('@') != std::string::npos ? ScanState::AtRule : ScanState::SelectorReady;
            ++cursor_;
            return;
        }
        ++cursor_;
    }
}

// A block left open at the end of the text counts as complete. A declaration block ends at its first "}";
// an at-rule's block holds whole rules (@media, @supports, @keyframes), so it ends at the "}" that balances
// its "{". Braces inside comments do not count; quotes are ordinary characters here as everywhere else.
void Scanner::ScanBlock() {
    const bool nested = state_ == ScanState::AtRule;
    std::size_t depth = 1;
    SkipComments();
    token_.clear();
    while (!ScannerAtEnd()) {
        SkipComments();
        if (ScannerAtEnd()) {
            break;
        }
        if (input_[cursor_] == '}' && (!nested || --depth == 0)) {
            break;
        }
        if (nested && input_[cursor_] == '{') {
            ++depth;
        }
        TakeCharacter();
    }
    state_ = ScanState::BlockReady;
    if (!ScannerAtEnd()) {
        ++cursor_;
    }
}

}  // namespace cssfilter
