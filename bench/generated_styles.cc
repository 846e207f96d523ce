/*
 * Builds a table of style records in one loop and returns the bytes the builder makes of it.
 * Names, kinds, text colours and parents follow from the loop index alone, with no random input,
 * so runs with the same arguments ask for the same records.
 */
#include "generated_styles.h"

#include <cstdint>
#include <string>

#include "support/style_data_builder.h"

namespace cssfilter::bench {

using test::StyleDataBuilder;
using test::StyleRecordBuilder;

std::vector<unsigned char> GeneratedStyleData(int styles, bool parents) {
    StyleDataBuilder builder;
    for (int i = 0; i < styles; ++i) {
        const std::string name = "Style " + std::to_string(i);
        // The stored parent counts from one, with 0 for none: style 3 stores 3, which is "Style
        // 2". The bound keeps the value within 16 signed bits, so the last child is style 32763
        // and later styles have no parent.
        const auto parent = static_cast<std::int16_t>(parents && i % 4 == 3 && i < 32767 ? i : 0);
        if (i % 3 == 2) {
            builder.AddRecord(
                StyleRecordBuilder(StyleKind::Character, name)
                    .Set<StyleRecord::CharMask>(CharMask::FontWeight | CharMask::Italic | CharMask::TextColor)
                    .Set<StyleRecord::FontWeight>(700)
                    .Set<StyleRecord::Italic>(1)
                    .Set<StyleRecord::TextColor>(static_cast<std::uint32_t>(i))
                    .Set<StyleRecord::ParentIndex>(parent));
        } else {
            builder.AddRecord(StyleRecordBuilder(StyleKind::Paragraph, name)
                                  .Set<StyleRecord::NumberingType>(NumberingType::None)
                                  .Set<StyleRecord::ParaFlags>(ParaFlags::AlignJustify)
                                  .Set<StyleRecord::SpaceBefore>(240)
                                  .Set<StyleRecord::LineSpacing>(120)
                                  .Set<StyleRecord::FontSize>(-240)
                                  .FontName("Times New Roman")
                                  .Set<StyleRecord::ParentIndex>(parent));
        }
    }
    return builder.Build().bytes;
}

}  // namespace cssfilter::bench
