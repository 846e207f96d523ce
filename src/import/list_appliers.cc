/*
 * Turns the current name's "list-style-type" keyword into numbering fields of the open record and
 * sets the ParaMask bit of each field it writes. A table maps the keyword to a numbering type and
 * a bullet, and the type then decides which numbering words are filled in. BuildRecord runs this
 * after ApplyParagraph and afterwards sets NumberingWordA to 1 if it is still 0, which covers the
 * branches here that leave that word alone.
 */
#include "import/list_appliers.h"

#include <cstdint>

#include "format/style_record.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

struct ListStyleRow {
    KeywordId keyword;
    std::uint16_t type;
    std::uint16_t bullet;
};

// The bullet is read for Bullet rows alone, so the zeros in the other rows never reach a record.
constexpr ListStyleRow ListStyles[] = {
    {KeywordId::None, NumberingType::None, 0},
    {KeywordId::Disc, NumberingType::Bullet, 0x2022},
    {KeywordId::Circle, NumberingType::Bullet, 0x25E6},
    {KeywordId::Square, NumberingType::Bullet, 0x25AA},
    {KeywordId::LowerRoman, NumberingType::LowerRoman, 0},
    {KeywordId::UpperRoman, NumberingType::UpperRoman, 0},
    {KeywordId::LowerAlpha, NumberingType::LowerAlpha, 0},
    {KeywordId::LowerLatin, NumberingType::LowerAlpha, 0},
    {KeywordId::UpperAlpha, NumberingType::UpperAlpha, 0},
    {KeywordId::UpperLatin, NumberingType::UpperAlpha, 0},
};

// Every keyword outside the table numbers in decimal.
ListStyleRow ListStyleOf(KeywordId keyword) {
    for (const ListStyleRow& row : ListStyles) {
        if (row.keyword == keyword) {
            return row;
        }
    }
    return {keyword, NumberingType::Decimal, 0};
}

}  // namespace

void ApplyListStyle(ImportContext& context) {
    const KeywordId keyword = PropertyKeyword(context, PropertyId::ListStyleType);
    // This test has to come before the lookup: the fallback of ListStyleOf would turn a missing
    // value into decimal numbering.
    if (keyword == KeywordId::NotFound) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    const ListStyleRow style = ListStyleOf(keyword);
    record.Set<StyleRecord::NumberingType>(style.type);
    SetParaMask(record, ParaMask::NumberingType);
    // For "none" the type is still written and masked, so the record states it explicitly, while
    // the bullet, words and byte keep what they held.
    if (style.type == NumberingType::None) {
        return;
    }
    if (style.type == NumberingType::Bullet) {
        record.Set<StyleRecord::BulletChar>(style.bullet);
        record.Set<StyleRecord::NumberingWordF>(0xFFFF);
        record.Set<StyleRecord::NumberingWordE>(0);
        SetParaMask(record, ParaMask::BulletChar | ParaMask::NumberingWordF | ParaMask::NumberingWordE);
    } else {
        record.Set<StyleRecord::NumberingWordC>(1);
        record.Set<StyleRecord::NumberingWordA>(1);
        record.Set<StyleRecord::NumberingWordE>(32);
        SetParaMask(record, ParaMask::NumberingWordC | ParaMask::NumberingWordA | ParaMask::NumberingWordE);
    }
    record.Set<StyleRecord::NumberingByte>(32);
    SetParaMask(record, ParaMask::NumberingByte);
}

}  // namespace cssfilter
