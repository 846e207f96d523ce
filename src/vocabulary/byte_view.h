// Bounds-checked little-endian access to packed binary layouts (records, items, blocks, style data).
//
// A layout is described once as a list of `Field`s (type and byte offset), `ByteRange`s and `FieldArray`s;
// code reads and writes it through these views, never by casting a pointer to a struct, so no access can
// reach past the span it was given.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace cssfilter {

// One field of a packed layout: its integer type and its offset from the start of the layout.
template <std::integral T, std::size_t Start>
struct Field {
    using Type = T;
    static constexpr std::size_t Offset = Start;
    static constexpr std::size_t Width = sizeof(T);
    static constexpr std::size_t End = Start + sizeof(T);
};

// A run of bytes inside a packed layout (texts, reserved gaps), described like a `Field`.
template <std::size_t Start, std::size_t Length>
struct ByteRange {
    static constexpr std::size_t Offset = Start;
    static constexpr std::size_t Width = Length;
    static constexpr std::size_t End = Start + Length;
};

// A run of `Slots` fields of one type back to back (per-side values), with the offset of each slot.
template <std::integral T, std::size_t Start, std::size_t Slots>
struct FieldArray {
    using Type = T;
    static constexpr std::size_t Offset = Start;
    static constexpr std::size_t Count = Slots;
    static constexpr std::size_t Width = sizeof(T) * Slots;
    static constexpr std::size_t End = Start + Width;

    template <std::size_t Index>
    requires(Index < Slots) using At = Field<T, Start + Index * sizeof(T)>;

    static constexpr std::size_t OffsetOf(std::size_t index) { return Start + index * sizeof(T); }
};

// A read-only view of `size` bytes. Offsets and widths are checked in 64-bit arithmetic, so no sum of 32-bit
// fields read from host data can wrap around the check.
class ConstByteView {
  public:
    constexpr ConstByteView() = default;
    constexpr ConstByteView(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(size) {}

    constexpr const unsigned char* Data() const { return data_; }
    constexpr std::size_t Size() const { return size_; }

    constexpr bool Contains(std::uint64_t offset, std::uint64_t width) const {
        return offset <= size_ && width <= size_ - offset;
    }

    // The bytes [offset, offset + width); throws std::out_of_range when they are not all inside.
    ConstByteView Sub(std::uint64_t offset, std::uint64_t width) const {
        Require(offset, width);
        return ConstByteView(data_ + offset, static_cast<std::size_t>(width));
    }

    template <std::integral T>
    T Read(std::uint64_t offset) const {
        Require(offset, sizeof(T));
        const unsigned char* const at = data_ + offset;
        using Unsigned = std::make_unsigned_t<T>;
        Unsigned value = 0;
        // On a little-endian machine the bytes are the value as it lies in memory: one load.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, at, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                value = static_cast<Unsigned>(value | static_cast<Unsigned>(Unsigned{at[i]} << (8 * i)));
            }
        }
        return static_cast<T>(value);
    }

    template <typename F>
    typename F::Type Get(std::uint64_t base = 0) const {
        return Read<typename F::Type>(base + F::Offset);
    }

  protected:
    void Require(std::uint64_t offset, std::uint64_t width) const {
        if (!Contains(offset, width)) {
            throw std::out_of_range("byte view access out of range");
        }
    }

  private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// A writable view: the same checks, plus little-endian stores.
class ByteView : public ConstByteView {
  public:
    constexpr ByteView() = default;
    constexpr ByteView(void* data, std::size_t size) : ConstByteView(data, size) {}

    unsigned char* Data() const { return const_cast<unsigned char*>(ConstByteView::Data()); }

    ByteView Sub(std::uint64_t offset, std::uint64_t width) const {
        Require(offset, width);
        return ByteView(Data() + offset, static_cast<std::size_t>(width));
    }

    template <std::integral T>
    void Write(std::uint64_t offset, T value) const {
        Require(offset, sizeof(T));
        unsigned char* const at = Data() + offset;
        const auto bits = static_cast<std::make_unsigned_t<T>>(value);
        // One store on a little-endian machine; byte by byte, each through the same pointer, elsewhere.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &bits, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                at[i] = static_cast<unsigned char>(bits >> (8 * i));
            }
        }
    }

    template <typename F>
    void Set(typename F::Type value, std::uint64_t base = 0) const {
        Write<typename F::Type>(base + F::Offset, value);
    }
};

}  // namespace cssfilter
