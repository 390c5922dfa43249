#include "coordinate_series.h"

#include "field_scan.h"
#include "series_chunks_impl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace logdata {

namespace {

// Minute decimals up to 5 keep the minutes' integer below 2^23, under 8 bits of degrees.
constexpr int kMaxDecimals = 5;
constexpr int kMinuteBits = 23;
constexpr std::uint32_t kMinuteMask = (1u << kMinuteBits) - 1;
constexpr std::uint16_t kNoFix = 0xFFFF;  // a row without fix among small steps

inline std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// A position packed as degrees << 23 | minutes integer, negated for S and W: decoded exactly as
// the coordinate reader computes it from "<degrees>º<minutes>" with `decimals` minute decimals.
inline double decodePacked(std::int32_t q, int decimals) {
  if (q == 0) return 0.0;
  const std::uint32_t m = q < 0 ? 0u - static_cast<std::uint32_t>(q) : static_cast<std::uint32_t>(q);
  const double minutes = static_cast<double>(m & kMinuteMask) / scan::kPow10[decimals];
  return (minutes / 60.0 + static_cast<double>(m >> kMinuteBits)) * (q < 0 ? -1.0 : 1.0);
}

// The packed position that decodes to v bit for bit; false when there is none.
bool packPosition(double v, int decimals, std::int32_t& q) {
  if (bitsOf(v) == 0) {
    q = 0;
    return true;
  }
  const double a = std::abs(v);
  if (!(a < 256.0)) return false;  // also NaN
  const double degrees = std::floor(a);
  const double minutes = (a - degrees) * 60.0 * scan::kPow10[decimals] + 0.5;
  if (!(minutes < double(kMinuteMask))) return false;
  const auto packed = static_cast<std::int32_t>((static_cast<std::uint32_t>(degrees) << kMinuteBits) |
                                                static_cast<std::uint32_t>(minutes));
  q = v < 0 ? -packed : packed;
  return bitsOf(decodePacked(q, decimals)) == bitsOf(v);
}

}  // namespace

// One chunk in one of four forms: every row without fix; packed positions (see decodePacked);
// small steps, code + base, from one packed position of the same degrees and sign; doubles.
struct CoordinateChunk {
  enum class Form : std::uint8_t { NoFix, Steps, Packed, Doubles };
  Form form = Form::Doubles;
  int decimals = 0;
  std::int32_t base = 0;  // Steps: the packed position of code 0, without sign
  bool negative = false;  // Steps: S or W
  std::vector<std::uint16_t> steps;
  std::vector<std::int32_t> packed;
  std::vector<double> doubles;

  double decodeStep(std::uint16_t code) const {
    if (code == kNoFix) return 0.0;
    const std::int32_t q = base + code;
    return decodePacked(negative ? -q : q, decimals);
  }

  double at(int j) const {
    switch (form) {
      case Form::NoFix: return 0.0;
      case Form::Steps: return decodeStep(steps[std::size_t(j)]);
      case Form::Packed: return decodePacked(packed[std::size_t(j)], decimals);
      case Form::Doubles: return doubles[std::size_t(j)];
    }
    return 0.0;
  }

  void copyTo(int from, int to, double* out) const {
    switch (form) {
      case Form::NoFix: std::fill(out, out + (to - from), 0.0); return;
      case Form::Steps: {
        // decodeStep without branches, so that the loop runs on vectors: the map decodes every fix.
        const double scale = scan::kPow10[decimals];
        const double degrees = static_cast<double>(static_cast<std::uint32_t>(base) >> kMinuteBits);
        const double sign = negative ? -1.0 : 1.0;
        const std::int32_t minutes = base & static_cast<std::int32_t>(kMinuteMask);
        const std::uint16_t* codes = steps.data() + from;
        for (int j = 0; j < to - from; ++j) {
          const double v = (static_cast<double>(minutes + codes[j]) / scale / 60.0 + degrees) * sign;
          // +0 for no fix, by a mask: a choice between doubles would keep the loop off vectors.
          const std::uint64_t keep = 0 - static_cast<std::uint64_t>(codes[j] != kNoFix);
          out[j] = std::bit_cast<double>(bitsOf(v) & keep);
        }
        return;
      }
      case Form::Packed: {
        const double scale = scan::kPow10[decimals];
        const std::int32_t* q = packed.data() + from;
        for (int j = 0; j < to - from; ++j) {
          const std::uint32_t m = static_cast<std::uint32_t>(q[j] < 0 ? -q[j] : q[j]);
          const double v = (static_cast<double>(static_cast<std::int32_t>(m & kMinuteMask)) / scale / 60.0 +
                            static_cast<double>(static_cast<std::int32_t>(m >> kMinuteBits))) *
                           (q[j] < 0 ? -1.0 : 1.0);
          out[j] = q[j] == 0 ? 0.0 : v;
        }
        return;
      }
      case Form::Doubles: std::memcpy(out, doubles.data() + from, sizeof(double) * std::size_t(to - from)); return;
    }
  }

  std::size_t storageBytes() const {
    return sizeof(CoordinateChunk) + steps.capacity() * sizeof(std::uint16_t) +
           packed.capacity() * sizeof(std::int32_t) + doubles.capacity() * sizeof(double);
  }

  static std::shared_ptr<const CoordinateChunk> encode(const double* v, int n);
};

namespace {

using Chunk = CoordinateChunk;

// Steps from the lowest packed position when every fix has the same degrees and sign and the
// minutes span less than kNoFix; false otherwise.
bool encodeSteps(const std::int32_t* q, int n, Chunk& chunk) {
  std::uint32_t lo = ~0u, hi = 0;
  bool any = false, negative = false;
  for (int i = 0; i < n; ++i) {
    if (q[i] == 0) continue;
    const bool south = q[i] < 0;
    const std::uint32_t m = south ? 0u - static_cast<std::uint32_t>(q[i]) : static_cast<std::uint32_t>(q[i]);
    if (!any) {
      negative = south;
      any = true;
    } else if (south != negative || (m >> kMinuteBits) != (lo >> kMinuteBits)) {
      return false;
    }
    lo = std::min(lo, m);
    hi = std::max(hi, m);
  }
  if (!any || hi - lo >= kNoFix) return false;
  chunk.form = Chunk::Form::Steps;
  chunk.base = static_cast<std::int32_t>(lo);
  chunk.negative = negative;
  chunk.steps.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const std::uint32_t m = q[i] < 0 ? 0u - static_cast<std::uint32_t>(q[i]) : static_cast<std::uint32_t>(q[i]);
    chunk.steps[std::size_t(i)] = q[i] == 0 ? kNoFix : static_cast<std::uint16_t>(m - lo);
  }
  return true;
}

}  // namespace

std::shared_ptr<const CoordinateChunk> CoordinateChunk::encode(const double* v, int n) {
  auto chunk = std::make_shared<Chunk>();
  if (std::all_of(v, v + n, [](double x) { return bitsOf(x) == 0; })) {
    chunk->form = Chunk::Form::NoFix;
    return chunk;
  }
  std::int32_t q[kSeriesChunkRows];
  for (int d = 0; d <= kMaxDecimals; ++d) {
    int i = 0;
    while (i < n && packPosition(v[i], d, q[i])) ++i;
    if (i < n) continue;
    chunk->decimals = d;
    if (!encodeSteps(q, n, *chunk)) {
      chunk->form = Chunk::Form::Packed;
      chunk->packed.assign(q, q + n);
    }
    return chunk;
  }
  chunk->form = Chunk::Form::Doubles;
  chunk->doubles.assign(v, v + n);
  return chunk;
}

template class ChunkedSeries<double, CoordinateChunk>;

CoordinateSeries CoordinateSeries::fromDoubles(std::span<const double> values) {
  return CoordinateSeries(filled(values));
}

CoordinateSeries CoordinateSeries::withValue(int i, double value) const { return CoordinateSeries(replaced(i, value)); }

}  // namespace logdata
