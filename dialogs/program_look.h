// The program's one look: dark surfaces and pale yellow texts for every window and dialog.
#pragma once

#include <QPalette>

class QApplication;

namespace dialogs {

// Black surfaces, pale yellow (colour number 12648447) texts, grey buttons: the settings dialog's
// look, which every dialog of the program and of the toolkit (file and colour choosers, message
// boxes, progress windows) takes through the application palette.
QPalette programPalette();

// Installs the palette and a style that draws the frames of text boxes, lists, buttons and boxes
// to tick in grey: drawn from the black window colour they would vanish. The panels of the main
// window keep the colours they set themselves.
void applyProgramLook(QApplication& application);

}  // namespace dialogs
