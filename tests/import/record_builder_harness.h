// A record builder under test: an import context whose style sheet is filled by hand, one record opened in
// it, and readable dumps of what the builder and the appliers wrote.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "import/import_context.h"
#include "import/style_items.h"
#include "import/style_record.h"
#include "stylesheet/declaration.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/property_table.h"
#include "vocabulary/unicode.h"

namespace cssfilter::test {

struct Decl {
    PropertyId property;
    const char* value;
};

struct Rule {
    std::vector<std::string> selectors;
    std::vector<Decl> declarations;
};

inline std::string TagName(std::uint32_t tag) {
    static const std::array<const char*, 28> names = {"?",
                                                      "Display",
                                                      "FontSizeRelative",
                                                      "?",
                                                      "MarginLeft",
                                                      "MarginTop",
                                                      "MarginRight",
                                                      "MarginBottom",
                                                      "WhiteSpace",
                                                      "Width",
                                                      "Contextual",
                                                      "?",
                                                      "TextIndentRelative",
                                                      "Position",
                                                      "Top",
                                                      "Left",
                                                      "Right",
                                                      "Bottom",
                                                      "Height",
                                                      "Float",
                                                      "PageBreakAfter",
                                                      "PageBreakBefore",
                                                      "ZIndex",
                                                      "Opacity",
                                                      "BackgroundAlpha",
                                                      "Direction",
                                                      "VerticalAlign",
                                                      "LetterSpacingRelative"};
    return tag < names.size() ? names[tag] : "tag" + std::to_string(tag);
}

inline std::string UnitName(std::uint32_t unit) {
    switch (unit) {
        case 0:
            return "plain";
        case 1:
            return "em/100";
        case 4:
            return "twips";
        case 5:
            return "percent";
        default:
            return "unit" + std::to_string(unit);
    }
}

inline std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// One line per item: "Tag code N", "Tag unit = N", "Tag byte N", or the display item with its frame record
// spelled out. A walk that does not end exactly at RecordSize says so on a last line.
inline std::string DumpItems(ConstByteView record) {
    const std::uint32_t recordSize = record.Get<StyleRecord::RecordSize>();
    std::uint64_t offset = StyleRecord::NameOffset + record.Get<StyleRecord::NameLength>();
    std::string out;
    while (offset < recordSize && record.Contains(offset, StyleItem::HeaderSize)) {
        const std::uint32_t size = record.Get<StyleItem::ItemSize>(offset);
        const std::uint32_t tag = record.Get<StyleItem::Tag>(offset);
        const std::uint32_t value = record.Get<StyleItem::Value>(offset);
        const std::uint32_t kind = record.Get<StyleItem::PayloadKind>(offset);
        const std::uint64_t payload = offset + StyleItem::HeaderSize;
        out += TagName(tag);
        if (size == StyleItem::CodeItemSize && kind == 0) {
            out += " code " + std::to_string(value);
        } else if (size == StyleItem::NumberItemSize && kind == 3) {
            out += " " + UnitName(value) + " = " + std::to_string(record.Read<std::int32_t>(payload));
        } else if (size == StyleItem::ByteItemSize && kind == 17) {
            out += " byte " + std::to_string(record.Read<std::uint8_t>(payload));
        } else if (size == StyleItem::DisplayWithFrameSize && kind == 0 && record.Contains(payload, 84)) {
            const ConstByteView frame = record.Sub(payload, FrameRecord::Size);
            out += " code " + std::to_string(value) + " frame widths";
            for (std::size_t side = 0; side < 4; ++side) {
                out +=
                    " " + std::to_string(frame.Read<std::uint16_t>(FrameRecord::BorderWidth::OffsetOf(side)));
            }
            out += " padding";
            for (std::size_t side = 0; side < 4; ++side) {
                out += " " + std::to_string(frame.Read<std::uint16_t>(FrameRecord::Padding::OffsetOf(side)));
            }
            out += " back " + Hex(frame.Get<FrameRecord::BackColor>());
            out += " valign " + std::to_string(frame.Get<FrameRecord::VerticalAlign>());
            out += " colors";
            for (std::size_t side = 0; side < 4; ++side) {
                out += " " + Hex(frame.Read<std::uint32_t>(FrameRecord::BorderColor::OffsetOf(side)));
            }
            out += " flags " + Hex(frame.Get<FrameRecord::Flags>());
            bool reservedZero = true;
            for (std::size_t i = FrameRecord::Reserved21::offset; i < FrameRecord::Reserved21::end; ++i) {
                reservedZero = reservedZero && frame.Read<std::uint8_t>(i) == 0;
            }
            for (std::size_t i = FrameRecord::Reserved48::offset; i < FrameRecord::Reserved48::end; ++i) {
                reservedZero = reservedZero && frame.Read<std::uint8_t>(i) == 0;
            }
            if (!reservedZero) {
                out += " reserved-not-zero";
            }
        } else {
            out += " size " + std::to_string(size) + " value " + std::to_string(value) + " kind " +
                   std::to_string(kind);
        }
        out += "\n";
        if (size == 0) {
            break;
        }
        offset += size;
    }
    if (offset != recordSize) {
        out +=
            "items end at " + std::to_string(offset) + ", record size " + std::to_string(recordSize) + "\n";
    }
    return out;
}

class BuilderHarness {
  public:
    explicit BuilderHarness(std::initializer_list<Rule> rules) {
        for (const Rule& rule : rules) {
            SelectorList selectors;
            for (const std::string& text : rule.selectors) {
                selectors.push_back(CreateSimpleSelector(text));
            }
            DeclarationList declarations;
            for (const Decl& declaration : rule.declarations) {
                declarations.push_back(MakeDeclaration(declaration.property, declaration.value));
            }
            context.sheet.AddRuleset(MakeRuleset(selectors, declarations));
        }
    }
    // One rule for "p".
    explicit BuilderHarness(std::vector<Decl> declarations) : BuilderHarness({Rule{{"p"}, declarations}}) {}

    // Opens the record of `name` and fills it as the driver does.
    void Build(const std::string& name = "p") {
        Open(name);
        context.BuildRecord();
    }

    // Opens the record of `name` and sets the cascade and the table-like flag as the builder does at its
    // start, for running one applier on its own.
    void Open(const std::string& name = "p", bool tableLike = false) {
        context.name = name;
        context.nameW = Utf8ToUtf16(name);
        context.nameBytes = static_cast<std::uint32_t>(2 * context.nameW.size() + 2);
        context.BeginRecord();
        context.declarations = context.sheet.CascadeFor(name);
        context.tableLike = tableLike;
    }

    // The open record as the driver would finish it: its current fixed part, its name and its items.
    std::vector<unsigned char> RecordBytes() const {
        const unsigned char* start = context.buffer.get() + context.openRecord;
        std::vector<unsigned char> bytes(start, start + context.openRecordBytes);
        std::copy(context.record.begin(), context.record.end(), bytes.begin());
        return bytes;
    }

    std::string Items() const {
        const std::vector<unsigned char> bytes = RecordBytes();
        return DumpItems(ConstByteView(bytes.data(), bytes.size()));
    }

    template <typename F>
    typename F::Type Get() {
        return context.RecordView().Get<F>();
    }

    ImportContext context{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace cssfilter::test
