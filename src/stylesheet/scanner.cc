#include "stylesheet/scanner.h"

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vocabulary/char_class.h"

namespace cssfilter {

namespace {

// What a byte means to the statement loops. A byte with none of a loop's stop bits is taken or, when it is a
// control character, dropped, without looking any further.
enum ByteClass : unsigned char {
    ControlByte = 1,
    // "/" and "<": a stop only where a comment or a marker really begins.
    OpenerByte = 2,
    // The bytes that end a statement's text or mark it as an at-rule.
    SelectorStop = 4,
    // The byte that ends a declaration block.
    BlockStop = 8,
    // The bytes an at-rule's block counts.
    NestedBlockStop = 16,
    // ">": a stop only where it ends a "-->", which is then cut from its first "-". The "-" is so common in
    // CSS that a marker is looked for from its end.
    CloserByte = 32,
};

constexpr std::array<unsigned char, 256> MakeByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (std::size_t b = 0; b < classes.size(); ++b) {
        if (IsControlChar(static_cast<char>(b))) {
            classes[b] = ControlByte;
        }
    }
    for (const char c : {'/', '<'}) {
        classes[ByteOf(c)] = OpenerByte;
    }
    classes['>'] = CloserByte;
    for (const char c : {';', '{', '@'}) {
        classes[ByteOf(c)] |= SelectorStop;
    }
    classes['}'] |= BlockStop | NestedBlockStop;
    classes['{'] |= NestedBlockStop;
    return classes;
}

constexpr std::array<unsigned char, 256> ByteClasses = MakeByteClasses();

// The second byte of a comment or a "<!--": it tells most "/" and "<" apart from one at once.
bool CanFollowOpener(char c) {
    return c == '*' || c == '!';
}

// Whether SkipComments would move at `at`. The "<!--" or "-->" tested here is the first thing it would skip;
// "-->" can follow only behind it.
bool CommentOrMarkerAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    return rest.starts_with("/*") ||
           (rest.size() > 4 && (rest.starts_with("<!--") || rest.starts_with("-->")));
}

// The sixteen-byte test below names the bytes of each class one by one; this holds it to the table.
constexpr bool ClassesAreTheNamedBytes() {
    for (std::size_t b = 0; b < ByteClasses.size(); ++b) {
        const bool always = b < 0x20 || b == 0x7F || b == '/' || b == '<' || b == '>';
        const bool stop = b == ';' || b == '{' || b == '@' || b == '}';
        if (((ByteClasses[b] & (ControlByte | OpenerByte | CloserByte)) != 0) != always ||
            ((ByteClasses[b] & (SelectorStop | BlockStop | NestedBlockStop)) != 0) != stop) {
            return false;
        }
    }
    return true;
}
static_assert(ClassesAreTheNamedBytes());

#if defined(__SSE2__)
using SixteenBytes = std::array<char, 16>;

// The stop bytes of the loop that stops at the class `stops`, each repeated sixteen times, for the
// sixteen-byte test: the openers and the closer end every run, so a loop with fewer than three stop bytes
// repeats an opener.
constexpr std::array<SixteenBytes, 3> StopRows(unsigned char stops) {
    std::array<SixteenBytes, 3> rows{};
    std::size_t count = 0;
    for (const char c : {';', '{', '@', '}'}) {
        if ((ByteClasses[ByteOf(c)] & stops) != 0 && count < rows.size()) {
            rows[count++].fill(c);
        }
    }
    for (; count < rows.size(); ++count) {
        rows[count].fill('/');
    }
    return rows;
}

constexpr std::array<SixteenBytes, 3> SelectorStopRows = StopRows(SelectorStop);
constexpr std::array<SixteenBytes, 3> BlockStopRows = StopRows(BlockStop);
constexpr std::array<SixteenBytes, 3> NestedBlockStopRows = StopRows(NestedBlockStop);
#endif

// What ends the runs of one statement loop: a byte of one of the classes `notOrdinary`.
class RunEnds {
  public:
    explicit RunEnds(unsigned char notOrdinary) : notOrdinary_(notOrdinary) {
#if defined(__SSE2__)
        const std::array<SixteenBytes, 3>& rows = (notOrdinary & SelectorStop) != 0 ? SelectorStopRows
                                                  : (notOrdinary & BlockStop) != 0  ? BlockStopRows
                                                                                    : NestedBlockStopRows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            stops_[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[i].data()));
        }
#endif
    }

    bool At(char c) const {
        return (ByteClasses[ByteOf(c)] & notOrdinary_) != 0;
    }

#if defined(__SSE2__)
    // One bit for each of the sixteen bytes at `text` that ends a run: a control byte, an opener, the closer
    // or a stop byte.
    unsigned AmongSixteen(const char* text) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i control = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes),
                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, stops_[0]), _mm_cmpeq_epi8(bytes, stops_[1])),
                         _mm_cmpeq_epi8(bytes, stops_[2]));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, marks), stops)));
    }
#endif

  private:
#if defined(__SSE2__)
    __m128i stops_[3];  // NOLINT(*-avoid-c-arrays): std::array drops the vector type's alignment
#endif
    unsigned char notOrdinary_;
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool Scanner::SetScannerInput(const char* text) {
    input_ = text == nullptr ? std::string_view() : std::string_view(text);
    cursor_ = 0;
    return !input_.empty();
}

bool Scanner::IsHtmlDocument() const {
    return StartsWithIgnoringCase(input_, "<html") || StartsWithIgnoringCase(input_, "<!doctype");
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

// Takes bytes up to the first one of class `stops` or the first comment or marker, or up to the end of the
// text, a run at a time; control characters are dropped between the runs.
void Scanner::TakeOrdinaryRun(unsigned char stops) {
    const unsigned char notOrdinary = stops | OpenerByte | CloserByte | ControlByte;
    const char* const text = input_.data();
    const std::size_t end = input_.size();
    const std::size_t start = cursor_;
    std::size_t at = start;
    std::size_t run = at;
    const RunEnds runEnds(notOrdinary);
    MarkedByteFinder runEndFinder(runEnds);
    while (at < end) {
        at = runEndFinder.From(text, at, end);
        if (at >= end) {
            break;
        }
        const unsigned char byteClass = ByteClasses[ByteOf(text[at])];
        // Control bytes (above all the line feeds of a formatted sheet) are the most common end of a run
        // and are neither stops nor marks, so they are told apart first.
        if (byteClass == ControlByte) {
            token_.append(text + run, at - run);
            run = ++at;
            continue;
        }
        // Behind a byte before the end stands at worst the terminating zero.
        if ((byteClass & stops) != 0 || ((byteClass & OpenerByte) != 0 && CanFollowOpener(text[at + 1]) &&
                                         CommentOrMarkerAt(input_, at))) {
            break;
        }
        // The two "-" of a marker hold no control byte, so they are still in the run.
        if ((byteClass & CloserByte) != 0 && at >= start + 2 && text[at - 1] == '-' && text[at - 2] == '-' &&
            CommentOrMarkerAt(input_, at - 2)) {
            at -= 2;
            break;
        }
        ++at;
    }
    token_.append(text + run, at - run);
    cursor_ = at;
}

void Scanner::SkipComments() {
    // Nearly every character begins nothing to skip; it is told apart before any loop.
    if (ScannerAtEnd() || !CommentOrMarkerAt(input_, cursor_)) {
        return;
    }
    while (Remaining() >= 2 && CursorAt("/*")) {
        // The search starts on the opening's "*", so "/*/" is a whole comment.
        ++cursor_;
        const std::size_t close = input_.find("*/", cursor_);
        cursor_ = close == std::string_view::npos ? input_.size() : close + 2;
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
        // A byte that is no stop and begins no comment would pass every test below unchanged, so runs of
        // them are taken whole.
        for (TakeOrdinaryRun(SelectorStop); !AtSelectorTextEnd(); TakeOrdinaryRun(SelectorStop)) {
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
            // Every "@" enters the token through the loop above, which marks the at-rule, and a ";" behind
            // one ends the scan, so the state already tells whether the token holds one.
            if (state_ != ScanState::AtRule) {
                state_ = ScanState::SelectorReady;
            }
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
    const unsigned char stops = nested ? NestedBlockStop : BlockStop;
    for (TakeOrdinaryRun(stops); !ScannerAtEnd(); TakeOrdinaryRun(stops)) {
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
