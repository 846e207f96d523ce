// A record under construction, for the tests of the record builder, the appliers, the collectors and the
// record writer: an import context whose style sheet is filled by hand (or parsed from a CSS text), one
// record opened in it, and the record's bytes and items as the driver would finish them. The items read as
// the shared record-block dump shows them, the notation of the golden files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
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

struct Decl {
    PropertyId property;
    std::string value;
};
using Decls = std::vector<Decl>;

struct Rule {
    std::vector<std::string> selectors;
    Decls declarations;
};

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

class RecordHarness {
  public:
    RecordHarness() = default;
    explicit RecordHarness(std::initializer_list<Rule> rules) {
        for (const Rule& rule : rules) {
            AddRule(rule);
        }
    }
    // The rules of a CSS text, through the parser and its shorthand expanders.
    struct Css {
        const char* text;
    };
    explicit RecordHarness(Css css) { EXPECT_EQ(ParseStylesheet(css.text, context.sheet), 0); }
    // One rule for "p".
    explicit RecordHarness(Decls declarations) : RecordHarness({Rule{{"p"}, std::move(declarations)}}) {}

    void AddRule(const Rule& rule) {
        SelectorList selectors;
        for (const std::string& text : rule.selectors) {
            selectors.push_back(CreateSimpleSelector(text));
        }
        DeclarationList declarations;
        for (const Decl& declaration : rule.declarations) {
            declarations.push_back(MakeDeclaration(declaration.property, declaration.value.c_str()));
        }
        context.sheet.AddRuleset(MakeRuleset(selectors, declarations));
    }
    // Adds a rule for `selector` whose declarations are `declarations`, in order.
    void AddRule(const std::string& selector, const Decls& declarations) {
        AddRule(Rule{{selector}, declarations});
    }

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

    // One rule for "p" and its record opened.
    void OpenWith(const Decls& declarations) {
        AddRule("p", declarations);
        Open("p");
    }

    // The open record as the driver would finish it: its current fixed part, its name and its items.
    std::vector<unsigned char> RecordBytes() const {
        const unsigned char* start = context.buffer.get() + context.openRecord;
        std::vector<unsigned char> bytes(start, start + context.openRecordBytes);
        std::copy(context.record.begin(), context.record.end(), bytes.begin());
        return bytes;
    }

    // The bytes behind the name.
    std::vector<unsigned char> ItemBytes() const {
        const std::vector<unsigned char> bytes = RecordBytes();
        return std::vector<unsigned char>(bytes.begin() + StyleRecord::NameOffset + context.nameBytes,
                                          bytes.end());
    }

    // The items behind the name, as the record-block dump shows them.
    std::string Items() const {
        const std::vector<unsigned char> items = ItemBytes();
        return dump::DumpStyleItems(ConstByteView(items.data(), items.size()));
    }

    // The open record's fixed part.
    ConstStyleRecordView Record() { return context.RecordView(); }

    template <typename F>
    typename F::Type Get() {
        return context.RecordView().Get<F>();
    }

    ImportContext context{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The harness as a GoogleTest fixture, for TEST_F and, with WithParamInterface, TEST_P.
class ApplierFixture : public ::testing::Test, public RecordHarness {};

using Applier = std::function<void(ImportContext&)>;

// Runs one applier on a record of "p" opened with `declarations` as its only rule.
inline std::unique_ptr<RecordHarness> Applied(const Decls& declarations, const Applier& applier,
                                              bool tableLike = false) {
    auto harness = std::make_unique<RecordHarness>(declarations);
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
