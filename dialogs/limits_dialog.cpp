/*
 * Edits the stored limits of the graphable channels in a grid and writes them back on OK. The
 * constructor builds one line of editors per channel and keeps them in m_rows; pressOk first
 * parses all of them and only then stores, tells the session and accepts. However the dialog ends,
 * unload gives the settings dialog its input back. The channel name ties an editor to its stored
 * values.
 */
#include "limits_dialog.h"

#include "analysis/channel_limits.h"
#include "analysis/exceedance_list.h"
#include "core/catalog.h"
#include "dialogs/dialog_support.h"
#include "session/log_session.h"
#include "core/setting_names.h"
#include "logdata/column_table.h"
#include "platform/services.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dialogs {

LimitsDialog::LimitsDialog(QWidget* mainWindow, session::LogSession& session, QWidget* settingsDialog)
    : QDialog(nullptr), m_mainWindow(mainWindow), m_session(&session), m_settingsDialog(settingsDialog) {
  setObjectName(QStringLiteral("ConfigLimits"));
  setAttribute(Qt::WA_DeleteOnClose);
  ownBy(this, settingsDialog ? settingsDialog : mainWindow);
  setWindowTitle(
      core::translated({"Límites de los canales", "Límits dels canals", "Channel limits", "Limites des canaux"}));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(core::translated({"Canal", "Canal", "Channel", "Canal"}), this), 0, 0);
  grid->addWidget(new QLabel(core::translated({"Mínimo", "Mínim", "Low", "Minimum"}), this), 0, 1);
  grid->addWidget(new QLabel(core::translated({"Máximo", "Màxim", "High", "Maximum"}), this), 0, 2);
  auto* mergeTitle =
      new QLabel(core::translated({"Unir (filas)", "Unir (files)", "Merge (rows)", "Fusion (lignes)"}), this);
  const QString mergeTip = core::translated(
      {"La lista de tramos fuera de límites une los que estén separados por menos filas que estas (0: ninguno)",
       "La llista de trams fora de límits uneix els que estiguin separats per menys files que aquestes (0: cap)",
       "The exceedance list joins stretches fewer rows apart than this (0: none)",
       "La liste des dépassements réunit les tronçons séparés par moins de lignes (0 : aucun)"});
  mergeTitle->setToolTip(mergeTip);
  grid->addWidget(mergeTitle, 0, 3);
  const logdata::ColumnTable& table = session.columns();
  for (int c = 0; c < table.presentCount(); ++c) {
    // A channel skipped here gets no Row, so pressOk leaves whatever is stored for it untouched.
    if (table[c].graphable <= 0) continue;
    Row row;
    row.channel = table[c].name;
    const analysis::ChannelLimit limit = analysis::readChannelLimit(row.channel);
    row.low = new QLineEdit(analysis::limitSideText(limit.low), this);
    row.low->setObjectName(QStringLiteral("LimitLow_") + row.channel);
    row.high = new QLineEdit(analysis::limitSideText(limit.high), this);
    row.high->setObjectName(QStringLiteral("LimitHigh_") + row.channel);
    row.merge = new QSpinBox(this);
    row.merge->setObjectName(QStringLiteral("LimitMerge_") + row.channel);
    row.merge->setRange(0, core::kLimitMergeMaximum);
    row.merge->setValue(analysis::readMergeRows(row.channel));
    row.merge->setToolTip(mergeTip);
    const int r = int(m_rows.size()) + 1;
    grid->addWidget(new QLabel(row.channel, this), r, 0);
    grid->addWidget(row.low, r, 1);
    grid->addWidget(row.high, r, 2);
    grid->addWidget(row.merge, r, 3);
    m_rows.push_back(row);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("LimitsOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("LimitsCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::pressOk);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Both accept and reject emit finished, so the settings dialog is usable again at once and does
  // not wait for the deletion that follows closing.
  connect(this, &QDialog::finished, this, [this] { unload(); });
  if (m_settingsDialog) m_settingsDialog->setEnabled(false);
}

// Covers a dialog destroyed without having finished; after a normal close this second call does
// nothing.
LimitsDialog::~LimitsDialog() { unload(); }

void LimitsDialog::pressOk() {
  // Parsed limits wait here until the last row has been read. Writing inside the loop would leave
  // the first two channels changed when the third is refused.
  std::vector<std::pair<QString, analysis::ChannelLimit>> limits;
  for (const Row& row : m_rows) {
    analysis::ChannelLimit limit;
    if (!analysis::readLimitSide(row.low->text(), limit.low) ||
        !analysis::readLimitSide(row.high->text(), limit.high)) {
      if (platform::services().prompts)
        platform::services().prompts->inform(
            core::translated({"Límite no válido en el canal", "Límit no vàlid al canal", "Invalid limit for channel",
                              "Limite non valable pour le canal"}) +
                QStringLiteral(" \"%1\" (").arg(row.channel) +
                core::translated(
                    {"un número con \".\"", "un nombre amb \".\"", "a number with \".\"", "un nombre avec \".\""}) +
                QLatin1Char(')'),
            windowTitle(), platform::Icon::Warning);
      // The dialog stays open with the typed texts, so the user can correct the named channel and
      // press OK again.
      return;
    }
    limits.emplace_back(row.channel, limit);
  }
  for (const auto& [channel, limit] : limits) analysis::writeChannelLimit(channel, limit);
  // Merge rows need no check: the spin box already holds them between 0 and kLimitMergeMaximum.
  for (const Row& row : m_rows) analysis::writeMergeRows(row.channel, row.merge->value());
  // Comes after both write loops, so whatever reacts to the change finds the new values stored.
  // The pointer is null if the session was destroyed meanwhile.
  if (m_session) m_session->changeLimits();
  accept();
}

// Runs its body once, whether finished or the destructor gets here first, so a late destructor
// cannot enable a settings dialog that something else has disabled since.
void LimitsDialog::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  enableAndActivate(m_settingsDialog);
}

}  // namespace dialogs
