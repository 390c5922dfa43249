// The About window `FormAbout`: the program's name and version; one window however often it is opened.
#pragma once

#include <QDialog>

class QLabel;
class QMenuBar;
class QPushButton;

namespace dialogs {

// "Data viewer for Brennik Avelor V" followed by major.minor.revision.
QString aboutText();

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* mainWindow);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QMenuBar* m_menuBar = nullptr;
  QLabel* m_versionLabel = nullptr;
  QLabel* m_copyrightLabel = nullptr;
  QPushButton* m_exitButton = nullptr;
};

// `M_About`: shows the About window without waiting, or brings the open one forward.
AboutWindow* showAbout(QWidget* mainWindow);

}  // namespace dialogs
