#include "stylesheet/object_arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "stylesheet/declaration.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"

namespace cssfilter {
namespace {

// Enough objects to fill several blocks, each keeping its own text; they are read after the arena is gone
// and released in an order unlike the one they were made in (the sanitizer builds see any early release).
TEST(ObjectArenaTest, ObjectsOutliveTheArenaAndKeepTheirContents) {
    constexpr int Count = 3000;
    std::vector<std::shared_ptr<Ruleset>> rules;
    {
        const ObjectArena arena;
        for (int i = 0; i < Count; ++i) {
            const std::string n = std::to_string(i);
            DeclarationList declarations;
            DeclarationSink(declarations, arena).Append(PropertyId::Color, "'colour number " + n + "'");
            SelectorList selectors = {CreateSimpleSelector("p.class-with-a-long-name-" + n, arena)};
            rules.push_back(MakeRuleset(std::move(selectors), std::move(declarations), arena));
        }
    }
    for (std::size_t i = 0; i < rules.size(); i += 2) {
        rules[i].reset();
    }
    for (std::size_t i = 1; i < rules.size(); i += 2) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(rules[i]->selectors.size(), 1u);
        EXPECT_EQ(rules[i]->selectors[0]->Text(), "p.class-with-a-long-name-" + n);
        ASSERT_EQ(rules[i]->declarations.size(), 1u);
        const Declaration& declaration = *rules[i]->declarations[0];
        EXPECT_EQ(typeid(declaration), typeid(ColorDecl));
        EXPECT_EQ(declaration.Value(), "colour number " + n);
    }
}

// A request larger than a block gets a block of its own; every piece is aligned for any object.
TEST(ObjectArenaTest, GivesAlignedRoomOfAnySize) {
    const ObjectArena arena;
    ArenaAllocator<char> allocator = arena.Allocator<char>();
    std::vector<char*> pieces;
    for (const std::size_t size : {1u, 3u, 100000u, 17u, 40000u, 64u}) {
        char* const piece = allocator.allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(std::max_align_t), 0u) << size;
        piece[0] = 'a';
        piece[size - 1] = 'z';
        pieces.push_back(piece);
    }
    for (char* const piece : pieces) {
        allocator.deallocate(piece, 1);
    }
}

// The blocks go with the last user, whether that is the arena or an object, and however many objects went
// before the arena: none is left behind (the sanitizer builds see a leak) and none goes early (they see a
// read of freed room).
TEST(ObjectArenaTest, TheBlocksGoWithTheirLastUser) {
    const struct {
        int made;
        int goneBeforeTheArena;
    } cases[] = {{0, 0}, {1, 0}, {1, 1}, {3000, 2999}, {3000, 1500}, {3000, 3000}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<SimpleSelector>> selectors;
        {
            const ObjectArena arena;
            for (int i = 0; i < c.made; ++i) {
                selectors.push_back(CreateSimpleSelector("h" + std::to_string(i), arena));
            }
            for (int i = 0; i < c.goneBeforeTheArena; ++i) {
                selectors[static_cast<std::size_t>(i)].reset();
            }
        }
        for (int i = c.goneBeforeTheArena; i < c.made; ++i) {
            ASSERT_EQ(selectors[static_cast<std::size_t>(i)]->Text(), "h" + std::to_string(i))
                << c.made << " made, " << c.goneBeforeTheArena << " gone first";
        }
    }
}

// The last object may go on another thread than the one that made the arena.
TEST(ObjectArenaTest, TheLastObjectMayGoOnAnotherThread) {
    std::shared_ptr<SimpleSelector> selector;
    {
        const ObjectArena arena;
        selector = CreateSimpleSelector("h1", arena);
    }
    std::thread([taken = std::move(selector)]() mutable { taken.reset(); }).join();
    EXPECT_EQ(selector, nullptr);
}

// A rule's lists keep their room in the arena; a copy of them has its own in the free store, and a list that
// grows after the arena is gone takes room from the blocks still, on any thread (the sanitizer builds see a
// race, an early release or a leak).
TEST(ObjectArenaTest, ListsInTheArenaGrowAfterItOnAnyThread) {
    constexpr int Threads = 4;
    constexpr int Added = 500;
    std::vector<std::shared_ptr<Ruleset>> rules;
    {
        const ObjectArena arena;
        for (int i = 0; i < Threads; ++i) {
            SelectorList selectors(ListAllocator<std::shared_ptr<Selector>>{arena});
            selectors.push_back(CreateSimpleSelector("h" + std::to_string(i), arena));
            DeclarationList declarations(ListAllocator<std::shared_ptr<Declaration>>{arena});
            DeclarationSink(declarations, arena).Append(PropertyId::Color, "red");
            rules.push_back(MakeRuleset(std::move(selectors), std::move(declarations), arena));
        }
        const SelectorList copy = rules[0]->selectors;
        EXPECT_EQ(copy.get_allocator(), ListAllocator<std::shared_ptr<Selector>>());
        EXPECT_NE(rules[0]->selectors.get_allocator(), ListAllocator<std::shared_ptr<Selector>>());
    }
    std::vector<std::thread> growers;
    for (int i = 0; i < Threads; ++i) {
        growers.emplace_back([rule = rules[static_cast<std::size_t>(i)]] {
            for (int n = 0; n < Added; ++n) {
                rule->AddDeclaration(PropertyId::Width, std::to_string(n).c_str());
                rule->AddSelector(CreateSimpleSelector("p" + std::to_string(n)));
            }
        });
    }
    for (std::thread& grower : growers) {
        grower.join();
    }
    for (const std::shared_ptr<Ruleset>& rule : rules) {
        ASSERT_EQ(rule->declarations.size(), std::size_t{Added} + 1);
        ASSERT_EQ(rule->selectors.size(), std::size_t{Added} + 1);
        EXPECT_EQ(rule->declarations[0]->Value(), "red");
        EXPECT_EQ(rule->declarations[Added]->Value(), std::to_string(Added - 1));
        EXPECT_EQ(rule->selectors[Added]->Text(), "p" + std::to_string(Added - 1));
    }
}

}  // namespace
}  // namespace cssfilter
