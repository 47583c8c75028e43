// Private to transitions/: copies, moves and clears of runs of a row or less, inline. A
// horizontal step handles 200 such runs or more; a call of the C library's routine for each
// costs more than the bytes themselves, so these are inlined into the step's own loop (built
// with wide vectors, see pages/wide_kernel.h).
//
// Runs go in chunks of kChunk bytes through a local copy, so the compiler makes each one
// vector load and one vector store; a run of less than a chunk goes as two overlapping pieces
// of the largest power of two that fits, both loaded before either is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestova::transitions_p::short_runs {

inline constexpr std::size_t kChunk = 32;

// The register that holds a piece of N bytes: a vector (the compiler's vector extension, so every
// target gets its own widest moves) for 16 and 32, an integer below.
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
template <std::size_t N>
struct PieceOf;
template <>
struct PieceOf<32> {
    using type = Bytes32;
};
template <>
struct PieceOf<16> {
    using type = Bytes16;
};
template <>
struct PieceOf<8> {
    using type = std::uint64_t;
};
template <>
struct PieceOf<4> {
    using type = std::uint32_t;
};
template <>
struct PieceOf<2> {
    using type = std::uint16_t;
};
template <>
struct PieceOf<1> {
    using type = std::uint8_t;
};
template <std::size_t N>
using Piece = typename PieceOf<N>::type;

template <std::size_t N>
[[gnu::always_inline]] inline void Load(Piece<N>& piece, std::uint8_t const* from)
{
    std::memcpy(&piece, from, N);
}

template <std::size_t N>
[[gnu::always_inline]] inline void Store(std::uint8_t* to, Piece<N> const& piece)
{
    std::memcpy(to, &piece, N);
}

template <std::size_t N>
[[gnu::always_inline]] inline void CopyPiece(std::uint8_t* to, std::uint8_t const* from)
{
    Piece<N> piece;
    Load<N>(piece, from);
    Store<N>(to, piece);
}

// A run of 1 to kChunk - 1 bytes: its first and last N bytes, N the largest power of two that
// fits, both read before either is written, so any overlap of the two runs gives the result of
// reading the whole source first.
template <std::size_t N>
[[gnu::always_inline]] inline void MovePieces(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    if constexpr (N > 1) {
        if (bytes < N) {
            MovePieces<N / 2>(to, from, bytes);
            return;
        }
    }
    Piece<N> head, tail;
    Load<N>(head, from);
    Load<N>(tail, from + bytes - N);
    Store<N>(to, head);
    Store<N>(to + bytes - N, tail);
}

[[gnu::always_inline]] inline void MoveShort(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    if (bytes != 0)
        MovePieces<kChunk / 2>(to, from, bytes);
}

// `bytes` bytes from `from` to `to`; the runs do not overlap. A run of a chunk or more ends with
// a chunk that overlaps the one before it.
[[gnu::always_inline]] inline void Copy(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    if (bytes < kChunk) {
        MoveShort(to, from, bytes);
        return;
    }
    std::size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk)
        CopyPiece<kChunk>(to + i, from + i);
    if (i < bytes)
        CopyPiece<kChunk>(to + bytes - kChunk, from + bytes - kChunk);
}

// `bytes` bytes from `from` to `to`, overlapping runs included, with the result of reading the
// whole source first. Whole chunks go in the order that never reads a byte already written:
// ascending when moving toward lower addresses, descending otherwise; the partial chunk left at
// the far end is covered by a chunk that overlaps the last whole one, read before anything is
// written. Stores are not aligned: a tight loop of unaligned chunks moves a row faster than one
// that first aligns them.
[[gnu::always_inline]] inline void Move(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    if (bytes < kChunk) {
        MoveShort(to, from, bytes);
        return;
    }
    if (to <= from) {
        Piece<kChunk> last;
        Load<kChunk>(last, from + bytes - kChunk);
        for (std::size_t i = 0; i + kChunk <= bytes; i += kChunk)
            CopyPiece<kChunk>(to + i, from + i);
        Store<kChunk>(to + bytes - kChunk, last);
    } else {
        Piece<kChunk> first;
        Load<kChunk>(first, from);
        for (std::size_t i = bytes; i >= kChunk; i -= kChunk)
            CopyPiece<kChunk>(to + i - kChunk, from + i - kChunk);
        Store<kChunk>(to, first);
    }
}

// `bytes` bytes from `to` on become 0.
[[gnu::always_inline]] inline void Clear(std::uint8_t* to, std::size_t bytes)
{
    static constexpr std::uint8_t kZeros[kChunk] {};
    while (bytes >= kChunk) {
        CopyPiece<kChunk>(to, kZeros);
        to += kChunk;
        bytes -= kChunk;
    }
    MoveShort(to, kZeros, bytes);
}

}
