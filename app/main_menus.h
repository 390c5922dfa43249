// The main window's menu bar: every menu and item with its object name, captions set by the language.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

namespace app {

struct MainMenus {
  QMenu* M_File = nullptr;
  QAction* M_Openlog = nullptr;
  QAction* M_Closelog = nullptr;
  QAction* M_Compare = nullptr;       // a second log beside the open one
  QAction* M_CloseCompare = nullptr;  // disabled without a comparison
  QMenu* M_AlignBy = nullptr;
  std::array<QAction*, 3> M_Align{};  // 0 first rows, 1 engine starts, 2 current rows
  QAction* M_NudgeBack = nullptr;     // Alt+Left: the second log one row earlier
  QAction* M_NudgeOn = nullptr;       // Alt+Right: one row later
  QAction* M_Delete = nullptr;
  QAction* M_Rename = nullptr;
  QAction* M_ExportTrack = nullptr;
  QAction* M_ExportGpx = nullptr;
  QAction* M_Import = nullptr;
  QAction* M_Logbook = nullptr;  // the engine logbook window
  QMenu* M_Print = nullptr;
  std::array<QAction*, 5> M_QPrint{};  // 0 map, 1 list, 2 graph, 3 separator, 4 all
  QAction* M_SelectPrinter = nullptr;
  std::array<QAction*, 5> M_Recent{};  // the recent logs, newest first; hidden while unused
  QAction* M_RecentSep = nullptr;
  QAction* M_exit = nullptr;
  QMenu* M_View = nullptr;
  std::array<QAction*, 3> M_ViewSel{};  // 0 map, 1 list, 2 graph
  QAction* M_Filters = nullptr;
  QMenu* GyroS = nullptr;  // hidden: the gyro follows the stored settings only
  QAction* M_Gyro = nullptr;
  QMenu* M_Gyro2 = nullptr;
  std::array<QAction*, 3> GyroSize{};
  QMenu* M_Finestra = nullptr;
  std::array<QAction*, 2> M_Win{};  // 0 normal graph, 1 window mode
  QMenu* M_Analysis = nullptr;      // shown while a log is open
  QAction* M_Stats = nullptr;
  QAction* M_Exceedances = nullptr;
  QAction* M_NextExceedance = nullptr;
  QAction* M_PrevExceedance = nullptr;
  QAction* M_Settings = nullptr;
  QAction* M_About = nullptr;
  QMenu* ocult = nullptr;  // pop-up of the map
  QAction* PintaPunt = nullptr;
};

// Builds the menus into the bar; `owner` parents the pop-up menu.
MainMenus buildMainMenus(QMenuBar* bar, QWidget* owner);

}  // namespace app
