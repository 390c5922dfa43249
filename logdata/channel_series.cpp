#include "channel_series.h"

#include "field_scan.h"
#include "series_chunks_impl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace logdata {

namespace {

constexpr int kMaxDecimals = 4;
constexpr std::uint32_t kNegativeZeroBits = 0x80000000u;
// Integers stay within this, so that base and code sums never leave 32 bits.
constexpr double kMaxInteger = 1073741824.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kShortBias = 32768;  // a short code plus this is the offset

// The one decoding of an integer with k decimals: the float the loader gets from that text.
inline float decodeInteger(std::int32_t m, int k) {
  return static_cast<float>(static_cast<double>(m) / scan::kPow10[k]);
}

inline std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }

using Extremes = ChannelSeries::Extremes;

// Folds the extremes of a later range into those of an earlier one.
Extremes combine(Extremes a, Extremes b) {
  if (std::isnan(a.lowest)) return b;
  if (std::isnan(b.lowest)) return a;
  return {b.lowest < a.lowest ? b.lowest : a.lowest, b.highest > a.highest ? b.highest : a.highest};
}

// Lowest and highest of n >= 1 floats, NaN passed over. Drawing reads every sample of every
// channel, so it uses vector min/max where the processor has them (every x86-64 has SSE2).
Extremes floatExtremes(const float* values, int n) {
  int i = 0;
  while (i < n && std::isnan(values[i])) ++i;
  if (i == n) return {kNaN, kNaN};
  float lo = values[i];
  float hi = values[i];
  ++i;
#if defined(__SSE2__) || defined(_M_X64)
  if (n - i >= 8) {
    __m128 lo4 = _mm_set1_ps(lo);
    __m128 hi4 = lo4;
    __m128 lo4b = lo4;
    __m128 hi4b = lo4;
    for (; i + 8 <= n; i += 8) {
      const __m128 a = _mm_loadu_ps(values + i);
      const __m128 b = _mm_loadu_ps(values + i + 4);
      // The second operand is returned when either is NaN: the running extreme.
      lo4 = _mm_min_ps(a, lo4);
      hi4 = _mm_max_ps(a, hi4);
      lo4b = _mm_min_ps(b, lo4b);
      hi4b = _mm_max_ps(b, hi4b);
    }
    alignas(16) float los[4];
    alignas(16) float his[4];
    _mm_store_ps(los, _mm_min_ps(lo4, lo4b));
    _mm_store_ps(his, _mm_max_ps(hi4, hi4b));
    for (int j = 0; j < 4; ++j) {
      lo = los[j] < lo ? los[j] : lo;
      hi = his[j] > hi ? his[j] : hi;
    }
  }
#endif
  for (; i < n; ++i) {
    lo = values[i] < lo ? values[i] : lo;
    hi = values[i] > hi ? values[i] : hi;
  }
  return {lo, hi};
}

// Smallest and largest of n >= 1 codes: bytes or shorts.
template <typename Code>
std::pair<int, int> codeRange(const Code* codes, int n) {
  int i = 0;
  int lo = codes[0];
  int hi = codes[0];
#if defined(__SSE2__) || defined(_M_X64)
  constexpr int kLanes = 16 / int(sizeof(Code));
  if (n >= kLanes) {
    auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + k)); };
    __m128i lows = load(0);
    __m128i highs = lows;
    for (i = kLanes; i + kLanes <= n; i += kLanes) {
      const __m128i a = load(i);
      if constexpr (sizeof(Code) == 1) {
        lows = _mm_min_epu8(lows, a);
        highs = _mm_max_epu8(highs, a);
      } else {
        lows = _mm_min_epi16(lows, a);
        highs = _mm_max_epi16(highs, a);
      }
    }
    alignas(16) Code los[kLanes];
    alignas(16) Code his[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(los), lows);
    _mm_store_si128(reinterpret_cast<__m128i*>(his), highs);
    for (int j = 0; j < kLanes; ++j) {
      lo = std::min<int>(lo, los[j]);
      hi = std::max<int>(hi, his[j]);
    }
  }
#endif
  for (; i < n; ++i) {
    lo = std::min<int>(lo, codes[i]);
    hi = std::max<int>(hi, codes[i]);
  }
  return {lo, hi};
}

}  // namespace

// One chunk in one of five forms. Integers m = base + offset * step decode as
// decodeInteger(m, decimals), the offset being a byte, or a short plus kShortBias (signed for
// the processor's min and max), or the row itself in a ramp (the row counter); decoding is
// monotonic, so the extremes of the offsets are those of the values. The step takes out a
// common factor of the integers (RPM recorded in tens).
struct ChannelChunk {
  enum class Form : std::uint8_t { Constant, Ramp, Bytes, Shorts, Floats };
  Form form = Form::Floats;
  int decimals = 0;
  std::int32_t base = 0;
  std::int32_t step = 1;
  float constant = 0;
  std::vector<std::uint8_t> bytes;
  std::vector<std::int16_t> shorts;
  std::vector<float> floats;
  // Rows holding -0 (their integer is 0, which decodes to +0): a bit each, empty when none.
  std::vector<std::uint64_t> negativeZeros;

  bool negativeZero(int j) const {
    return !negativeZeros.empty() && ((negativeZeros[std::size_t(j) >> 6] >> (j & 63)) & 1u) != 0;
  }
  float decode(int offset) const {
    return decodeInteger(static_cast<std::int32_t>(base + std::int64_t{step} * offset), decimals);
  }
  static int offsetOf(int code) { return code + kShortBias; }

  float at(int j) const {
    switch (form) {
      case Form::Constant: return constant;
      case Form::Ramp: return decode(j);
      case Form::Floats: return floats[std::size_t(j)];
      case Form::Bytes: return negativeZero(j) ? -0.0f : decode(bytes[std::size_t(j)]);
      case Form::Shorts: return negativeZero(j) ? -0.0f : decode(offsetOf(shorts[std::size_t(j)]));
    }
    return 0.0f;
  }

  // Values [from, to) of the chunk, from < to.
  Extremes extremes(int from, int to) const {
    switch (form) {
      case Form::Constant: return {constant, constant};
      case Form::Ramp: {
        const float a = decode(from);
        const float b = decode(to - 1);
        return step < 0 ? Extremes{b, a} : Extremes{a, b};
      }
      case Form::Floats: return floatExtremes(floats.data() + from, to - from);
      case Form::Bytes: {
        const auto [lo, hi] = codeRange(bytes.data() + from, to - from);
        return {decode(lo), decode(hi)};
      }
      case Form::Shorts: {
        const auto [lo, hi] = codeRange(shorts.data() + from, to - from);
        return {decode(offsetOf(lo)), decode(offsetOf(hi))};
      }
    }
    return {kNaN, kNaN};
  }

  void copyTo(int from, int to, float* out) const {
    switch (form) {
      case Form::Constant: std::fill(out, out + (to - from), constant); return;
      case Form::Ramp:
        for (int j = from; j < to; ++j) out[j - from] = decode(j);
        return;
      case Form::Floats: std::memcpy(out, floats.data() + from, sizeof(float) * std::size_t(to - from)); return;
      case Form::Bytes:
        for (int j = from; j < to; ++j) out[j - from] = decode(bytes[std::size_t(j)]);
        break;
      case Form::Shorts:
        for (int j = from; j < to; ++j) out[j - from] = decode(offsetOf(shorts[std::size_t(j)]));
        break;
    }
    if (!negativeZeros.empty())
      for (int j = from; j < to; ++j)
        if (negativeZero(j)) out[j - from] = -0.0f;
  }

  std::size_t storageBytes() const {
    return sizeof(ChannelChunk) + bytes.capacity() + shorts.capacity() * sizeof(std::int16_t) +
           floats.capacity() * sizeof(float) + negativeZeros.capacity() * sizeof(std::uint64_t);
  }

  static std::shared_ptr<const ChannelChunk> encode(const float* v, int n);
};

namespace {

using Chunk = ChannelChunk;

// The integers m[i] with k decimals that decode to the n values bit for bit (-0 as 0, noted in
// negativeZero), and their range; false when some value has none. Checked a block at a time
// without branches, so that the loop runs on vectors: every value of the log passes here.
bool exactIntegers(const float* v, int n, int k, std::int32_t* m, std::int32_t& lo, std::int32_t& hi,
                   bool& negativeZero) {
  const double scale = scan::kPow10[k];
  // Magnitudes up to this one scale to at most about kMaxInteger; NaN and infinities lie above.
  const std::uint32_t limit = bitsOf(static_cast<float>(kMaxInteger / scale));
  constexpr int kBlock = 64;
  for (int b = 0; b < n; b += kBlock) {
    const int e = std::min(n, b + kBlock);
    std::uint32_t inexact = 0;
    for (int i = b; i < e; ++i) {
      const std::uint32_t bits = bitsOf(v[i]);
      const std::uint32_t inRange = (bits & 0x7FFFFFFFu) <= limit;
      const double scaled = static_cast<double>(std::bit_cast<float>(bits & (0u - inRange))) * scale;
      // Rounded by truncation after adding a half of the value's sign: a value that has an
      // integer lies next to it.
      const auto q = static_cast<std::int32_t>(scaled + (0.5 - static_cast<double>(bits >> 31)));
      // Equal floats have equal bits but for the zeros; the integer 0 stands for both.
      inexact |= static_cast<std::uint32_t>(decodeInteger(q, k) != v[i]) | (inRange ^ 1u);
      m[i] = q;
    }
    if (inexact) return false;
  }
  lo = std::numeric_limits<std::int32_t>::max();
  hi = std::numeric_limits<std::int32_t>::min();
  negativeZero = false;
  for (int i = 0; i < n; ++i) {
    lo = std::min(lo, m[i]);
    hi = std::max(hi, m[i]);
    negativeZero |= bitsOf(v[i]) == kNegativeZeroBits;
  }
  return true;
}

// Whether step divides d, both below 2^53: the quotient in doubles is then exact, and a
// fraction is never rounded away. Cheaper than an integer division.
inline bool divides(std::int64_t step, std::int64_t d) {
  const double q = static_cast<double>(d) / static_cast<double>(step);
  return q == static_cast<double>(static_cast<std::int64_t>(q));
}

// The largest step that divides every m[i] - lo (1 when there is none).
std::int64_t commonStep(const std::int32_t* m, int n, std::int32_t lo) {
  std::int64_t step = 0;
  for (int i = 0; i < n && step != 1; ++i) {
    const std::int64_t d = std::int64_t{m[i]} - lo;
    if (step == 0 || !divides(step, d)) step = std::gcd(step, d);
  }
  return step == 0 ? 1 : step;
}

// Whether m[i] = m[0] + i * (m[1] - m[0]) for every i, the difference within 32 bits.
bool isRamp(const std::int32_t* m, int n) {
  if (n < 2) return false;
  const std::int64_t d = std::int64_t{m[1]} - m[0];
  if (d != static_cast<std::int32_t>(d)) return false;
  for (int i = 2; i < n; ++i)
    if (m[i] != m[0] + d * i) return false;
  return true;
}

// (m - lo) / step for an m of the chunk: an exact quotient.
inline std::int64_t offsetIn(std::int32_t m, std::int32_t lo, double step) {
  return static_cast<std::int64_t>(static_cast<double>(std::int64_t{m} - lo) / step);
}

}  // namespace

std::shared_ptr<const ChannelChunk> ChannelChunk::encode(const float* v, int n) {
  auto chunk = std::make_shared<Chunk>();
  const std::uint32_t first = bitsOf(v[0]);
  if (std::all_of(v, v + n, [first](float x) { return bitsOf(x) == first; })) {
    chunk->form = Chunk::Form::Constant;
    chunk->constant = v[0];
    return chunk;
  }
  std::int32_t m[kSeriesChunkRows];
  for (int k = 0; k <= kMaxDecimals; ++k) {
    std::int32_t lo = 0, hi = 0;
    bool negativeZero = false;
    if (!exactIntegers(v, n, k, m, lo, hi, negativeZero)) continue;
    chunk->decimals = k;
    if (!negativeZero && isRamp(m, n)) {
      chunk->form = Chunk::Form::Ramp;
      chunk->base = m[0];
      chunk->step = m[1] - m[0];
      return chunk;
    }
    const std::int64_t step = hi - lo > 255 ? commonStep(m, n, lo) : 1;
    const std::int64_t codes = (std::int64_t(hi) - lo) / step;
    if (codes > 65535) break;  // more decimals only widen the range
    chunk->step = static_cast<std::int32_t>(step);
    if (codes <= 255) {
      chunk->form = Chunk::Form::Bytes;
      chunk->base = lo;
      chunk->bytes.resize(std::size_t(n));
      for (int i = 0; i < n; ++i)
        chunk->bytes[std::size_t(i)] = static_cast<std::uint8_t>(offsetIn(m[i], lo, double(step)));
    } else {
      chunk->form = Chunk::Form::Shorts;
      chunk->base = lo;
      chunk->shorts.resize(std::size_t(n));
      for (int i = 0; i < n; ++i)
        chunk->shorts[std::size_t(i)] = static_cast<std::int16_t>(offsetIn(m[i], lo, double(step)) - kShortBias);
    }
    if (negativeZero) {
      chunk->negativeZeros.assign(std::size_t(n + 63) / 64, 0);
      for (int i = 0; i < n; ++i)
        if (bitsOf(v[i]) == kNegativeZeroBits)
          chunk->negativeZeros[std::size_t(i) >> 6] |= std::uint64_t{1} << (i & 63);
    }
    return chunk;
  }
  chunk->form = Chunk::Form::Floats;
  chunk->floats.assign(v, v + n);
  return chunk;
}

template class ChunkedSeries<float, ChannelChunk>;

ChannelSeries ChannelSeries::fromFloats(std::span<const float> values) { return ChannelSeries(filled(values)); }

ChannelSeries::Extremes ChannelSeries::extremes(int first, int end) const {
  Extremes result{kNaN, kNaN};
  while (first < end) {
    const int c = first >> kSeriesChunkShift;
    const int start = c << kSeriesChunkShift;
    const int to = std::min(end, start + kSeriesChunkRows);
    result = combine(result, m_chunks[std::size_t(c)]->extremes(first - start, to - start));
    first = to;
  }
  return result;
}

ChannelSeries ChannelSeries::withValue(int i, float value) const { return ChannelSeries(replaced(i, value)); }

}  // namespace logdata
