// The packed file bytes read back exactly, over block boundaries and with two views held at once.
#include "logdata/packed_bytes.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <random>

using logdata::PackedBytes;

namespace {

constexpr qint64 kBlock = PackedBytes::kBlockBytes;

// Five blocks and a bit: text-like runs (they pack) between random bytes (they do not).
QByteArray sampleBytes() {
  std::mt19937 rng(7);
  QByteArray bytes;
  while (bytes.size() < 5 * kBlock + 123) {
    if (rng() % 2)
      bytes += "18/07/16,10:29:49," + QByteArray::number(int(rng() % 100000)) + ",0.00,8.26\r\n";
    else
      for (int k = 0; k < 50; ++k) bytes += char(rng());
  }
  return bytes.left(5 * kBlock + 123);
}

QByteArray viewed(const PackedBytes& packed, qint64 from, qint64 to) {
  const PackedBytes::View v = packed.view(from, to);
  EXPECT_GE(v.readableEnd - v.data, to - from);
  return QByteArray(v.data, to - from);
}

TEST(PackedBytes, EveryRangeReadsBackAsTheBytes) {
  const QByteArray bytes = sampleBytes();
  const auto packed = PackedBytes::pack(bytes, 4).bytes;
  ASSERT_EQ(packed->size(), bytes.size());
  EXPECT_TRUE(packed->anyCr());
  const qint64 end = bytes.size();
  const struct {
    qint64 from, to;
  } ranges[] = {
      {0, 0},
      {0, 1},
      {0, kBlock},
      {kBlock - 1, kBlock + 1},
      {kBlock, 2 * kBlock},
      {10, 3 * kBlock + 5},
      {end - 1, end},
      {end, end},
      {4 * kBlock, end},
      {0, end},
  };
  for (const auto& r : ranges)
    EXPECT_EQ(viewed(*packed, r.from, r.to), bytes.mid(r.from, r.to - r.from)) << r.from << ".." << r.to;
  EXPECT_EQ(packed->copy(kBlock - 3, kBlock + 3), bytes.mid(kBlock - 3, 6));
}

// Readers take two rows at once (a row and its reference): the first view must survive the second,
// whether each lies in one block or across several, of the same store or of another.
TEST(PackedBytes, AViewSurvivesOneFurtherView) {
  const QByteArray bytes = sampleBytes();
  const auto packed = PackedBytes::pack(bytes, 1).bytes;
  const auto other = PackedBytes::pack(bytes.right(3 * kBlock), 1).bytes;
  const auto third = PackedBytes::pack(bytes, 1).bytes;
  const struct { qint64 from, to; } firsts[] = {{5, 50}, {kBlock - 10, kBlock + 10}, {3 * kBlock + 7, 3 * kBlock + 9}};
  const qint64 spans[] = {1, kBlock, 3 * kBlock};  // within a block, across two, across four
  for (const auto& a : firsts) {
    for (int k = 0; k < 5; ++k) {
      for (const qint64 span : spans) {
        // Blocks of a third store read before, so that the cache is full of others.
        for (qint64 warm = 0; warm < 4; ++warm) third->view(warm * kBlock + 1, warm * kBlock + 2);
        const PackedBytes::View held = packed->view(a.from, a.to);
        const qint64 b = qint64(k) * kBlock + 17;
        const PackedBytes& second = k == 4 ? *other : *packed;
        second.view(std::min(b, second.size() - span), std::min(b + span, second.size()));
        EXPECT_EQ(QByteArray(held.data, a.to - a.from), bytes.mid(a.from, a.to - a.from))
            << a.from << " then " << b << " over " << span;
      }
    }
  }
}

TEST(PackedBytes, AFileReadOnSeveralThreadsPacksAsTheBytesDo) {
  const QByteArray bytes = sampleBytes().replace('\r', ' ');
  const QString path = testing_env::writeLog(QStringLiteral("Packed"), bytes);
  const PackedBytes::Packing read = PackedBytes::packFile(path, 3);
  ASSERT_TRUE(read.bytes);
  EXPECT_FALSE(read.bytes->anyCr());
  EXPECT_EQ(read.bytes->copy(0, read.bytes->size()), bytes);
  EXPECT_FALSE(PackedBytes::packFile(path + QStringLiteral(".none"), 3).bytes);
  EXPECT_EQ(PackedBytes::pack(QByteArray(), 2).bytes->size(), 0);
}

// The packing notes where the LFs are, and whether CRs and LFs come only as pairs: then
// those are the line starts of CR LF lines too. A pair may straddle two blocks.
TEST(PackedBytes, PackingNotesTheLineFeedsAndWhetherTheyPairWithCrs) {
  const QByteArray filler(kBlock - 1, 'x');
  const struct {
    const char* name;
    QByteArray bytes;
    bool pairs;
  } cases[] = {
      {"CR LF lines", "a\r\nb\r\n", true},
      {"a pair across blocks", filler + "\r\nb\r\n", true},
      {"LF lines", "a\nb\n", false},
      {"a lone CR", "a\r\nb\rc\r\n", false},
      {"an LF inside a CR LF line", "a\r\nb\nc\r\n", false},
      {"an LF starting a block after no CR", filler + "x\nb\r\n", false},
      {"a CR ending the bytes", "a\r\nb\r", false},
  };
  for (const auto& c : cases) {
    const PackedBytes::Packing packing = PackedBytes::pack(c.bytes, 2);
    EXPECT_EQ(packing.crLfPairs(), c.pairs) << c.name;
    std::vector<qint64> lfs, expected;
    for (std::size_t k = 0; k < packing.lines.size(); ++k)
      for (const std::uint16_t lf : packing.lines[k].lfs) lfs.push_back(qint64(k) * kBlock + lf);
    for (qsizetype k = 0; k < c.bytes.size(); ++k)
      if (c.bytes[k] == '\n') expected.push_back(k);
    EXPECT_EQ(lfs, expected) << c.name;
  }
}

}  // namespace
