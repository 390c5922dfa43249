/*
 * Builds the whole menu bar in one pass, in the order the entries appear, and returns a plain
 * struct of pointers. The struct owns nothing: menus and actions belong to their Qt parents. Small
 * helpers create each entry with an empty caption and an object name, and the builder then sets
 * shortcuts, ticks and the state that fits a window without a log.
 */
#include "main_menus.h"

#include "core/control_names.h"

#include <QActionGroup>
#include <QKeySequence>

namespace app {

namespace {

QAction* item(QMenu* menu, const QString& name) {
  QAction* a = menu->addAction(QString());
  a->setObjectName(name);
  return a;
}

// The menu and the action that shows it in its parent get the same name, so either can be found by
// name and type.
QMenu* submenu(QMenu* parent, const char* name) {
  QMenu* m = parent->addMenu(QString());
  m->setObjectName(QLatin1String(name));
  m->menuAction()->setObjectName(QLatin1String(name));
  return m;
}

QMenu* topMenu(QMenuBar* bar, const char* name) {
  QMenu* m = bar->addMenu(QString());
  m->setObjectName(QLatin1String(name));
  m->menuAction()->setObjectName(QLatin1String(name));
  return m;
}

// An action placed straight in the bar, with no menu below it, so a click triggers it directly.
QAction* command(QMenuBar* bar, const char* name) {
  QAction* a = bar->addAction(QString());
  a->setObjectName(QLatin1String(name));
  return a;
}

}  // namespace

MainMenus buildMainMenus(QMenuBar* bar, QWidget* owner) {
  MainMenus m;
  m.M_File = topMenu(bar, "M_File");
  m.M_Openlog = item(m.M_File, "M_Openlog");
  m.M_Closelog = item(m.M_File, "M_Closelog");
  m.M_Compare = item(m.M_File, "M_Compare");
  m.M_CloseCompare = item(m.M_File, "M_CloseCompare");
  m.M_AlignBy = submenu(m.M_File, "M_AlignBy");
  // An action group is exclusive by default: ticking one alignment unticks the others. None is
  // ticked here.
  auto* alignments = new QActionGroup(m.M_AlignBy);
  for (int i = 0; i < 3; ++i) {
    m.M_Align[std::size_t(i)] = item(m.M_AlignBy, core::indexedName("M_Align", i));
    m.M_Align[std::size_t(i)]->setCheckable(true);
    alignments->addAction(m.M_Align[std::size_t(i)]);
  }
  m.M_AlignBy->addSeparator();
  m.M_NudgeBack = item(m.M_AlignBy, "M_NudgeBack");
  m.M_NudgeBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  m.M_NudgeOn = item(m.M_AlignBy, "M_NudgeOn");
  m.M_NudgeOn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  m.M_Delete = item(m.M_File, "M_Delete");
  m.M_Rename = item(m.M_File, "M_Rename");
  m.M_ExportTrack = item(m.M_File, "M_ExportTrack");
  m.M_ExportGpx = item(m.M_File, "M_ExportGpx");
  m.M_File->addSeparator();
  m.M_Import = item(m.M_File, "M_Import");
  m.M_Logbook = item(m.M_File, "M_Logbook");
  m.M_Print = submenu(m.M_File, "M_Print");
  for (int i = 0; i < 5; ++i) {
    // The separator takes slot 3, which keeps the array index equal to the position in the menu.
    // Code that goes through the array meets an action there that is no print command.
    if (i == 3) {
      m.M_QPrint[i] = m.M_Print->addSeparator();
      m.M_QPrint[i]->setObjectName(core::indexedName("M_QPrint", i));
      continue;
    }
    m.M_QPrint[i] = item(m.M_Print, core::indexedName("M_QPrint", i));
  }
  m.M_SelectPrinter = item(m.M_File, "M_SelectPrinter");
  m.M_SelectPrinter->setVisible(false);
  m.M_File->addSeparator();
  // All five entries are made now, which fixes their place above M_exit; showing a recent log
  // needs no insertion. Their separator is hidden with them, or two lines would stand together.
  for (int i = 0; i < 5; ++i) {
    m.M_Recent[i] = item(m.M_File, core::indexedName("M_Recent", i));
    m.M_Recent[i]->setVisible(false);
  }
  m.M_RecentSep = m.M_File->addSeparator();
  m.M_RecentSep->setObjectName(QStringLiteral("M_RecentSep"));
  m.M_RecentSep->setVisible(false);
  m.M_exit = item(m.M_File, "M_exit");

  m.M_View = topMenu(bar, "M_View");
  // No action group here, unlike the alignments: the three views can be ticked in any combination.
  for (int i = 0; i < 3; ++i) {
    m.M_ViewSel[i] = item(m.M_View, core::indexedName("M_ViewSel", i));
    m.M_ViewSel[i]->setCheckable(true);
  }
  // Off until a log is open; setLogCommandsEnabled switches the menu and its action together.
  m.M_View->setEnabled(false);
  m.M_View->menuAction()->setEnabled(false);

  m.M_Filters = command(bar, "M_Filters");

  m.GyroS = topMenu(bar, "GyroS");
  m.M_Gyro = item(m.GyroS, "M_Gyro");
  m.M_Gyro->setCheckable(true);
  m.M_Gyro2 = submenu(m.GyroS, "M_Gyro2");
  // The captions count from 1 but the stored setting counts from 0: a stored 0 ticks the entry
  // captioned "1" in restoreViewsAndGyro.
  for (int i = 0; i < 3; ++i) {
    m.GyroSize[i] = item(m.M_Gyro2, core::indexedName("GyroSize", i));
    m.GyroSize[i]->setCheckable(true);
    m.GyroSize[i]->setText(QString::number(i + 1));
  }
  // Hiding this action removes the menu from the bar but leaves its items working: enterOpenState
  // still reads M_Gyro's tick to decide whether the gyro is shown.
  m.GyroS->menuAction()->setVisible(false);

  m.M_Finestra = topMenu(bar, "M_Finestra");
  for (int i = 0; i < 2; ++i) {
    m.M_Win[i] = item(m.M_Finestra, core::indexedName("M_Win", i));
    m.M_Win[i]->setCheckable(true);
  }
  // The two entries are not grouped, so ticking one does not untick the other.
  m.M_Win[0]->setChecked(true);
  m.M_Finestra->menuAction()->setVisible(false);

  m.M_Analysis = topMenu(bar, "M_Analysis");
  m.M_Stats = item(m.M_Analysis, QStringLiteral("M_Stats"));
  m.M_Stats->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  m.M_Exceedances = item(m.M_Analysis, QStringLiteral("M_Exceedances"));
  m.M_Analysis->addSeparator();
  m.M_NextExceedance = item(m.M_Analysis, QStringLiteral("M_NextExceedance"));
  m.M_NextExceedance->setShortcut(QKeySequence(Qt::Key_F3));
  m.M_PrevExceedance = item(m.M_Analysis, QStringLiteral("M_PrevExceedance"));
  m.M_PrevExceedance->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  m.M_Analysis->menuAction()->setVisible(false);

  m.M_Settings = command(bar, "M_Settings");
  m.M_About = command(bar, "M_About");

  // Parented to the owner and not added to the bar, so it appears only where it is popped up.
  // PintaPunt carries its link in the action's data, which installExports reads when it is
  // triggered.
  m.ocult = new QMenu(owner);
  m.ocult->setObjectName(QStringLiteral("ocult"));
  m.PintaPunt = item(m.ocult, QStringLiteral("PintaPunt"));
  return m;
}

}  // namespace app
