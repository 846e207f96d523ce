#include "import/record_names.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace cssfilter {
namespace {

// Names that differ only where a careless comparison would not look: in length alone (a prefix, the empty
// name), in one unit at either end, in a unit's high byte, or in case.
TEST(RecordNameSet, TellsApartNamesThatDifferInLengthOrInOneUnit) {
    const std::u16string names[] = {u"",
                                    u"p",
                                    u"p.",
                                    u"p.note",
                                    u"p.notes",
                                    u"P.note",
                                    u"q.note",
                                    u"p.notf",
                                    std::u16string(1, u'\x170'),
                                    std::u16string(1, u'\x70'),
                                    std::u16string(1, u'\0')};
    RecordNameSet set;
    std::set<std::u16string> added;
    for (const std::u16string& name : names) {
        for (const std::u16string& probe : names) {
            EXPECT_EQ(set.contains(probe), added.contains(probe));
        }
        EXPECT_EQ(set.insert(name), !added.contains(name));
        added.insert(name);
        EXPECT_FALSE(set.insert(name));
        EXPECT_TRUE(set.contains(name));
        EXPECT_EQ(set.size(), added.size());
    }
}

// A name's length is kept in two halves: names whose lengths differ only in the high half, or that need it,
// are each found again and told apart.
TEST(RecordNameSet, KeepsNamesWhoseLengthNeedsMoreThanSixteenBits) {
    const std::size_t lengths[] = {0x10000 + 7, 7, 0x10000, 0x20000 + 7};
    RecordNameSet set;
    for (const std::size_t length : lengths) {
        EXPECT_TRUE(set.insert(std::u16string(length, u'a'))) << length;
    }
    for (const std::size_t length : lengths) {
        EXPECT_FALSE(set.insert(std::u16string(length, u'a'))) << length;
        EXPECT_TRUE(set.contains(std::u16string(length, u'a'))) << length;
    }
    EXPECT_FALSE(set.contains(std::u16string(0x10000 + 8, u'a')));
    EXPECT_EQ(set.size(), std::size(lengths));
}

// Many names, so that the table grows several times: every name added is still found afterwards, and no
// name left out is.
TEST(RecordNameSet, KeepsEveryNameThroughGrowth) {
    RecordNameSet set;
    for (int i = 0; i < 5000; i += 2) {
        const std::string text = "n" + std::to_string(i);
        set.insert(std::u16string(text.begin(), text.end()));
    }
    EXPECT_EQ(set.size(), 2500u);
    for (int i = 0; i < 5000; ++i) {
        const std::string text = "n" + std::to_string(i);
        EXPECT_EQ(set.contains(std::u16string(text.begin(), text.end())), i % 2 == 0) << text;
    }
}

// Room made ahead, before any name, among names held, smaller than what is held, or short of what comes:
// the names held stay found and later ones still go in.
TEST(RecordNameSet, ReserveKeepsNamesAndLeavesRoomToGrow) {
    struct Case {
        int namesBefore;
        std::size_t reserved;
        int namesAfter;
    };
    const Case cases[] = {{0, 1000, 1000}, {40, 3000, 2000}, {300, 10, 200}, {0, 5, 400}};
    const auto unitsOf = [](int i) {
        const std::string text = "n" + std::to_string(i);
        return std::u16string(text.begin(), text.end());
    };
    for (const Case& c : cases) {
        RecordNameSet set;
        for (int i = 0; i < c.namesBefore; ++i) {
            set.insert(unitsOf(i));
        }
        set.reserve(c.reserved);
        const int total = c.namesBefore + c.namesAfter;
        for (int i = c.namesBefore; i < total; ++i) {
            EXPECT_TRUE(set.insert(unitsOf(i))) << i;
        }
        EXPECT_EQ(set.size(), static_cast<std::size_t>(total));
        for (int i = 0; i < total + 10; ++i) {
            EXPECT_EQ(set.contains(unitsOf(i)), i < total) << c.namesBefore << " " << c.reserved << " " << i;
        }
    }
}

}  // namespace
}  // namespace cssfilter
