// A file's bytes held as independently compressed blocks: text logs shrink to about a quarter,
// and any range reads back on demand, each thread keeping the few blocks it read last.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace logdata {

class PackedBytes {
 public:
  static constexpr qint64 kBlockBytes = 64 << 10;
  // Bytes past a view's end that may be loaded by a reader (their values are never used).
  static constexpr qint64 kReadSlack = 64;

  struct View {
    const char* data = nullptr;         // the range's first byte
    const char* readableEnd = nullptr;  // loads may reach up to here (at or past the range's end)
  };

  qint64 size() const { return m_size; }
  // The bytes hold a CR somewhere.
  bool anyCr() const { return m_anyCr; }
  // Bytes [from, to) of 0 <= from <= to <= size(), contiguous. A view stays valid while the
  // calling thread reads at most one other view of any PackedBytes.
  View view(qint64 from, qint64 to) const;
  // The same range copied out.
  QByteArray copy(qint64 from, qint64 to) const;

  // What a block showed of its line ends while it was packed, so that they need not be searched
  // again: where its LFs are, and how its CRs and LFs pair.
  struct BlockLines {
    std::vector<std::uint16_t> lfs;  // every LF of the block, from the block's start
    qint64 crs = 0;
    bool lfsFollowCr = true;  // every LF but one at the block's start follows a CR
    bool startsWithLf = false;
    bool endsWithCr = false;
  };
  struct Packing {
    std::shared_ptr<const PackedBytes> bytes;  // null when the file could not be read
    QString reason;                            // the system's words then
    std::vector<BlockLines> lines;             // one per block

    // Every CR is followed by an LF and every LF follows a CR: CR LF lines start where LF lines do.
    bool crLfPairs() const;
  };
  // Packs bytes in memory on up to `threads` threads.
  static Packing pack(const QByteArray& bytes, int threads);
  // Reads and packs the file at `path` block by block on up to `threads` threads, never holding
  // more than a block per thread unpacked. Bytes the file grew by during the read are taken in;
  // when it shrank, the bytes it still had.
  static Packing packFile(const QString& path, int threads);

  struct Block {
    const char* packed = nullptr;  // in one of the store's slabs
    qint64 packedSize = 0;
    bool plain = false;  // kept unpacked
  };

 private:
  friend struct PackedBytesBuilder;
  std::uint64_t m_id = 0;  // tells this store's blocks apart in the threads' caches
  qint64 m_size = 0;
  bool m_anyCr = false;
  std::vector<Block> m_blocks;
  std::vector<std::unique_ptr<char[]>> m_slabs;  // the packed blocks, a megabyte at a time
};

}  // namespace logdata
