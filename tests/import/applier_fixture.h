// A context with a hand-made style sheet and an open record, for the tests of the appliers and collectors:
// rules are added from (property, value) pairs, and the open record's items are read back as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "format/style_items.h"
#include "format/style_record.h"
#include "import/import_context.h"
#include "stylesheet/declaration.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/property_table.h"
#include "vocabulary/unicode.h"

namespace cssfilter::test {

using Decls = std::vector<std::pair<PropertyId, std::string>>;

// One field of the record that a case expects, read at its own width and sign.
struct FieldValue {
    const char* field;
    std::int64_t (*read)(ConstStyleRecordView);
    std::int64_t value;
};

template <typename F>
std::int64_t Read(ConstStyleRecordView record) {
    return static_cast<std::int64_t>(record.Get<F>());
}

// The expectation that the record field `name` holds `value`.
#define FIELD(name, value)                                                       \
    ::cssfilter::test::FieldValue {                                              \
#name, &::cssfilter::test::Read < ::cssfilter::StyleRecord::name>, value \
    }

class ApplierFixture : public ::testing::Test {
  protected:
    // Adds a rule for `selector` whose declarations are `decls`, in order.
    void AddRule(const std::string& selector, const Decls& decls) {
        DeclarationList list;
        for (const auto& [property, value] : decls) {
            list.push_back(MakeDeclaration(property, value.c_str()));
        }
        context.sheet.AddRuleset(MakeRuleset({CreateSimpleSelector(selector)}, list));
    }

    // Makes `element` the current name, opens its record and takes its cascade, as the builder does.
    void Open(const std::string& element = "p") {
        context.name = element;
        context.nameW = Utf8ToUtf16(element);
        context.nameBytes = static_cast<std::uint32_t>(2 * context.nameW.size() + 2);
        context.BeginRecord();
        context.declarations = context.sheet.CascadeFor(element);
    }

    // One rule for "p" and its record opened.
    void OpenWith(const Decls& decls) {
        AddRule("p", decls);
        Open("p");
    }

    ConstStyleRecordView Record() { return context.RecordView(); }

    // The open record's items, one line each: "size tag value kind", then ": payload" for a number or byte
    // item. A size that leaves the record ends the dump with "overrun".
    std::string Items() {
        const ConstByteView bytes(context.buffer.get() + context.openRecord, context.openRecordBytes);
        std::ostringstream out;
        std::uint64_t offset = StyleRecord::FixedSize + context.nameBytes;
        while (offset < bytes.size()) {
            if (!bytes.Contains(offset, StyleItem::HeaderSize)) {
                out << "overrun\n";
                break;
            }
            const std::uint32_t size = bytes.Get<StyleItem::ItemSize>(offset);
            out << size << ' ' << bytes.Get<StyleItem::Tag>(offset) << ' '
                << bytes.Get<StyleItem::Value>(offset) << ' ' << bytes.Get<StyleItem::PayloadKind>(offset);
            if (size < StyleItem::HeaderSize || !bytes.Contains(offset, size)) {
                out << " overrun\n";
                break;
            }
            if (size == StyleItem::NumberItemSize) {
                out << " : " << bytes.Read<std::int32_t>(offset + StyleItem::HeaderSize);
            } else if (size == StyleItem::ByteItemSize) {
                out << " : " << int{bytes.Read<std::uint8_t>(offset + StyleItem::HeaderSize)};
            }
            out << '\n';
            offset += size;
        }
        return out.str();
    }

    HGLOBAL result = nullptr;
    ImportContext context{nullptr, nullptr, "", &result, nullptr, nullptr};
};

}  // namespace cssfilter::test
