// A record builder under test: an import context whose style sheet is filled by hand, one record opened in
// it, and the record's bytes and items as the driver would finish them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dump/record_block_dump.h"
#include "format/style_items.h"
#include "format/style_record.h"
#include "import/import_context.h"
#include "stylesheet/declaration.h"
#include "stylesheet/parser.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/char_class.h"
#include "vocabulary/property_table.h"
#include "vocabulary/unicode.h"

namespace cssfilter::test {

using dump::DumpStyleItems;

struct Decl {
    PropertyId property;
    const char* value;
};

struct Rule {
    std::vector<std::string> selectors;
    std::vector<Decl> declarations;
};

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
    // The rules of a CSS text, through the parser and its shorthand expanders.
    struct Css {
        const char* text;
    };
    explicit BuilderHarness(Css css) { EXPECT_EQ(ParseStylesheet(css.text, context.sheet), 0); }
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

    // The items behind the name, as the record-block dump shows them.
    std::string Items() const {
        const std::vector<unsigned char> bytes = RecordBytes();
        const std::size_t nameEnd = StyleRecord::NameOffset + context.nameBytes;
        return DumpStyleItems(ConstByteView(bytes.data(), bytes.size()).Sub(nameEnd, bytes.size() - nameEnd));
    }

    template <typename F>
    typename F::Type Get() {
        return context.RecordView().Get<F>();
    }

    ImportContext context{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

using Applier = std::function<void(ImportContext&)>;

// Runs one applier on a record of "p" opened with `declarations` as its only rule.
inline std::unique_ptr<BuilderHarness> Applied(const std::vector<Decl>& declarations, const Applier& applier,
                                               bool tableLike = false) {
    auto harness = std::make_unique<BuilderHarness>(declarations);
    harness->Open("p", tableLike);
    applier(harness->context);
    return harness;
}

// A case name as a test name: letters and digits kept, anything else '_'.
inline std::string Named(const std::string& name) {
    std::string out;
    for (const char c : name) {
        out += IsAsciiAlnum(c) ? c : '_';
    }
    return out;
}

}  // namespace cssfilter::test
