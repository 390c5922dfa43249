// Progress of a long job shown to the user, who can stop it; and the cheap poll the jobs' loops use.
#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>

namespace platform {

// Told the percentage done now and then; answers false once the job is to stop.
using ProgressCallback = std::function<bool(int percent)>;

// One job's progress window, gone with the object.
class ProgressJob {
 public:
  virtual ~ProgressJob() = default;
  // The percentage done (0..100); false once the user cancelled.
  virtual bool report(int percent) = 0;
  // The window is up and blocks the rest: a job serving the event queue itself may let user
  // input through (only the window's Cancel can take it).
  virtual bool blocking() const { return false; }
  ProgressCallback callback() {
    return [this](int percent) { return report(percent); };
  }
};

class Progress {
 public:
  virtual ~Progress() = default;
  // A job described by `label`. Its window shows only when the job lasts longer than about half
  // a second, and blocks the window it belongs to meanwhile.
  virtual std::unique_ptr<ProgressJob> start(const QString& label) = 0;
};

// Calls a callback from a loop of `total` steps every `stride` steps, so a loop can poll it on
// every step at the cost of a comparison.
class ProgressPoll {
 public:
  ProgressPoll(ProgressCallback callback, qint64 total, qint64 stride = 4096)
      : m_callback(std::move(callback)), m_total(std::max<qint64>(total, 1)), m_stride(std::max<qint64>(stride, 1)) {}
  // After `done` steps: false once the callback asked to stop (and ever after).
  bool operator()(qint64 done) {
    if (m_stopped) return false;
    if (!m_callback || done < m_next) return true;
    m_next = done + m_stride;
    m_stopped = !m_callback(static_cast<int>(std::clamp<qint64>(done * 100 / m_total, 0, 100)));
    return !m_stopped;
  }
  bool stopped() const { return m_stopped; }

 private:
  ProgressCallback m_callback;
  qint64 m_total;
  qint64 m_stride;
  qint64 m_next = 0;
  bool m_stopped = false;
};

// Part `index` of `count` equal parts of a job: its 0..100 maps onto that part's share of the whole.
inline ProgressCallback progressPart(const ProgressCallback& whole, int index, int count) {
  if (!whole) return {};
  return [whole, index, count](int percent) { return whole((index * 100 + percent) / std::max(count, 1)); };
}

}  // namespace platform
