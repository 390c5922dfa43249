// Wires File > Compare with..., Close comparison and Align by to the window's flight comparison.
#include "app/main_window.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "files/compare_command.h"
#include "platform/services.h"
#include "session/flight_comparison.h"
#include "session/log_session.h"
#include "views/comparison_views.h"
#include "views/log_view_controller.h"

namespace app {

namespace {

// The setting holds the enumerator's number, written from the index of the menu action. AlignBy,
// M_Align and stored settings must therefore keep the same order; moving an enumerator would
// change what a saved choice means.
analysis::AlignBy storedAlignment() {
  using core::setting::CompareAlign;
  return analysis::AlignBy(core::optionValue(CompareAlign, core::readSetting(CompareAlign)));
}

}  // namespace

// Needs m_session, m_views and the menus in place. The stored alignment is set before
// alignmentChanged is connected, so starting up does not run that handler; the menu mark and the
// title are brought up to date at the end instead.
void MainWindow::installComparison() {
  m_comparison = new session::FlightComparison(*m_session, this);
  m_comparison->setAlignBy(storedAlignment());
  m_views->setComparison(m_comparison);
  new views::ComparisonViews(*m_views, *m_comparison);

  connect(m_menus.M_Compare, &QAction::triggered, this, [this] { files::compareWithChosenLog(*m_comparison); });
  connect(m_menus.M_CloseCompare, &QAction::triggered, m_comparison, &session::FlightComparison::close);
  for (std::size_t i = 0; i < m_menus.M_Align.size(); ++i)
    connect(m_menus.M_Align[i], &QAction::triggered, this, [this, i] {
      // A checkable QAction is already checked when triggered is sent, so the alignmentChanged
      // handler finds the mark in place and does not write the setting again.
      core::writeSetting(core::setting::CompareAlign, QString::number(i));
      m_comparison->setAlignBy(analysis::AlignBy(i));
    });
  connect(m_menus.M_NudgeBack, &QAction::triggered, m_comparison, [this] { m_comparison->nudge(-1); });
  connect(m_menus.M_NudgeOn, &QAction::triggered, m_comparison, [this] { m_comparison->nudge(1); });

  connect(m_comparison, &session::FlightComparison::opened, this, &MainWindow::showComparisonState);
  connect(m_comparison, &session::FlightComparison::closed, this, &MainWindow::showComparisonState);
  // A click on the second track lines up by current rows: the menu and the setting follow.
  connect(m_comparison, &session::FlightComparison::alignmentChanged, this, [this] {
    const int mode = int(m_comparison->alignBy());
    // setChecked sends toggled but not triggered, so marking the action does not call setAlignBy
    // again.
    if (!m_menus.M_Align[std::size_t(mode)]->isChecked()) {
      m_menus.M_Align[std::size_t(mode)]->setChecked(true);
      core::writeSetting(core::setting::CompareAlign, QString::number(mode));
    }
  });
  connect(m_comparison, &session::FlightComparison::refused, this, [](const QString&, const QString& text) {
    if (!text.isEmpty() && platform::services().prompts)
      platform::services().prompts->inform(text, QLatin1String(core::kProgramTitle), platform::Icon::Warning);
  });
  // The title of an open comparison contains a translated phrase, so it is rebuilt when the
  // language changes.
  connect(m_session, &session::LogSession::languageChanged, this, &MainWindow::updateTitle);
  m_menus.M_Align[std::size_t(m_comparison->alignBy())]->setChecked(true);
  showComparisonState();
}

// Runs after opening, after closing and once at installation. A null m_comparison counts as no
// comparison.
void MainWindow::showComparisonState() {
  const bool comparing = m_comparison && m_comparison->isOpen();
  for (QAction* a : {m_menus.M_CloseCompare, m_menus.M_NudgeBack, m_menus.M_NudgeOn}) a->setEnabled(comparing);
  updateTitle();
}

void MainWindow::updateTitle() {
  if (!logOpen()) {
    setWindowTitle(QLatin1String(core::kProgramTitle));
    return;
  }
  QString names = logName();
  if (m_comparison && m_comparison->isOpen())
    names = core::translated({"%1 frente a %2", "%1 davant de %2", "%1 vs %2", "%1 contre %2"})
                .arg(logName(), m_comparison->name());
  // Both texts go into one arg() call, which replaces the markers in a single pass; a log name
  // that contains "%1" or "%2" is shown as it is.
  setWindowTitle(QStringLiteral("%1- %2").arg(QLatin1String(core::kProgramTitle), names));
}

}  // namespace app
