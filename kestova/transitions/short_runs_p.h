// Private to transitions/: copies, moves and clears of runs of a row or less, inline. A
// horizontal step handles 200 such runs or more; a call of the C library's routine for each
// costs more than the bytes themselves, so these are inlined into the step's own loop (built
// with wide vectors, see pages/wide_kernel.h).
//
// Runs go in chunks of kChunk bytes through a local copy, so the compiler makes each one
// vector load and one vector store; a run of less than a chunk goes as two overlapping pieces
// of the largest power of two that fits, both loaded before either is stored.
#pragma once

#include "kestova/platform/language_standard.h"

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

// How a run of a chunk or more is moved. Whole chunks go to destinations on chunk boundaries,
// so that no store straddles two cache lines: a row moved with unaligned stores took about
// twice as long as with aligned ones. The partial chunks at either end are covered by the
// run's first and last chunk, read before anything is written and stored last; an end that is
// aligned needs neither. A plan depends only on the destination's address modulo a chunk, so
// one serves every row of the screen (see kRowBytes) and is worked out once per step.
struct RunPlan {
    std::size_t bytes = 0;
    std::size_t lead = 0; // bytes before the first aligned chunk of the destination
    std::size_t end = 0;  // where the last aligned chunk ends, from the run's start
    bool descending = false;
};

// The plan for `bytes` bytes to `to`, moved in the order that never reads a byte already
// written: ascending when moving toward lower addresses (or between runs that do not
// overlap), descending otherwise.
[[gnu::always_inline]] inline RunPlan PlanRun(std::uint8_t const* to, std::uint8_t const* from, std::size_t bytes)
{
    auto const address = reinterpret_cast<std::uintptr_t>(to);
    return { bytes, (kChunk - address % kChunk) % kChunk, bytes - (address + bytes) % kChunk, to > from };
}

// The run of `plan` from `from` to `to`, with the result of reading the whole source first.
[[gnu::always_inline]] inline void MoveRun(RunPlan const& plan, std::uint8_t* to, std::uint8_t const* from)
{
    if (plan.bytes < kChunk) {
        MoveShort(to, from, plan.bytes);
        return;
    }
    bool const ragged_head = plan.lead != 0, ragged_tail = plan.end != plan.bytes;
    Piece<kChunk> head {}, tail {};
    if (ragged_head)
        Load<kChunk>(head, from);
    if (ragged_tail)
        Load<kChunk>(tail, from + plan.bytes - kChunk);
    if (plan.descending) {
        for (std::size_t i = plan.end; i >= plan.lead + kChunk; i -= kChunk)
            CopyPiece<kChunk>(to + i - kChunk, from + i - kChunk);
    } else {
        for (std::size_t i = plan.lead; i + kChunk <= plan.end; i += kChunk)
            CopyPiece<kChunk>(to + i, from + i);
    }
    if (ragged_head)
        Store<kChunk>(to, head);
    if (ragged_tail)
        Store<kChunk>(to + plan.bytes - kChunk, tail);
}

// A run of kBytes bytes, a width known when compiling, from `from` to `to`; the runs do not
// overlap. Its chunks are unrolled where they fall: a fixed run's stores cost less than the
// plan that would align them.
template <std::size_t kBytes>
[[gnu::always_inline]] inline void CopyFixed(std::uint8_t* to, std::uint8_t const* from)
{
    if constexpr (kBytes < kChunk) {
        MoveShort(to, from, kBytes);
    } else {
        for (std::size_t i = 0; i + kChunk <= kBytes; i += kChunk)
            CopyPiece<kChunk>(to + i, from + i);
        if constexpr (kBytes % kChunk != 0)
            CopyPiece<kChunk>(to + kBytes - kChunk, from + kBytes - kChunk);
    }
}

// `bytes` bytes from `from` to `to`; the runs do not overlap.
[[gnu::always_inline]] inline void Copy(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    MoveRun(PlanRun(to, to, bytes), to, from);
}

// `bytes` bytes from `from` to `to`, overlapping runs included, with the result of reading the
// whole source first.
[[gnu::always_inline]] inline void Move(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes)
{
    MoveRun(PlanRun(to, from, bytes), to, from);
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
