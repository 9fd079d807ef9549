// Sixteen signed bytes worked on at once: one lane for each earlier guess of the search, or for
// each of sixteen codes of strategy 1's list. Two kinds with the same operations: SSE2 registers,
// which every x86-64 processor has (and which emscripten maps onto WebAssembly's 128-bit SIMD on
// the page), and plain arrays for every other machine (and for the tests, which run both).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VK_HAVE_SSE2_LANES 1
#endif

// Byte lanes as plain arrays, looped over one by one.
struct PlainLanes {
  std::array<std::int8_t, 16> v;

  static PlainLanes Load(const std::int8_t* from) {
    PlainLanes result;
    std::memcpy(result.v.data(), from, 16);
    return result;
  }
  static PlainLanes Fill(int value) {
    PlainLanes result;
    result.v.fill(static_cast<std::int8_t>(value));
    return result;
  }
  void Store(std::int8_t* to) const { std::memcpy(to, v.data(), 16); }

  friend PlainLanes operator+(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] + b.v[i]);
    return a;
  }
  friend PlainLanes operator-(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] - b.v[i]);
    return a;
  }
  friend PlainLanes operator|(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] | b.v[i]);
    return a;
  }
  friend PlainLanes operator&(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] & b.v[i]);
    return a;
  }
  // The smaller of each pair of lanes, both read as unsigned.
  friend PlainLanes Min(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) {
      a.v[i] =
          static_cast<std::uint8_t>(a.v[i]) < static_cast<std::uint8_t>(b.v[i]) ? a.v[i] : b.v[i];
    }
    return a;
  }
  // All ones in the lanes where a > b, else zero.
  friend PlainLanes Greater(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] > b.v[i] ? -1 : 0);
    return a;
  }
  friend PlainLanes Equal(PlainLanes a, PlainLanes b) {
    for (int i = 0; i < 16; ++i) a.v[i] = static_cast<std::int8_t>(a.v[i] == b.v[i] ? -1 : 0);
    return a;
  }
  // Bit i set where lane i has its top bit set.
  friend unsigned Mask(PlainLanes a) {
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i) mask |= (a.v[i] < 0 ? 1u : 0u) << i;
    return mask;
  }
};

#if VK_HAVE_SSE2_LANES
// Byte lanes in one SSE2 register.
struct Sse2Lanes {
  __m128i v;

  static Sse2Lanes Load(const std::int8_t* from) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))};
  }
  static Sse2Lanes Fill(int value) { return {_mm_set1_epi8(static_cast<char>(value))}; }
  void Store(std::int8_t* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v); }

  friend Sse2Lanes operator+(Sse2Lanes a, Sse2Lanes b) { return {_mm_add_epi8(a.v, b.v)}; }
  friend Sse2Lanes operator-(Sse2Lanes a, Sse2Lanes b) { return {_mm_sub_epi8(a.v, b.v)}; }
  friend Sse2Lanes operator|(Sse2Lanes a, Sse2Lanes b) { return {_mm_or_si128(a.v, b.v)}; }
  friend Sse2Lanes operator&(Sse2Lanes a, Sse2Lanes b) { return {_mm_and_si128(a.v, b.v)}; }
  friend Sse2Lanes Min(Sse2Lanes a, Sse2Lanes b) { return {_mm_min_epu8(a.v, b.v)}; }
  friend Sse2Lanes Greater(Sse2Lanes a, Sse2Lanes b) { return {_mm_cmpgt_epi8(a.v, b.v)}; }
  friend Sse2Lanes Equal(Sse2Lanes a, Sse2Lanes b) { return {_mm_cmpeq_epi8(a.v, b.v)}; }
  friend unsigned Mask(Sse2Lanes a) { return static_cast<unsigned>(_mm_movemask_epi8(a.v)); }
};
#endif
