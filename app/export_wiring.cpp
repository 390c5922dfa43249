// Connects the exports to the window: they run on the session and are handed what only the widgets know.
#include "app/main_window.h"
#include "app/window_print_sources.h"
#include "dialogs/configura_dialog.h"
#include "export/gpx_export.h"
#include "export/kml_export.h"
#include "export/sheet_print_wiring.h"
#include "views/face_button.h"
#include "views/left_column.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"

#include <QAction>
#include <array>

namespace app {

// The views must exist before this runs, because the left column's buttons are fetched at once.
// The list's selected row and the print sources are instead asked for through callbacks, so each
// use gets the current state.
void MainWindow::installExports() {
  exporting::installSheetAndPrintCommands(
      {m_menus.M_ExportTrack, m_menus.M_QPrint, m_session, [this] { return printSourcesOf(*m_views); }});

  const std::array<QAbstractButton*, 2> buttons{m_views->leftColumn()->exportButton(0),
                                                m_views->leftColumn()->exportButton(1)};
  exporting::KmlCommands kml;
  kml.log = m_session;
  kml.askExportOptions = [this] { dialogs::askExportOptions(this, *m_session); };
  kml.selectedRow = [this] { return m_views->list() ? m_views->list()->selectedRow() : -1; };
  // The array of pointers is captured by value, as the callback outlives this function; a button
  // that is null is passed over.
  kml.enableButtons = [buttons](bool enabled) {
    for (QAbstractButton* button : buttons)
      if (button) button->setEnabled(enabled);
  };
  // Both lambdas take their own copy of `kml`, so its fields have to be filled in before these
  // connections are made.
  if (QAbstractButton* track = buttons[0])
    connect(track, &QAbstractButton::clicked, track, [kml] { exporting::exportKml(kml); });
  if (QAbstractButton* point = buttons[1])
    connect(point, &QAbstractButton::clicked, point, [kml] { exporting::openPointLink(kml); });
  // The link's text is read from the action's data when it is triggered, not here.
  if (QAction* spot = m_menus.PintaPunt)
    connect(spot, &QAction::triggered, spot, [spot] { exporting::openSpotLink(spot->data().toStringList()); });

  exporting::installGpxExport(m_menus.M_ExportGpx, *m_session);
}

}  // namespace app
