// The CSS writer: number and string texts, rule layout, the flush rule, and pieces that do not fit in the
// room left in the buffer.
#include "export/css_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dump/record_block_dump.h"
#include "export/export_context.h"
#include "export/export_harness.h"
#include "export/style_rule.h"
#include "support/style_data_builder.h"

namespace cssfilter::test {
namespace {

// What a text function appends behind text that is there already.
template <typename Value>
std::string Appended(void (*write)(Value, std::string&), Value value) {
    std::string out = "held ";
    write(value, out);
    EXPECT_EQ(out.substr(0, 5), "held ");
    return out.substr(5);
}

TEST(NumberTexts, IntegersAndDoubles) {
    EXPECT_EQ(Appended(IntToText, 0), "0");
    EXPECT_EQ(Appended(IntToText, 150), "150");
    EXPECT_EQ(Appended(IntToText, -42), "-42");
    EXPECT_EQ(Appended(IntToText, INT_MIN), "-2147483648");
    const std::pair<double, const char*> doubles[] = {
        {12.0, "12"},
        {12.5, "12.5"},
        {-0.75, "-0.75"},
        {0.05, "0.05"},
        {1638.35, "1638.35"},
        {0.0, "0"},
        {-1638.4, "-1638.4"},
        {100000.0, "100000"},
        {1000000.0, "1e+06"},
        {123456.7, "123457"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {2.0 / 3.0, "0.666667"},
    };
    for (const auto& [value, text] : doubles) {
        EXPECT_EQ(Appended(DoubleToText, value), text) << value;
    }
    // Every twips value a field can hold, as points, gives its plain decimal text.
    EXPECT_EQ(Appended(DoubleToText, -32768 / 20.0), "-1638.4");
    EXPECT_EQ(Appended(DoubleToText, 32767 / -20.0), "-1638.35");
}

// The points of a twips count are made with integers, and must read exactly as the quotient in double does:
// every value a signed or unsigned 16-bit field (or its negation) can hold, and the larger counts where six
// significant digits no longer hold the quotient or an exponent begins.
TEST(NumberTexts, TwipsAsPointsReadAsTheDoubleQuotient) {
    std::vector<std::int32_t> twips;
    for (std::int32_t t = -70000; t <= 70000; ++t) {
        twips.push_back(t);
    }
    for (const std::int32_t edge : {199980, 200000, 19999980, 20000000, 2147483640}) {
        for (std::int32_t offset = -25; offset <= 7; ++offset) {
            twips.push_back(edge + offset);
            twips.push_back(-(edge + offset));
        }
    }
    twips.push_back(INT32_MIN);
    int differing = 0;
    for (const std::int32_t t : twips) {
        std::string expected;
        DoubleToText(t / 20.0, expected);
        if (Appended(TwipsToPointsText, t) != expected && ++differing <= 5) {
            ADD_FAILURE() << t << " twips: " << Appended(TwipsToPointsText, t) << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Appended(TwipsToPointsText, -15), "-0.75");
    EXPECT_EQ(Appended(TwipsToPointsText, 250), "12.5");
    EXPECT_EQ(Appended(TwipsToPointsText, 20000000), "1e+06");
}

TEST(NumberTexts, ColorsAreRedGreenBlue) {
    EXPECT_EQ(Appended(ColorToHex, 0x0000FF), "FF0000");
    EXPECT_EQ(Appended(ColorToHex, 0x00FF00), "00FF00");
    EXPECT_EQ(Appended(ColorToHex, 0x563412), "123456");
    EXPECT_EQ(Appended(ColorToHex, 0x0A0B0C), "0C0B0A");
    EXPECT_EQ(Appended(ColorToHex, static_cast<RgbColor>(0xFF000000u)), "000000");
    EXPECT_EQ(Appended(ColorToHex, RgbColor{-1}), "FFFFFF");
}

TEST(EscapeCssString, QuotesBackslashesAndControlBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Arial", "Arial"},
        {"Times New Roman", "Times New Roman"},
        {"x';}body{color:red}y{x:'", "x\\';}body{color:red}y{x:\\'"},
        {"back\\slash", "back\\\\slash"},
        {"line\nfeed", "line\\a feed"},
        {"\x01\x1F\x7F", "\\1 \\1f \\7f "},
        {"\"double\"", "\"double\""},
        {"caf\xC3\xA9 \x80\xFF", "caf\xC3\xA9 \x80\xFF"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(Appended(EscapeCssString, std::string_view(text)), escaped);
    }
}

struct Decl {
    PropertyId property;
    std::string value;
};

StyleRule Rule(const std::string& selector, const std::vector<Decl>& declarations = {}) {
    StyleRule rule;
    rule.Selector() = selector;
    for (const Decl& d : declarations) {
        rule.Add(d.property, d.value);
    }
    return rule;
}

// An opened memory-mode export whose sheet the test fills by hand.
class WriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = MakeBlock(StyleDataBuilder().Build().bytes);
        context_ = std::make_unique<ExportContext>(source_.Handle(), INVALID_HANDLE_VALUE, &handed_, nullptr,
                                                   &count_);
        context_->Open();
    }

    // Everything handed on so far and still buffered, in order. The block is grown ahead of the text, and
    // only zeros follow it there.
    std::string Output() {
        std::string text;
        if (context_->TotalBytes() != 0) {
            const std::vector<unsigned char> bytes = dump::CopyGlobalBlock(context_->OwnedBlock());
            EXPECT_GT(bytes.size(), context_->TotalBytes());
            EXPECT_TRUE(std::all_of(bytes.begin() + context_->TotalBytes(), bytes.end(),
                                    [](unsigned char byte) { return byte == 0; }));
            text.assign(bytes.begin(), bytes.begin() + context_->TotalBytes());
        }
        return text + std::string(context_->BufferedText());
    }

    // Declared before the context, so that the context goes first and lets go of its lock.
    GlobalBlock source_;
    HGLOBAL handed_ = nullptr;
    std::uint32_t count_ = 0;
    std::unique_ptr<ExportContext> context_;
};

TEST_F(WriterTest, FormatsARuleWithItsDeclarationsAndQuotesTheFontFamily) {
    const std::string title = "Title {\r\n\ttext-align: center;\r\n\tfont-family: 'Arial';\r\n}\r\n";
    context_->WriteRule(
        Rule("Title", {{PropertyId::TextAlign, "center"}, {PropertyId::FontFamily, "Arial"}}));
    EXPECT_EQ(context_->BufferedText(), title);
    context_->WriteRule(Rule("Empty"));
    EXPECT_EQ(context_->BufferedText(), title + "Empty {\r\n}\r\n");
}

TEST_F(WriterTest, TimesNewRomanIsWrittenAsItIs) {
    context_->WriteRule(Rule("p", {{PropertyId::FontFamily, "Times New Roman"}}));
    EXPECT_EQ(context_->BufferedText(), "p {\r\n\tfont-family: 'Times New Roman';\r\n}\r\n");
}

// A face name cannot end the quoted string early: quotes and backslashes are escaped, control bytes written
// as hexadecimal escapes; every other byte stays as it is.
TEST_F(WriterTest, FontFamilyIsAProperCssString) {
    const struct {
        std::string stored;
        std::string written;
    } cases[] = {
        {"x';}body{color:red}y{x:'", "x\\';}body{color:red}y{x:\\'"},
        {"back\\slash", "back\\\\slash"},
        {"line\nfeed", "line\\a feed"},
        {"\x01\x1F\x7F", "\\1 \\1f \\7f "},
        {"caf\xC3\xA9 \"Sans\"", "caf\xC3\xA9 \"Sans\""},
    };
    for (const auto& c : cases) {
        ExportContext context(source_.Handle(), INVALID_HANDLE_VALUE, &handed_, nullptr, &count_);
        context.WriteRule(Rule("p", {{PropertyId::FontFamily, c.stored}}));
        EXPECT_EQ(context.BufferedText(), "p {\r\n\tfont-family: '" + c.written + "';\r\n}\r\n") << c.stored;
    }
}

TEST_F(WriterTest, FlushesAfterTheRuleThatReaches6000Bytes) {
    const std::string selector(3100 - 7, 'a');  // "S {" + "\r\n}\r\n" make 3100 bytes
    context_->WriteRule(Rule(selector));
    EXPECT_EQ(context_->TotalBytes(), 0u);
    EXPECT_EQ(context_->BufferedBytes(), 3100u);

    context_->Flush();
    const std::uint32_t before = context_->TotalBytes();
    context_->WriteRule(Rule(selector));
    context_->WriteRule(Rule(selector));
    context_->WriteRule(Rule("b"));
    EXPECT_EQ(context_->TotalBytes() - before, 6200u);
    EXPECT_EQ(context_->BufferedText(), "b {\r\n}\r\n");
}

// The buffer is handed on once a rule leaves 6000 bytes or more in it, not before.
TEST_F(WriterTest, FlushesFromExactly6000Bytes) {
    const struct {
        std::size_t ruleBytes;
        std::uint32_t handedOn;
    } cases[] = {{5999, 0}, {6000, 6000}, {6001, 6001}};
    for (const auto& c : cases) {
        ExportContext context(source_.Handle(), INVALID_HANDLE_VALUE, &handed_, nullptr, &count_);
        context.Open();
        context.WriteRule(Rule(std::string(c.ruleBytes - 7, 's')));  // "S {" + "\r\n}\r\n"
        EXPECT_EQ(context.TotalBytes(), c.handedOn) << c.ruleBytes;
        EXPECT_EQ(context.BufferedBytes(), c.ruleBytes - c.handedOn) << c.ruleBytes;
    }
}

// Rules around and beyond the buffer's size reach the output whole and in order.
TEST_F(WriterTest, RulesThatDoNotFitAreHandedOnInPieces) {
    std::string expected;
    for (const std::size_t length : {5990u, 1990u, 7990u, 7992u, 7993u, 12000u, 1u, 20000u, 3u}) {
        const std::string selector(length, static_cast<char>('a' + length % 26));
        const std::string value(length / 3, 'v');
        context_->WriteRule(Rule(selector, {{PropertyId::Color, value}}));
        expected += selector + " {\r\n\tcolor: " + value + ";\r\n}\r\n";
    }
    EXPECT_LE(context_->BufferedBytes(), CssTextBufferSize - 1);
    EXPECT_EQ(Output(), expected);
    context_->Flush();
    EXPECT_EQ(context_->TotalBytes(), expected.size());
    EXPECT_EQ(Output(), expected);
}

}  // namespace
}  // namespace cssfilter::test
