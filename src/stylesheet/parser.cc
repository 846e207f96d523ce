#include "stylesheet/parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "stylesheet/declaration_intake.h"
#include "stylesheet/ruleset.h"
#include "vocabulary/char_class.h"
#include "vocabulary/property_table.h"
#include "vocabulary/text_helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cssfilter {

namespace {

// What a byte is to the name and value phases of a declaration and to the normalising of a selector.
enum ByteClass : unsigned char {
    NameByte = 1,
    ValueByte = 2,
    SpaceByte = 4,
    CombinatorByte = 8,
    // A value character or the blank: a byte a value keeps as it is.
    KeptAsItIsByte = 16,
};

// A name keeps letters, digits, "-" and "*"; a value letters, digits, bytes from 0x80 up (so a family written
// in UTF-8 reaches the record whole) and the marks "#%'(),-./ and the double quote. The combinators are ">"
// and "+".
constexpr std::array<unsigned char, 256> MakeByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (std::size_t b = 0; b < classes.size(); ++b) {
        const char c = static_cast<char>(b);
        if (IsAsciiAlnum(c)) {
            classes[b] = NameByte | ValueByte;
        } else if (b >= 0x80) {
            classes[b] = ValueByte;
        } else if (IsCssSpace(c)) {
            classes[b] = SpaceByte;
        }
    }
    for (const char c : {'"', '#', '%', '\'', '(', ')', ',', '-', '.', '/'}) {
        classes[ByteOf(c)] |= ValueByte;
    }
    for (std::size_t b = 0; b < classes.size(); ++b) {
        if ((classes[b] & ValueByte) != 0 || b == ' ') {
            classes[b] |= KeptAsItIsByte;
        }
    }
    classes['-'] |= NameByte;
    classes['*'] |= NameByte;
    classes['>'] |= CombinatorByte;
    classes['+'] |= CombinatorByte;
    return classes;
}

constexpr std::array<unsigned char, 256> ByteClasses = MakeByteClasses();

unsigned char ClassOf(char c) {
    return ByteClasses[ByteOf(c)];
}

// Room for the kept characters of a name or a value, reused for every pair of a parse. It only grows, and
// what it held is never kept, so growing copies and fills nothing.
class CharacterRoom {
  public:
    char* AtLeast(std::size_t size) {
        if (size > capacity_) {
            capacity_ = std::max(size, 2 * capacity_);
            data_ = std::make_unique_for_overwrite<char[]>(capacity_);
        }
        return data_.get();
    }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

// Each name character as it is, and a zero for every byte a name does not keep.
constexpr std::array<char, 256> MakeNameChars() {
    std::array<char, 256> names{};
    for (std::size_t b = 0; b < names.size(); ++b) {
        if ((ByteClasses[b] & NameByte) != 0) {
            names[b] = static_cast<char>(b);
        }
    }
    return names;
}

constexpr std::array<char, 256> NameChars = MakeNameChars();

// Each name character in lower case, and a zero for every byte a name does not keep: the sheet's parse then
// looks the name up as it is, without folding it a second time.
constexpr std::array<char, 256> MakeFoldedNameChars() {
    std::array<char, 256> folded{};
    for (std::size_t b = 0; b < folded.size(); ++b) {
        folded[b] = ToLowerAscii(NameChars[b]);
    }
    return folded;
}

constexpr std::array<char, 256> FoldedNameChars = MakeFoldedNameChars();

using NameTable = std::array<char, 256>;

// Writes the value characters of `text` at `out` + `kept` and gives the new count. A further ":" is dropped
// like any other character a value does not keep; each white-space character gives its own blank once the
// value holds a character, so runs are not merged.
std::size_t AppendValueCharacters(std::string_view text, char* out, std::size_t kept) {
    for (const char c : text) {
        const unsigned char byteClass = ClassOf(c);
        if ((byteClass & ValueByte) != 0) {
            out[kept++] = c;
        } else if ((byteClass & SpaceByte) != 0 && kept != 0) {
            out[kept++] = ' ';
        }
    }
    return kept;
}

std::size_t SkipSpaceBackward(std::string_view text, std::size_t end) {
    while (end > 0 && IsCssSpace(text[end - 1])) {
        --end;
    }
    return end;
}

// A value's raw text with a final "!important" cut out: what stands before it and what follows it.
struct ValueParts {
    std::string_view before;
    std::string_view after;
};

// Importance has no effect on the cascade, so a final "!important" is cut before the value is read, with the
// white space before its "!"; what follows "important" stays. Only the last one is cut.
ValueParts WithoutImportant(std::string_view raw) {
    constexpr std::string_view Important = "important";
    const std::size_t wordEnd = SkipSpaceBackward(raw, raw.size());
    if (wordEnd < Important.size() ||
        !EqualsIgnoringCase(raw.substr(wordEnd - Important.size(), Important.size()), Important)) {
        return {raw, {}};
    }
    const std::size_t bangEnd = SkipSpaceBackward(raw, wordEnd - Important.size());
    if (bangEnd == 0 || raw[bangEnd - 1] != '!') {
        return {raw, {}};
    }
    return {raw.substr(0, SkipSpaceBackward(raw, bangEnd - 1)), raw.substr(wordEnd)};
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && (ClassOf(text[begin]) & SpaceByte) != 0) {
        ++begin;
    }
    return text.substr(begin);
}

// The text behind the leading white space when it keeps every one of its characters as it is: each a value
// character or a blank. Empty when any would be dropped or changed.
std::string_view KeptAsItIs(std::string_view text) {
    const std::string_view kept = WithoutLeadingSpace(text);
    for (const char c : kept) {
        if ((ClassOf(c) & KeptAsItIsByte) == 0) {
            return {};
        }
    }
    return kept;
}

// The value characters of the raw text: a view of the raw text itself when it keeps them all as they are,
// else written into `room`.
std::string_view TakeValueCharacters(std::string_view raw, CharacterRoom& room) {
    const ValueParts parts = WithoutImportant(raw);
    if (parts.after.empty()) {
        if (const std::string_view kept = KeptAsItIs(parts.before); !kept.empty()) {
            return kept;
        }
    }
    char* const out = room.AtLeast(parts.before.size() + parts.after.size());
    const std::size_t kept =
        AppendValueCharacters(parts.after, out, AppendValueCharacters(parts.before, out, 0));
    return {out, kept};
}

// Where the name and value of the pair being read are kept. One pair of rooms serves every pair of a parse.
struct PairBuffers {
    CharacterRoom name;
    CharacterRoom value;
};

#if defined(__SSE2__)
constexpr std::size_t SixteenBytes = sizeof(__m128i);

// Each byte of `bytes` from `first` to `last` (unsigned) as all ones, every other byte as zero.
__m128i BytesBetween(__m128i bytes, char first, char last) {
    const __m128i above = _mm_sub_epi8(bytes, _mm_set1_epi8(first));
    return _mm_cmpeq_epi8(_mm_min_epu8(above, _mm_set1_epi8(static_cast<char>(last - first))), above);
}

// Writes the sixteen bytes at `text` to `out`, capitals lower-cased when `Fold`, and gives one bit for each
// that is a name character.
template <bool Fold>
unsigned NameCharsAmongSixteen(const char* text, char* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i capitals = BytesBetween(bytes, 'A', 'Z');
    const __m128i names = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(capitals, BytesBetween(bytes, 'a', 'z')), BytesBetween(bytes, '0', '9')),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*'))));
    const __m128i kept = Fold ? _mm_or_si128(bytes, _mm_and_si128(capitals, _mm_set1_epi8(0x20))) : bytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), kept);
    return static_cast<unsigned>(_mm_movemask_epi8(names));
}
#endif

// The sixteen-byte test names the name characters one by one; this holds it to the tables.
constexpr bool NameCharsAreTheNamedBytes() {
    for (std::size_t b = 0; b < NameChars.size(); ++b) {
        const char c = static_cast<char>(b);
        const bool named = IsAsciiAlnum(c) || c == '-' || c == '*';
        if ((NameChars[b] != 0) != named ||
            (named && (NameChars[b] != c || FoldedNameChars[b] != ToLowerAscii(c)))) {
            return false;
        }
    }
    return true;
}
static_assert(NameCharsAreTheNamedBytes());

// The name of the pair that begins at `at`, each kept character written into `room` as `Names` gives it, up
// to the pair's ":" or, when it has none, to its ";" or the end of the block: the name and where it stopped.
template <const NameTable& Names>
std::pair<std::string_view, std::size_t> TakeName(std::string_view token, std::size_t at,
                                                  CharacterRoom& room) {
    std::size_t kept = 0;
#if defined(__SSE2__)
    // Room for the sixteen bytes written at once.
    char* const out = room.AtLeast(token.size() - at + SixteenBytes);
    // Most names stand whole behind a few blanks: the blanks are passed over, then the name is taken sixteen
    // characters at a time up to the first byte that is none, and the loop below goes on from there.
    while (at < token.size() && token[at] == ' ') {
        ++at;
    }
    while (token.size() - at >= SixteenBytes) {
        constexpr bool Fold = &Names == &FoldedNameChars;
        const auto taken = static_cast<std::size_t>(
            std::countr_one(NameCharsAmongSixteen<Fold>(token.data() + at, out + kept)));
        kept += taken;
        at += taken;
        if (taken < SixteenBytes) {
            break;
        }
    }
#else
    char* const out = room.AtLeast(token.size() - at);
#endif
    for (; at < token.size(); ++at) {
        const char c = token[at];
        if (const char name = Names[ByteOf(c)]; name != 0) {
            out[kept++] = name;
        } else if (c == ':' || c == ';') {
            break;
        }
    }
    return {{out, kept}, at};
}

// Where the value that begins at `at` ends, its ";" or the end of the block, and whether every character of
// it behind the leading white space is kept as it is: then no "!important" can end it either.
std::pair<std::size_t, bool> ValueEnd(std::string_view token, std::size_t at) {
    while (at < token.size() && (ClassOf(token[at]) & SpaceByte) != 0) {
        ++at;
    }
    while (at < token.size() && (ClassOf(token[at]) & KeptAsItIsByte) != 0) {
        ++at;
    }
    if (at == token.size() || token[at] == ';') {
        return {at, true};
    }
    return {std::min(token.find(';', at), token.size()), false};
}

// The pairs of a block, each handed to `take` as what `identify` makes of the name and a view of the value,
// in the rooms that every pair reuses or in the block itself for a value kept as it is; the name is kept as
// `Names` gives it. A pair whose name `identify` gives nothing for ends there, its value unread. Each pair is
// read in one pass from its start to its ";".
template <const NameTable& Names, typename Identify, typename Take>
void ForEachPairInPlace(std::string_view token, PairBuffers& buffers, Identify&& identify, Take&& take) {
    std::size_t at = 0;
    while (at < token.size()) {
        const auto [name, nameEnd] = TakeName<Names>(token, at, buffers.name);
        if (nameEnd == token.size() || token[nameEnd] == ';') {
            at = nameEnd + 1;
            continue;
        }
        const auto key = identify(name);
        if (!key) {
            at = std::min(token.find(';', nameEnd), token.size()) + 1;
            continue;
        }
        const auto [valueEnd, keptAsItIs] = ValueEnd(token, nameEnd + 1);
        const std::string_view raw = token.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        const std::string_view value =
            keptAsItIs ? WithoutLeadingSpace(raw) : TakeValueCharacters(raw, buffers.value);
        at = valueEnd + 1;
        if (!value.empty()) {
            take(*key, value);
        }
    }
}

// The piece's text becomes the selector's own; the selector is made in the arena when there is one.
void AppendSelector(SelectorList& selectors, std::string& piece, const ObjectArena* arena) {
    if (piece.empty()) {
        return;
    }
    NormalizeSelector(piece);
    selectors.push_back(arena != nullptr ? CreateSimpleSelector(std::move(piece), *arena)
                                         : CreateSimpleSelector(std::move(piece)));
    piece.clear();
}

// A piece counts as empty before it is normalised, so a piece of white space gives a selector all the same.
// The token holds no control character, as the scanner's never does.
void AppendSelectorGroup(std::string_view token, SelectorList& selectors, const ObjectArena* arena) {
    std::string piece;
    for (bool last = false; !last;) {
        const std::size_t comma = token.find(',');
        last = comma == std::string_view::npos;
        piece.assign(token.substr(0, comma));
        AppendSelector(selectors, piece, arena);
        token.remove_prefix(last ? token.size() : comma + 1);
    }
}

void AppendDeclarationBlock(std::string_view token, PairBuffers& buffers, DeclarationSink declarations) {
    // An unknown property is dropped by the intake whatever its value, so its value is not read at all.
    const auto knownProperty = [](std::string_view lowerName) -> std::optional<PropertyId> {
        const PropertyId id = GetLowerCasePropertyId(lowerName);
        return id == PropertyId::NotFound ? std::nullopt : std::optional(id);
    };
    ForEachPairInPlace<FoldedNameChars>(token, buffers, knownProperty,
                                        [declarations](PropertyId id, std::string_view value) {
                                            AppendDeclaration(declarations, id, value);
                                        });
}

// The entries of a list that is filled again for every rule, moved into a list of their own that holds
// them in the arena, in room of exactly their size; the scratch list keeps its room for the next rule.
template <typename List>
List TakeEntries(List& scratch, const ObjectArena& arena) {
    List taken(std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()),
               typename List::allocator_type(arena));
    scratch.clear();
    return taken;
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
    // Every object of the parse is made in one arena, which its objects keep for as long as any of them
    // lives.
    const ObjectArena arena;
    SelectorList selectors;
    DeclarationList declarations;
    PairBuffers buffers;
    do {
        const ScanState started = scanner.ScannerState();
        scanner.ScanStatement();
        const ScanState reached = scanner.ScannerState();
        if (reached == ScanState::SelectorReady) {
            selectors.clear();
            AppendSelectorGroup(scanner.ScannerToken(), selectors, &arena);
        } else if (reached == ScanState::BlockReady) {
            // An at-rule's block is dropped unread.
            if (started == ScanState::SelectorReady) {
                AppendDeclarationBlock(scanner.ScannerToken(), buffers, DeclarationSink(declarations, arena));
                // Every block of a rule follows a selector text of its own, so the lists are handed on and
                // start again empty.
                if (!selectors.empty() && !declarations.empty()) {
                    sheet.AddRuleset(
                        MakeRuleset(TakeEntries(selectors, arena), TakeEntries(declarations, arena), arena));
                }
                selectors.clear();
                declarations.clear();
            }
            scanner.SetScannerState(ScanState::Selector);
        }
    } while (!scanner.ScannerAtEnd());
    return 0;
}

// A control character is never a ",", so dropping them all before the cut drops them from every piece.
SelectorList ParseSelectorGroup(std::string_view token) {
    std::string text(token);
    std::erase_if(text, [](char c) { return IsControlChar(c); });
    SelectorList selectors;
    AppendSelectorGroup(text, selectors, nullptr);
    return selectors;
}

namespace {

constexpr unsigned char SelectorMarks = SpaceByte | CombinatorByte;

// The white space and combinators of a piece.
struct SelectorMarkBytes {
    static bool At(char c) { return (ClassOf(c) & SelectorMarks) != 0; }

#if defined(__SSE2__)
    // One bit for each of the sixteen bytes at `text` that is a blank, ">", "+" or other white space (tab to
    // carriage return).
    static unsigned AmongSixteen(const char* text) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('+')), BytesBetween(bytes, '\t', '\r')));
        return static_cast<unsigned>(_mm_movemask_epi8(marks));
    }
#endif
};

// The sixteen-byte test names the marks one by one; this holds it to the table.
constexpr bool MarksAreTheNamedBytes() {
    for (std::size_t b = 0; b < ByteClasses.size(); ++b) {
        const bool named = b == ' ' || b == '>' || b == '+' || (b >= '\t' && b <= '\r');
        if (((ByteClasses[b] & SelectorMarks) != 0) != named) {
            return false;
        }
    }
    return true;
}
static_assert(MarksAreTheNamedBytes());

}  // namespace

// The piece is trimmed, runs of white space are cut to their first character, then the white space beside
// each combinator is removed, in one pass that writes the kept characters to the front of the piece, behind
// the character it reads (through a plain pointer: a write through the string itself could alias its own
// size and data, which would then be read again for every character). Put as one rule per character: a white
// space is kept only behind a character that is neither white space nor a combinator, and a combinator takes
// the place of a white space kept just before it.
void NormalizeSelector(std::string& piece) {
    if (piece.size() < 2) {
        return;
    }
    char* const text = piece.data();
    const std::size_t end = WithoutTrailingSpace(piece).size();
    std::size_t begin = 0;
    while (begin < end && IsCssSpace(text[begin])) {
        ++begin;
    }
    std::size_t kept = 0;
    // The normalising writes only behind the byte it reads, so the bytes ahead stay as the finder tested
    // them.
    const SelectorMarkBytes markBytes;
    MarkedByteFinder marks(markBytes);
    for (std::size_t i = begin; i < end;) {
        // A run of other characters moves to the front as it is; most pieces change at most by their
        // trailing white space, and then nothing moves.
        const std::size_t runEnd = marks.From(text, i, end);
        if (kept != i) {
            std::memmove(text + kept, text + i, runEnd - i);
        }
        kept += runEnd - i;
        i = runEnd;
        // Then a run of white space and combinators, behind such a character or at the start.
        bool spaceKept = false;
        unsigned char before = 0;
        for (unsigned char mark = 0; i < end && (mark = ClassOf(text[i]) & SelectorMarks) != 0; ++i) {
            if (mark == CombinatorByte) {
                kept -= spaceKept ? 1 : 0;
                spaceKept = false;
                text[kept++] = text[i];
            } else if (before == 0) {
                spaceKept = true;
                text[kept++] = text[i];
            }
            before = mark;
        }
    }
    piece.resize(kept);
}

void ForEachDeclarationPair(std::string_view token,
                            const std::function<void(std::string, std::string)>& take) {
    PairBuffers buffers;
    const auto anyName = [](std::string_view name) {
        return name.empty() ? std::nullopt : std::optional(name);
    };
    ForEachPairInPlace<NameChars>(token, buffers, anyName,
                                  [&take](std::string_view name, std::string_view value) {
                                      take(std::string(name), std::string(value));
                                  });
}

DeclarationList ParseDeclarationBlock(std::string_view token) {
    DeclarationList declarations;
    PairBuffers buffers;
    AppendDeclarationBlock(token, buffers, declarations);
    return declarations;
}

}  // namespace cssfilter
