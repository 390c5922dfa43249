#include "packed_bytes.h"

#include "parallel_runs.h"
#include "read_at.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <zstd.h>

namespace logdata {

namespace {

constexpr qint64 kBlock = PackedBytes::kBlockBytes;
constexpr qint64 kRoom = kBlock + PackedBytes::kReadSlack;
// The fastest standard level, tuned to a block of log lines: its matches are near (a small hash
// table) and long (the repeated fields). A log packs to about a quarter at some 350 MB/s a core.
constexpr int kLevel = 1;
constexpr int kHashLog = 8;
constexpr int kMinMatch = 6;
constexpr int kWindowLog = 16;
static_assert(qint64(1) << kWindowLog >= kBlock, "a block is one window");

std::atomic<std::uint64_t> g_nextId{1};

qint64 blocksFor(qint64 size) { return (size + kBlock - 1) / kBlock; }

void noteLines(const char* data, qint64 n, PackedBytes::BlockLines& lines);

// The slabs a store's packed blocks are copied into: each thread fills a slab of its own, so that
// the threads do not queue at the allocator block after block.
struct Slabs {
  static constexpr std::size_t kBytes = 16 * std::size_t(kBlock) + 1024;
  std::mutex lock;
  std::vector<std::unique_ptr<char[]>>* kept = nullptr;
};

// What a packing thread keeps: its compressor and room for one block each way.
struct Packer {
  ZSTD_CCtx* context = makeContext();
  std::unique_ptr<char[]> out{new char[ZSTD_compressBound(kBlock)]};
  std::unique_ptr<char[]> raw{new char[kBlock]};
  Slabs* slabs = nullptr;
  char* slab = nullptr;  // the free end of this thread's slab
  std::size_t slabLeft = 0;

  explicit Packer(Slabs* s) : slabs(s) {}
  Packer(Packer&& other) noexcept
      : context(other.context),
        out(std::move(other.out)),
        raw(std::move(other.raw)),
        slabs(other.slabs),
        slab(other.slab),
        slabLeft(other.slabLeft) {
    other.context = nullptr;
  }
  ~Packer() { ZSTD_freeCCtx(context); }

  static ZSTD_CCtx* makeContext() {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, kLevel);
    ZSTD_CCtx_setParameter(c, ZSTD_c_hashLog, kHashLog);
    ZSTD_CCtx_setParameter(c, ZSTD_c_minMatch, kMinMatch);
    ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, kWindowLog);
    return c;
  }

  PackedBytes::Block pack(const char* data, qint64 n, PackedBytes::BlockLines& lines) {
    PackedBytes::Block block;
    noteLines(data, n, lines);
    std::size_t packed = ZSTD_compress2(context, out.get(), ZSTD_compressBound(kBlock), data, std::size_t(n));
    const char* from = out.get();
    if (ZSTD_isError(packed)) {  // not expected for a bounded buffer; the block is then kept as it is
      packed = std::size_t(n);
      from = data;
      block.plain = true;
    }
    char* into = room(packed);
    std::memcpy(into, from, packed);
    block.packed = into;
    block.packedSize = qint64(packed);
    return block;
  }

  char* room(std::size_t n) {
    if (n > slabLeft) {
      auto fresh = std::make_unique_for_overwrite<char[]>(std::max(n, Slabs::kBytes));
      slab = fresh.get();
      slabLeft = std::max(n, Slabs::kBytes);
      const std::lock_guard<std::mutex> guard(slabs->lock);
      slabs->kept->push_back(std::move(fresh));
    }
    char* at = slab;
    slab += n;
    slabLeft -= n;
    return at;
  }
};

// The line ends of a block; LFs are many and CRs none or as many, so both are found with memchr.
void noteLines(const char* data, qint64 n, PackedBytes::BlockLines& lines) {
  lines = {};
  if (n <= 0) return;
  const char* end = data + n;
  static_assert(PackedBytes::kBlockBytes <= 65536, "LF offsets are kept in 16 bits");
  lines.lfs.reserve(std::size_t(n / 64));
  for (const char* p = data; const char* q = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
       p = q + 1) {
    lines.lfs.push_back(std::uint16_t(q - data));
    if (q > data && q[-1] != '\r') lines.lfsFollowCr = false;
  }
  for (const char* p = data; const char* q = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
       p = q + 1)
    ++lines.crs;
  lines.startsWithLf = data[0] == '\n';
  lines.endsWithCr = end[-1] == '\r';
}

// Each thread's last blocks, unpacked. Views point into them, so a block is replaced only when it
// is the one read longest ago; a view over several blocks gets a buffer of its own.
struct ThreadCache {
  struct Slot {
    std::uint64_t owner = 0;
    qint64 block = -1;
    std::uint64_t used = 0;
    std::unique_ptr<char[]> data;
  };
  std::array<Slot, 4> kept;
  int last = 0;
  std::uint64_t clock = 0;
  std::array<std::vector<char>, 2> joined;
  int nextJoined = 0;
  std::unique_ptr<char[]> scratch;
  ZSTD_DCtx* context = nullptr;
  ~ThreadCache() { ZSTD_freeDCtx(context); }

  void unpack(const PackedBytes::Block& block, qint64 length, char* into) {
    if (!context) context = ZSTD_createDCtx();
    std::size_t n = std::size_t(block.packedSize);
    if (block.plain)
      std::memcpy(into, block.packed, n);
    else
      n = ZSTD_decompressDCtx(context, into, std::size_t(kBlock), block.packed, n);
    // Only a fault of this program's own memory could make a block unreadable: it then reads as NULs.
    if (ZSTD_isError(n) || qint64(n) != length) std::memset(into, 0, std::size_t(length));
  }
};

thread_local ThreadCache t_cache;

}  // namespace

struct PackedBytesBuilder {
  static std::shared_ptr<PackedBytes> make(qint64 size) {
    auto bytes = std::make_shared<PackedBytes>();
    bytes->m_id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    bytes->m_size = size;
    bytes->m_blocks.resize(std::size_t(blocksFor(size)));
    return bytes;
  }
  static std::vector<PackedBytes::Block>& blocks(PackedBytes& b) { return b.m_blocks; }
  static std::vector<std::unique_ptr<char[]>>& slabs(PackedBytes& b) { return b.m_slabs; }
  // The store of `size` bytes, and the lines noted of its blocks.
  static void finish(PackedBytes& b, qint64 size, std::vector<PackedBytes::BlockLines>& lines) {
    b.m_size = size;
    b.m_blocks.resize(std::size_t(blocksFor(size)));
    lines.resize(b.m_blocks.size());
    b.m_anyCr = std::any_of(lines.begin(), lines.end(), [](const PackedBytes::BlockLines& k) { return k.crs > 0; });
  }
};

bool PackedBytes::Packing::crLfPairs() const {
  qint64 crs = 0, lfs = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const BlockLines& b = lines[k];
    if (!b.lfsFollowCr || (b.startsWithLf && (k == 0 || !lines[k - 1].endsWithCr))) return false;
    crs += b.crs;
    lfs += qint64(b.lfs.size());
  }
  // Each LF follows a CR of its own: as many of both, and no CR is left without its LF.
  return crs == lfs;
}

PackedBytes::Packing PackedBytes::pack(const QByteArray& bytes, int threads) {
  Packing packing;
  auto out = PackedBytesBuilder::make(bytes.size());
  auto& blocks = PackedBytesBuilder::blocks(*out);
  packing.lines.resize(blocks.size());
  Slabs slabs;
  slabs.kept = &PackedBytesBuilder::slabs(*out);
  runChunksWith(
      int(blocks.size()), threads, [&] { return Packer(&slabs); },
      [&](int k, Packer& packer) {
        const qint64 from = qint64(k) * kBlock;
        blocks[std::size_t(k)] =
            packer.pack(bytes.constData() + from, std::min(kBlock, bytes.size() - from), packing.lines[std::size_t(k)]);
      });
  PackedBytesBuilder::finish(*out, bytes.size(), packing.lines);
  packing.bytes = std::move(out);
  return packing;
}

PackedBytes::Packing PackedBytes::packFile(const QString& path, int threads) {
  Packing result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.reason = file.errorString();
    return result;
  }
  const qint64 size = file.size();
  auto out = PackedBytesBuilder::make(size);
  auto& blocks = PackedBytesBuilder::blocks(*out);
  result.lines.resize(blocks.size());
  Slabs slabs;
  slabs.kept = &PackedBytesBuilder::slabs(*out);
  std::atomic<qint64> shortAt{size};  // where the file ended early, when it shrank meanwhile
  std::mutex failure;
  QString reason;

  struct Reader {
    Packer packer;
    std::unique_ptr<QFile> file;
  };
  runChunksWith(
      int(blocks.size()), threads,
      [&] {
        Reader reader{Packer(&slabs), nullptr};
        reader.file = std::make_unique<QFile>(path);
        if (!reader.file->open(QIODevice::ReadOnly)) {
          const std::lock_guard<std::mutex> lock(failure);
          if (reason.isEmpty()) reason = reader.file->errorString();
        }
        return reader;
      },
      [&](int k, Reader& reader) {
        if (!reader.file->isOpen()) return;
        const qint64 from = qint64(k) * kBlock;
        const qint64 want = std::min(kBlock, size - from);
        const qint64 got = readAt(*reader.file, from, reader.packer.raw.get(), want);
        if (got < 0) {
          const std::lock_guard<std::mutex> lock(failure);
          if (reason.isEmpty()) reason = reader.file->errorString();
          return;
        }
        if (got < want) {
          qint64 seen = shortAt.load();
          while (from + got < seen && !shortAt.compare_exchange_weak(seen, from + got)) {
          }
        }
        blocks[std::size_t(k)] = reader.packer.pack(reader.packer.raw.get(), got, result.lines[std::size_t(k)]);
      });
  if (!reason.isEmpty()) {
    result.reason = reason;
    return result;
  }
  qint64 total = shortAt.load();
  if (total == size && file.size() > size) {
    // The file grew during the read: its last block again, and what follows, one after the other.
    Packer packer(&slabs);
    for (qint64 from = size / kBlock * kBlock;; from += kBlock) {
      const qint64 got = readAt(file, from, packer.raw.get(), kBlock);
      if (got < 0) {
        result.reason = file.errorString();
        return result;
      }
      if (got > 0) {
        const auto k = std::size_t(from / kBlock);
        if (blocks.size() <= k) {
          blocks.resize(k + 1);
          result.lines.resize(k + 1);
        }
        blocks[k] = packer.pack(packer.raw.get(), got, result.lines[k]);
        total = from + got;
      }
      if (got < kBlock) break;
    }
  }
  PackedBytesBuilder::finish(*out, total, result.lines);
  result.bytes = std::move(out);
  return result;
}

PackedBytes::View PackedBytes::view(qint64 from, qint64 to) const {
  ThreadCache& cache = t_cache;
  const qint64 first = from / kBlock;
  const qint64 lastByte = std::max(to - 1, from);
  const qint64 last = std::min(lastByte / kBlock, qint64(m_blocks.size()) - 1);
  auto length = [&](qint64 k) { return std::min(kBlock, m_size - k * kBlock); };
  auto slotOf = [&](qint64 k) -> char* {
    ThreadCache::Slot* slot = &cache.kept[std::size_t(cache.last)];
    if (slot->owner != m_id || slot->block != k) {
      auto found = std::find_if(cache.kept.begin(), cache.kept.end(),
                                [&](const ThreadCache::Slot& s) { return s.owner == m_id && s.block == k; });
      if (found == cache.kept.end()) {
        found =
            std::min_element(cache.kept.begin(), cache.kept.end(),
                             [](const ThreadCache::Slot& a, const ThreadCache::Slot& b) { return a.used < b.used; });
        if (!found->data) found->data.reset(new char[kRoom]());
        found->owner = m_id;
        found->block = k;
        cache.unpack(m_blocks[std::size_t(k)], length(k), found->data.get());
      }
      slot = &*found;
      cache.last = int(found - cache.kept.begin());
    }
    slot->used = ++cache.clock;
    return slot->data.get();
  };
  if (m_blocks.empty()) {
    static const char nothing[kReadSlack] = {};
    return {nothing, nothing + kReadSlack};
  }
  if (first >= last) {
    char* data = slotOf(std::min(first, last));
    return {data + (from - std::min(first, last) * kBlock), data + kRoom};
  }
  // Spread over blocks: copied into a buffer of its own. A line across two blocks unpacks them into
  // the cache, as the next line needs the second one (the view read before is the newest block
  // kept, so it stays); longer views unpack the blocks not kept aside, so they take no one's place.
  std::vector<char>& joined = cache.joined[std::size_t(cache.nextJoined)];
  cache.nextJoined = (cache.nextJoined + 1) % int(cache.joined.size());
  joined.resize(std::size_t(to - from + kReadSlack));
  for (qint64 k = first; k <= last; ++k) {
    const qint64 blockStart = k * kBlock;
    const qint64 a = std::max(from, blockStart);
    const qint64 b = std::min(to, blockStart + length(k));
    auto cached = std::find_if(cache.kept.begin(), cache.kept.end(),
                               [&](const ThreadCache::Slot& s) { return s.owner == m_id && s.block == k; });
    const char* data = nullptr;
    if (cached != cache.kept.end()) {
      data = cached->data.get();
    } else if (last - first == 1) {
      data = slotOf(k);
    } else {
      if (!cache.scratch) cache.scratch.reset(new char[kRoom]);
      cache.unpack(m_blocks[std::size_t(k)], length(k), cache.scratch.get());
      data = cache.scratch.get();
    }
    std::memcpy(joined.data() + (a - from), data + (a - blockStart), std::size_t(b - a));
  }
  return {joined.data(), joined.data() + joined.size()};
}

QByteArray PackedBytes::copy(qint64 from, qint64 to) const {
  if (to <= from) return {};
  const View v = view(from, to);
  return QByteArray(v.data, to - from);
}

}  // namespace logdata
