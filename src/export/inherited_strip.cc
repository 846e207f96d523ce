/*
 * Compares one style record with its parent and resets what the two share, so that the later
 * conversion writes no declaration for a reset value it takes as unset. StripInherited finds the
 * parent through the offset table, then runs the character, font name and paragraph steps on the
 * record in place. Parent and record are views into the same copy, so a change made here is seen
 * by later styles that name this record as parent. Character fields also lose their CharMask bit,
 * while paragraph fields are judged by value alone.
 */
#include "export/inherited_strip.h"

#include <optional>

namespace cssfilter {
namespace {

// Resets `F` in the record to `reset` when it equals the parent's at its full width.
template <typename F>
bool ResetWhenInherited(ConstStyleRecordView parent, StyleRecordView record, typename F::Type reset) {
    // The whole field is compared, not just one part: ParaFlags with the same alignment but
    // another page-break bit counts as different and stays as it is.
    if (record.Get<F>() != parent.Get<F>()) {
        return false;
    }
    record.Set<F>(reset);
    return true;
}

template <typename F>
void StripCharacterField(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask,
                         std::uint32_t bit, typename F::Type reset) {
    // `mask` is the caller's choice of attributes, not the record's CharMask. It is tested first,
    // because ResetWhenInherited already changes the record when it finds equal values.
    if ((mask & bit) == 0 || !ResetWhenInherited<F>(parent, record, reset)) {
        return;
    }
    record.Set<StyleRecord::CharMask>(record.Get<StyleRecord::CharMask>() & ~bit);
}

template <typename F>
void StripParagraphField(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask,
                         std::uint32_t bit, typename F::Type reset) {
    if ((mask & bit) != 0) {
        // The result is dropped because no mask has to follow: the conversion reads paragraph
        // fields without asking ParaMask.
        ResetWhenInherited<F>(parent, record, reset);
    }
}

// The record at 1-based `place` of the table, when the table has that place and the record fits the copy.
std::optional<ConstStyleRecordView> RecordAtPlace(ConstByteView records,
                                                  std::span<const std::uint64_t> recordOffsets,
                                                  std::int32_t place) {
    // With 5 offsets, place 5 gives offsets[4] and place 6 gives none. Testing for less than 1
    // first keeps a negative place out of the unsigned comparison and the subtraction below.
    if (place < 1 || static_cast<std::uint32_t>(place) > recordOffsets.size()) {
        return std::nullopt;
    }
    return ConstStyleRecordView::At(records, recordOffsets[static_cast<std::size_t>(place) - 1]);
}

// The name is text rather than a fixed field, so it cannot go through StripCharacterField. Two
// empty names are equal too, and then the mask bit is cleared as well.
void StripFontName(ConstStyleRecordView parent, StyleRecordView record) {
    if (record.FontName() != parent.FontName()) {
        return;
    }
    record.ClearFontNames();
    record.Set<StyleRecord::CharMask>(record.Get<StyleRecord::CharMask>() & ~CharMask::FontName);
}

// Single spacing is what a style without a line height gets anyway.
constexpr std::uint16_t SingleLineSpacing = 100;

// The character bits compared after the font name.
constexpr std::uint32_t LaterCharacterBits = CharMask::FontWeight | CharMask::Italic | CharMask::Underline |
                                             CharMask::StrikeThrough | CharMask::TextColor |
                                             CharMask::TextBackColor;
// The value has bits 2, 3, 4, 5, 7 and 8 set, one for each of the six names, so a changed CharMask
// constant that alters the union stops the build.
static_assert(LaterCharacterBits == 0x1BC);

constexpr std::uint32_t AllParagraphBits =
    ParaMask::Alignment | ParaMask::LeftIndent | ParaMask::RightIndent | ParaMask::FirstLineIndent |
    ParaMask::SpaceBefore | ParaMask::SpaceAfter | ParaMask::LineSpacing | ParaMask::FrameFlags |
    ParaMask::FrameLineWidth | ParaMask::FrameDistance | ParaMask::NumberingType | ParaMask::NumberingWordA |
    ParaMask::NumberingWordB | ParaMask::NumberingWordD | ParaMask::NumberingWordE | ParaMask::BulletChar |
    ParaMask::NumberingWordF;
// Bits 0 to 17 without bit 10: seventeen bits for seventeen names. A bit added here has no effect
// until StripParagraphAttributes has a line for it.
static_assert(AllParagraphBits == 0x3FBFF);

}  // namespace

void StripCharacterAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask) {
    using R = StyleRecord;
    StripCharacterField<R::FontSize>(parent, record, mask, CharMask::FontSize, 0);
    StripCharacterField<R::FontWeight>(parent, record, mask, CharMask::FontWeight, 0);
    StripCharacterField<R::Italic>(parent, record, mask, CharMask::Italic, 0);
    StripCharacterField<R::Underline>(parent, record, mask, CharMask::Underline, 0);
    StripCharacterField<R::StrikeThrough>(parent, record, mask, CharMask::StrikeThrough, 0);
    // Both colours get a marker instead of 0, because AddCharacterAttributes skips exactly these
    // markers and would write 0 as a colour in a paragraph's rule.
    StripCharacterField<R::TextColor>(parent, record, mask, CharMask::TextColor, TextColorNotSet);
    StripCharacterField<R::TextBackColor>(parent, record, mask, CharMask::TextBackColor,
                                          TextBackColorCleared);
}

void StripParagraphAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask) {
    using R = StyleRecord;
    StripParagraphField<R::ParaFlags>(parent, record, mask, ParaMask::Alignment, 0);
    StripParagraphField<R::LeftIndent>(parent, record, mask, ParaMask::LeftIndent, 0);
    StripParagraphField<R::RightIndent>(parent, record, mask, ParaMask::RightIndent, 0);
    StripParagraphField<R::FirstLineIndent>(parent, record, mask, ParaMask::FirstLineIndent, 0);
    StripParagraphField<R::SpaceBefore>(parent, record, mask, ParaMask::SpaceBefore, 0);
    StripParagraphField<R::SpaceAfter>(parent, record, mask, ParaMask::SpaceAfter, 0);
    StripParagraphField<R::LineSpacing>(parent, record, mask, ParaMask::LineSpacing, 0);
    // ColorSet stays on because AddParagraphAttributes writes the paragraph background only with
    // that bit; a reset to 0 would drop the background together with the border.
    StripParagraphField<R::FrameFlags>(parent, record, mask, ParaMask::FrameFlags, FrameFlags::ColorSet);
    StripParagraphField<R::FrameLineWidth>(parent, record, mask, ParaMask::FrameLineWidth, 0);
    StripParagraphField<R::FrameDistance>(parent, record, mask, ParaMask::FrameDistance, 0);
    StripParagraphField<R::NumberingType>(parent, record, mask, ParaMask::NumberingType, NumberingType::None);
    StripParagraphField<R::NumberingWordA>(parent, record, mask, ParaMask::NumberingWordA, 0);
    StripParagraphField<R::NumberingWordB>(parent, record, mask, ParaMask::NumberingWordB, 0);
    StripParagraphField<R::NumberingWordD>(parent, record, mask, ParaMask::NumberingWordD, 0);
    StripParagraphField<R::NumberingWordE>(parent, record, mask, ParaMask::NumberingWordE, 0);
    StripParagraphField<R::BulletChar>(parent, record, mask, ParaMask::BulletChar, 0);
    StripParagraphField<R::NumberingWordF>(parent, record, mask, ParaMask::NumberingWordF, 0);
}

void StripInherited(StyleRecordView record, ConstByteView records,
                    std::span<const std::uint64_t> recordOffsets) {
    if (record.IsNull()) {
        return;
    }
    const std::int32_t place = record.Get<StyleRecord::ParentIndex>();
    // Place 1 would pass RecordAtPlace, so the first record is ruled out as a parent here.
    if (place <= 1) {
        return;
    }
    // A parent beyond the table (or beyond records that do not fit it) is treated as no parent.
    const std::optional<ConstStyleRecordView> parent = RecordAtPlace(records, recordOffsets, place);
    if (!parent || parent->NameEqualsIgnoringCase(u"body")) {
        return;
    }
    StripCharacterAttributes(*parent, record, CharMask::FontSize);
    StripFontName(*parent, record);
    StripCharacterAttributes(*parent, record, LaterCharacterBits);
    StripParagraphAttributes(*parent, record, AllParagraphBits);
    // This comes after the comparison, which needs the stored value. A parent already reduced from
    // 100 to 0 differs from a child at 100, and this step still brings the child to 0.
    if (record.Get<StyleRecord::LineSpacing>() == SingleLineSpacing) {
        record.Set<StyleRecord::LineSpacing>(0);
    }
}

}  // namespace cssfilter
