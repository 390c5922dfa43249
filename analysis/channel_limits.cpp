/*
 * Turns limit texts into low and high sides, keeps them in the settings under the channel's name
 * and finds where a log's values leave them. storedLimits gathers the column limits that
 * findExceedances takes; the latter scans the rows in blocks and joins the block results into
 * stretches with their peaks. The row lookups and the summary use binary search, so they need a
 * channel's stretches in row order and without overlap, as the scan leaves them.
 */
#include "channel_limits.h"

#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "logdata/field_scan.h"
#include "logdata/log_store.h"
#include "range_stats.h"
#include "logdata/parallel_runs.h"
#include "row_time.h"
#include "stats_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace analysis {

bool readLimitSide(QStringView text, std::optional<double>& out) {
  const QString trimmed = core::trimBlanks(text);
  // Cleared first, so a failed read leaves no old value behind; blank text then succeeds with no
  // limit.
  out.reset();
  if (trimmed.isEmpty()) return true;
  const QByteArray bytes = trimmed.toLatin1();
  double v = 0;
  // from_chars reads "." whatever the locale and tells where the number ends.
  const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
  // Each test catches something else: "12,5" stops at the comma, "1e999" is out of range, and
  // "inf" parses to its end but is no usable limit.
  if (res.ec != std::errc() || res.ptr != bytes.constData() + bytes.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

ChannelLimit parseChannelLimit(QStringView text) {
  ChannelLimit limit;
  // Only the first ";" splits: "10;20;30" gives a low of 10 and the high text "20;30", which is no
  // number and is dropped.
  const qsizetype split = text.indexOf(QLatin1Char(';'));
  const QStringView low = split < 0 ? text : text.left(split);
  const QStringView high = split < 0 ? QStringView() : text.mid(split + 1);
  // The sides fail separately, so "abc;90" still keeps its high limit of 90.
  if (!readLimitSide(low, limit.low)) limit.low.reset();
  if (!readLimitSide(high, limit.high)) limit.high.reset();
  return limit;
}

QString limitSideText(const std::optional<double>& side) {
  return side ? QString::fromLatin1(jsonNumber(*side)) : QString();
}

QString channelLimitText(const ChannelLimit& limit) {
  // Without this test a limit with no sides would be stored as ";" and not as the empty text.
  if (!limit.any()) return {};
  return limitSideText(limit.low) + QLatin1Char(';') + limitSideText(limit.high);
}

ChannelLimit readChannelLimit(const QString& channel) {
  return parseChannelLimit(
      core::readSetting(core::limitSettingName(channel), QString::fromLatin1(core::kLimitDefault)));
}

void writeChannelLimit(const QString& channel, const ChannelLimit& limit) {
  core::writeSetting(core::limitSettingName(channel), channelLimitText(limit));
}

std::vector<ColumnLimit> storedLimits(const logdata::ColumnTable& table, const logdata::LogStore& store) {
  std::vector<ColumnLimit> limits;
  for (int c : graphableColumns(table, store)) {
    // Looked up by name and not by column number, so a limit follows its channel into logs with
    // another column order.
    const ChannelLimit limit = readChannelLimit(table[c].name);
    if (limit.any()) limits.push_back({c, limit});
  }
  return limits;
}

double ChannelLimit::beyond(double v, bool& aboveHigh) const {
  // A missing side counts as minus infinity, so a present one wins. With limits 10 and 90, a value
  // of 95 gives 5 over and -85 under, hence 5 with aboveHigh true; a value of 50 gives -40 on both
  // sides.
  const double overHigh = high ? v - *high : -std::numeric_limits<double>::infinity();
  const double underLow = low ? *low - v : -std::numeric_limits<double>::infinity();
  aboveHigh = overHigh >= underLow;
  return std::max(overHigh, underLow);
}

bool ChannelExceedances::covers(int row) const {
  // The last stretch starting at or before the row.
  auto it =
      std::upper_bound(stretches.begin(), stretches.end(), row, [](int r, const Stretch& s) { return r < s.first; });
  // Stretches do not overlap, so only this one can hold the row. The begin test covers a row
  // before the first stretch and an empty list.
  return it != stretches.begin() && std::prev(it)->last >= row;
}

// Null means that the column was scanned without a limit; a limited column that never left its
// limit has an entry with empty lists. The pointer leads into `channels` and lasts only while that
// vector is unchanged.
const ChannelExceedances* Exceedances::ofColumn(int column) const {
  for (const ChannelExceedances& c : channels)
    if (c.column == column) return &c;
  return nullptr;
}

int Exceedances::nextStart(int row) const {
  int best = -1;
  for (const ChannelExceedances& c : channels) {
    auto it = std::upper_bound(c.stretches.begin(), c.stretches.end(), row,
                               [](int r, const Stretch& s) { return r < s.first; });
    // Strictly after the row, so stepping on from a start reaches the next one. Row 0 is a valid
    // start, which is why -1 stands for none so far.
    if (it != c.stretches.end() && (best < 0 || it->first < best)) best = it->first;
  }
  return best;
}

int Exceedances::previousStart(int row) const {
  int best = -1;
  for (const ChannelExceedances& c : channels) {
    auto it = std::lower_bound(c.stretches.begin(), c.stretches.end(), row,
                               [](const Stretch& s, int r) { return s.first < r; });
    // From the middle of a stretch this goes back to that stretch's own start: row 15 in 10..20
    // gives 10.
    if (it != c.stretches.begin()) best = std::max(best, std::prev(it)->first);
  }
  return best;
}

Exceedances findExceedances(const logdata::LogStore& store, const std::vector<ColumnLimit>& limits) {
  Exceedances result;
  const int fields = store.layout().columnCount;
  std::vector<ColumnLimit> used;
  for (const ColumnLimit& l : limits)
    if (l.column >= 0 && l.column < fields && l.limit.any()) used.push_back(l);
  std::sort(used.begin(), used.end(), [](const ColumnLimit& a, const ColumnLimit& b) { return a.column < b.column; });
  // From here on result.channels[k] and used[k] are the same column, which the joining loop relies
  // on. A limited channel gets its entry even without stretches, so empty() tells that no limit
  // applied, not that nothing was exceeded.
  for (const ColumnLimit& l : used) result.channels.push_back({l.column, l.limit, {}, {}});
  if (used.empty()) return result;

  // The later of two peaks of one channel replaces the earlier only when it lies further out.
  const auto further = [](const ChannelLimit& limit, double candidate, double peak) {
    bool side = false;
    return limit.beyond(candidate, side) > limit.beyond(peak, side);
  };
  using BlockStretches = std::vector<ChannelExceedances>;
  const std::vector<BlockStretches> blocks =
      logdata::overRowBlocks<BlockStretches>(0, store.rowCount() - 1, [&](int from, int to) {
        // Each block writes to lists of its own and only reads `used`, so blocks share no changing
        // state.
        BlockStretches out(used.size());
        std::array<QByteArrayView, logdata::kMaxColumns> f{};
        for (int r = from; r <= to; ++r) {
          store.rowFields(r, f);
          for (std::size_t k = 0; k < used.size(); ++k) {
            const QByteArrayView v = f[std::size_t(used[k].column)];
            // A skipped row also breaks the run, because the next outside value no longer follows
            // directly on the stretch's last row.
            if (v.isEmpty()) continue;
            const double value = logdata::scan::number({v.data(), v.data() + v.size()});
            if (!used[k].limit.outside(value)) continue;
            std::vector<Stretch>& s = out[k].stretches;
            std::vector<double>& p = out[k].peaks;
            // Outside rows 5, 6 and 8 give the stretches 5..6 and 8..8. Each push adds to both
            // lists, so peaks[i] stays the peak of stretches[i].
            if (!s.empty() && s.back().last == r - 1) {
              s.back().last = r;
              if (further(used[k].limit, value, p.back())) p.back() = value;
            } else {
              s.push_back({r, r});
              p.push_back(value);
            }
          }
        }
        return out;
      });
  // A stretch that runs over a block's end goes on in the next block's first one.
  for (const BlockStretches& b : blocks) {
    // Blocks are joined in row order: 95..99 from one block and 100..103 from the next become
    // 95..103. Comparing with the joined list, not with the previous block, lets a stretch run
    // through several blocks.
    for (std::size_t k = 0; k < used.size(); ++k) {
      ChannelExceedances& all = result.channels[k];
      std::size_t start = 0;
      if (!b[k].stretches.empty() && !all.stretches.empty() &&
          all.stretches.back().last == b[k].stretches[0].first - 1) {
        all.stretches.back().last = b[k].stretches[0].last;
        if (further(all.limit, b[k].peaks[0], all.peaks.back())) all.peaks.back() = b[k].peaks[0];
        start = 1;
      }
      // `start` skips the stretch already joined, in both lists alike, so that their indexes still
      // match.
      all.stretches.insert(all.stretches.end(), b[k].stretches.begin() + std::ptrdiff_t(start), b[k].stretches.end());
      all.peaks.insert(all.peaks.end(), b[k].peaks.begin() + std::ptrdiff_t(start), b[k].peaks.end());
    }
  }
  return result;
}

LimitSummary summarizeExceedances(const ChannelExceedances& channel, int first, int last, const RowTimes& times) {
  LimitSummary summary;
  const auto& s = channel.stretches;
  // Without overlap the stretches are in order of their last rows too, so this finds the first one
  // that reaches the range.
  auto it = std::lower_bound(s.begin(), s.end(), first, [](const Stretch& x, int r) { return x.last < r; });
  for (; it != s.end() && it->first <= last; ++it) {
    ++summary.stretches;
    // In the range 10..20 the stretch 12..14 lasts from row 12 to row 15, while 20..25 is cut to
    // 20..20 and adds no seconds. It is counted as a stretch even when its times are missing, and
    // a clock that stepped back adds zero, not a negative time.
    const int from = std::max(it->first, first);
    const int to = std::min(it->last + 1, last);
    if (times.has(from) && times.has(to))
      summary.secondsOutside += std::max(times.seconds(to) - times.seconds(from), 0.0);
  }
  return summary;
}

}  // namespace analysis
