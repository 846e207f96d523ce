#include "import/record_builder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "import/box_appliers.h"
#include "import/character_appliers.h"
#include "import/frame_appliers.h"
#include "import/import_context.h"
#include "import/list_appliers.h"
#include "import/paragraph_appliers.h"
#include "import/record_writer.h"
#include "vocabulary/keyword_table.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// What a display value makes of a record: its kind (None leaves the default), whether it carries a frame
// record, its display item's code, and whether building stops after that item.
struct DisplayRow {
    KeywordId keyword;
    std::uint16_t kind;
    bool tableLike;
    std::optional<ItemCode> code;
    bool stops;
};

constexpr std::array<DisplayRow, 19> DisplayTable = {{
    {KeywordId::Inline, StyleKind::Character, false, ItemCode::Inline, false},
    {KeywordId::InlineBlock, StyleKind::Character, false, ItemCode::Inline, false},
    {KeywordId::Block, StyleKind::Paragraph, false, ItemCode::Block, false},
    {KeywordId::ListItem, StyleKind::Paragraph, false, ItemCode::ListItem, false},
    {KeywordId::Table, StyleKind::Paragraph, true, ItemCode::Table, false},
    {KeywordId::InlineTable, StyleKind::Paragraph, true, ItemCode::InlineTable, false},
    {KeywordId::TableRow, StyleKind::Paragraph, true, ItemCode::TableRow, false},
    {KeywordId::TableCell, StyleKind::Paragraph, true, ItemCode::TableCell, false},
    {KeywordId::None, StyleKind::None, false, ItemCode::None, true},
    {KeywordId::Hidden, StyleKind::None, false, ItemCode::Hidden, true},
    {KeywordId::RunIn, StyleKind::None, false, ItemCode::RunIn, true},
    {KeywordId::Compact, StyleKind::None, false, ItemCode::Compact, true},
    {KeywordId::Marker, StyleKind::None, false, ItemCode::Marker, true},
    {KeywordId::TableRowGroup, StyleKind::None, false, ItemCode::TableRowGroup, true},
    {KeywordId::TableHeaderGroup, StyleKind::None, false, ItemCode::TableHeaderGroup, true},
    {KeywordId::TableFooterGroup, StyleKind::None, false, ItemCode::TableFooterGroup, true},
    {KeywordId::TableColumnGroup, StyleKind::None, false, ItemCode::TableColumnGroup, true},
    {KeywordId::TableColumn, StyleKind::None, false, ItemCode::TableColumn, true},
    {KeywordId::TableCaption, StyleKind::None, false, ItemCode::TableCaption, true},
}};

// No display keyword (absent, or written in capitals): a paragraph, table-like when it sets a frame
// property. Any other keyword makes a record of no kind that stops at once.
DisplayRow DisplayRowFor(KeywordId display, bool hasFrameProperties) {
    if (display == KeywordId::NotFound) {
        if (hasFrameProperties) {
            return {display, StyleKind::Paragraph, true, ItemCode::TableCell, false};
        }
        return {display, StyleKind::Paragraph, false, std::nullopt, false};
    }
    const auto* row = std::find_if(DisplayTable.begin(), DisplayTable.end(),
                                   [display](const DisplayRow& entry) { return entry.keyword == display; });
    if (row != DisplayTable.end()) {
        return *row;
    }
    return {display, StyleKind::None, false, std::nullopt, true};
}

// An entry counts even when its text is empty ("quotes: ''" loses its quotes on the way in): a rule did
// apply, so the record goes on to its kind and the appliers' defaults.
bool HoldsAnyValue(const DeclarationMap* map) {
    return map != nullptr && map->HoldsAnyEntry();
}

constexpr auto FramePropertyBits = [] {
    PropertySet set;
    for (const PropertyId property : FrameProperties) {
        set.Add(property);
    }
    return set;
}();

// Pins the declarations BuildRecord gathered for as long as it runs, on every way out.
class PinnedDeclarations {
  public:
    explicit PinnedDeclarations(ImportContext& context) : context_(context) {
        context_.currentDeclarationsPinned = true;
    }
    PinnedDeclarations(const PinnedDeclarations&) = delete;
    PinnedDeclarations& operator=(const PinnedDeclarations&) = delete;
    ~PinnedDeclarations() { context_.currentDeclarationsPinned = false; }

  private:
    ImportContext& context_;
};

}  // namespace

// The set test keeps the lookups of every frame property off the many names that hold none.
bool HasFrameProperties(const ImportContext& context) {
    if (!CascadeHoldsAnyOf(context, FramePropertyBits)) {
        return false;
    }
    const DeclarationMap& cascade = *context.declarations;
    const auto holdsText = [&cascade](PropertyId property) { return !cascade.ValueView(property).empty(); };
    return cascade.views.Present().AnyCommonWith(FramePropertyBits, holdsText) ||
           cascade.values.Present().AnyCommonWith(FramePropertyBits, holdsText);
}

void ImportContext::BuildRecord() {
    tableLike = false;
    GatherCurrentCascade();
    const PinnedDeclarations pinned(*this);
    if (!HoldsAnyValue(declarations.get())) {
        return;
    }

    const KeywordId display = PropertyKeyword(*this, PropertyId::Display);
    const DisplayRow row =
        DisplayRowFor(display, display == KeywordId::NotFound && HasFrameProperties(*this));
    tableLike = row.tableLike;
    if (row.kind != StyleKind::None) {
        RecordView().Set<R::Kind>(row.kind);
    }
    if (row.code) {
        const std::uint32_t itemSize = tableLike ? StyleItem::DisplayWithFrameSize : StyleItem::CodeItemSize;
        AppendItemHeader(*this, itemSize, ItemTag::Display, static_cast<std::uint32_t>(*row.code),
                         ItemPayload::None);
    }
    if (row.stops) {
        return;
    }

    if (tableLike) {
        ApplyFrame(*this);
    }
    ApplyParagraph(*this);
    ApplyListStyle(*this);
    ApplyCharacter(*this);
    ApplyPageBreaks(*this);
    ApplyItems();

    const StyleRecordView view = RecordView();
    if (view.Get<R::NumberingWordA>() == 0) {
        view.Set<R::NumberingWordA>(1);
        SetParaMask(view, ParaMask::NumberingWordA);
    }
}

}  // namespace cssfilter
