// The working object of one import: it prepares the CSS text, parses it into its style sheet, makes one style
// record per distinct selector name in a heap work buffer, moves finished records into a growing block of
// movable global memory and hands that block to the host.
//
// The members are public: the record builder and the appliers write the open record's fixed part (`record`)
// and the item being built (`itemHeader`), and read the current name and its cascade, as free functions of
// the same import. Every byte of a record goes through `Append`, or `Extend` and then a write in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/style_items.h"
#include "format/style_record.h"
#include "import/record_names.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "stylesheet/declaration.h"
#include "stylesheet/declaration_map.h"
#include "stylesheet/selector.h"
#include "stylesheet/stylesheet.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/colors.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// The bytes the work buffer starts with; it grows only for a single record larger than this.
inline constexpr std::uint32_t ImportBufferInitialSize = 64000;

// The longest record name: its bytes with the zero unit must fit the 16-bit NameLength.
inline constexpr std::size_t MaxRecordNameUnits = 32766;

// The block header as the import keeps it until the end, when it is written at the block's start.
struct ImportBlockHeader {
    std::uint32_t totalSize = StyleRecordBlockHeader::Size;
    std::uint32_t headerSize = StyleRecordBlockHeader::Size;
    // Every record begun, whether it is still in the buffer or already in the block.
    std::uint32_t styleCount = 0;
};

class ImportContext {
  public:
    // The arguments of QL_Import, in its order, kept in the members of their names; only `cssText` (`text`)
    // and `resultBlock` (`resultPlace`) are ever read.
    ImportContext(void* reservedArg1, void* reservedArg2, const char* text, HGLOBAL* resultPlace,
                  void* reservedArg5, void* reservedArg6);
    ImportContext(const ImportContext&) = delete;
    ImportContext& operator=(const ImportContext&) = delete;

    // The whole import: prepare, parse, make the records, complete the block and store its handle.
    void Run();
    // Checks `cssText` (status 1 when null or empty), turns UTF-16 input into a UTF-8 copy and allocates the
    // work buffer.
    void PrepareInput();
    // Makes the record of one selector, or nothing for a null selector, a name that has a record or a name
    // longer than MaxRecordNameUnits.
    void ImportSelector(const std::shared_ptr<Selector>& selector);
    // ImportSelector for a selector of `kind` whose text is in `name` and whose units are in `nameW` already.
    void ImportNamedSelector(SelectorKind kind);
    // Every selector of every rule of the sheet, in order, as ImportSelector imports it.
    void ImportRules();
    // Sizes the record-name set and sets expectedBlockSize from the sheet's distinct selector texts.
    void ReserveForRecords();
    // ImportRules for a sheet whose record-name set outgrows the cache.
    void ImportRulesNamingAhead();
    // Moves the last records to the block (making the 12-byte block when there is none), gives it its exact
    // size, writes its header and stores its handle through `resultBlock`; the block then belongs to the
    // host.
    void HandOverBlock();

    // Whether a record named `nameW` has been made, in the buffer or in the block.
    bool HasRecordNamed();
    // Opens a record for `nameW` with the import defaults and appends its fixed part and name.
    void BeginRecord();
    // BeginRecord for a name already noted in `recordNames`, with the place of the fixed part left unwritten
    // until WriteFixedPart: the builder changes that part after opening, so it is copied once.
    void OpenRecord();
    // Copies `record` to the open record's start, where it lies now.
    void WriteFixedPart();
    // Appends `count` bytes to the open record and adds them to its RecordSize. Finished records move to the
    // block first when they do not fit; the buffer grows only when the open record alone does not fit.
    void Append(const void* bytes, std::uint32_t count);
    // Append for bytes written later: where they go, valid until the next Append or Extend.
    unsigned char* Extend(std::uint32_t count);
    // Moves the finished records (all of them when `final`) from the buffer to the block.
    void Flush(bool final);

    // Fills the open record from the cascade of `name`: kind, display item and the appliers in their order.
    void BuildRecord();
    // Sets `declarations` to the cascade of `name`, and the list CurrentDeclarations gives to its
    // declarations, from one walk over the rules.
    void GatherCurrentCascade();
    // The colour of "background-color" / "color", InvalidColor when it has no value; `alpha` receives the
    // alpha text of an "rgba(" value.
    RgbColor BackgroundColorWithAlpha(std::string& alpha);
    RgbColor BackgroundColor();
    RgbColor TextColorWithAlpha(std::string& alpha);
    RgbColor TextColor();
    // The z-index, opacity and direction items, in this order.
    void ApplyItems();
    // Every declaration of every rule that matches `name`, in rule order, then declaration order.
    DeclarationList DeclarationsForCurrent();
    // The same declarations as plain pointers, gathered once per name (and again when rules are added) into
    // a list the context reuses; valid until the next call for another name.
    std::span<const Declaration* const> CurrentDeclarations();
    // Whether CurrentDeclarations holds a declaration of a property of `properties`: the collectors that
    // walk the declarations pass over a name that gives them nothing to fold.
    bool CurrentDeclarationsHoldAnyOf(const PropertySet& properties) {
        if (!currentDeclarationsPinned) {
            CurrentDeclarations();
        }
        return currentDeclarationProperties.Intersects(properties);
    }

    // Views of the open record's fixed part and of the item header being built.
    StyleRecordView RecordView() { return StyleRecordView(ByteView(record.data(), record.size())); }
    ByteView ItemHeaderView() { return ByteView(itemHeader.data(), itemHeader.size()); }

    const char* cssText;
    HGLOBAL* resultBlock;
    [[maybe_unused]] void* reserved1;
    [[maybe_unused]] void* reserved2;
    [[maybe_unused]] void* reserved5;
    [[maybe_unused]] void* reserved6;
    // The block built so far (none until the first flush); one not handed to the host is the partial result
    // of a failed import, freed with the context. It is grown ahead of the records, to `blockSize` bytes,
    // and given their exact size when it is handed over.
    GlobalBlock block;
    SIZE_T blockSize = 0;
    // What the block's records are expected to take, were every distinct selector text to make one: the
    // block is first made this large, so that a large one is not grown and moved step by step. 0 until the
    // rules are read.
    SIZE_T expectedBlockSize = 0;
    ImportBlockHeader header;
    // The current values of the open record's fixed part; its copy in the buffer is a placeholder until the
    // record is finished.
    std::array<unsigned char, StyleRecord::FixedSize> record{};
    std::array<unsigned char, StyleItem::HeaderSize> itemHeader{};
    Stylesheet sheet;
    // The zero-terminated UTF-8 form of UTF-16 input; empty for 8-bit input, which is read in place.
    std::string utf8Copy;
    // The work buffer: from its start the finished records not yet in the block, then the open record.
    std::unique_ptr<unsigned char[]> buffer;
    std::uint32_t bufferCapacity = 0;
    std::uint32_t bufferUsed = 0;
    // Where the open record starts, as an offset into the buffer, and how many of its bytes are appended.
    std::uint32_t openRecord = 0;
    std::uint32_t openRecordBytes = 0;
    // The current selector's text, in UTF-8 and as the UTF-16 record name, and the name's bytes with its
    // terminating zero unit.
    std::string name;
    std::u16string nameW;
    std::uint32_t nameBytes = 0;
    // The cascade of the current name, set by BuildRecord.
    std::shared_ptr<const DeclarationMap> declarations;
    // The map BuildRecord last built `declarations` in, built in again while no one else holds it, so that
    // an import of many names allocates a cascade's storage once.
    std::shared_ptr<DeclarationMap> cascadeStorage;
    // What CurrentDeclarations gathered, and the name and number of rules it gathered them for.
    std::vector<const Declaration*> currentDeclarations;
    // The known properties among them.
    PropertySet currentDeclarationProperties;
    std::string currentDeclarationsName;
    std::size_t currentDeclarationsRules = 0;
    bool currentDeclarationsGathered = false;
    // Set while BuildRecord runs, which changes neither the name nor the rules: the declarations it gathered
    // at its start are current without a comparison of names.
    bool currentDeclarationsPinned = false;
    // Set by BuildRecord when the record carries a frame record.
    bool tableLike = false;
    // The name of every record begun, in the buffer or in the block, so that the duplicate test walks no
    // records: an import of n names stays linear instead of comparing n² names.
    RecordNameSet recordNames;
};

// The cascaded value of `property` for the current name; empty when it has none or no cascade is held.
std::string PropertyText(const ImportContext& context, PropertyId property);
// The same text without a copy, valid while the context holds the same cascade.
inline std::string_view PropertyView(const ImportContext& context, PropertyId property) {
    return context.declarations == nullptr ? std::string_view() : context.declarations->ValueView(property);
}
// Whether the cascade of the current name holds a property of `properties`, its text empty or not: an
// applier that reads only those has nothing to do for a name without any of them.
inline bool CascadeHoldsAnyOf(const ImportContext& context, const PropertySet& properties) {
    return context.declarations != nullptr && context.declarations->HoldsAnyOf(properties);
}
// The keyword of a non-empty cascaded value, matched exactly as written; KeywordId::NotFound for no keyword.
KeywordId CascadedKeyword(std::string_view text);
// The keyword of that value, matched exactly as written; KeywordId::NotFound when absent or no keyword. Most
// properties a record is asked for are absent, and those are answered here without a call.
inline KeywordId PropertyKeyword(const ImportContext& context, PropertyId property) {
    const std::string_view text = PropertyView(context, property);
    return text.empty() ? KeywordId::NotFound : CascadedKeyword(text);
}

}  // namespace cssfilter
