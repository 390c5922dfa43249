// The platform services the program uses, installed once at start (Qt) or by a test (scripted).
#pragma once

#include "choosers.h"
#include "printer.h"
#include "prompts.h"
#include "shell.h"
#include "spreadsheet.h"

namespace platform {

struct Services {
  Prompts* prompts = nullptr;
  FileChooser* files = nullptr;
  ColourChooser* colours = nullptr;
  Shell* shell = nullptr;
  Printer* printer = nullptr;
  Spreadsheet* spreadsheet = nullptr;
};

Services& services();

// The user-facing implementations (dialogs, desktop services, QSettings backend).
void installQtServices();

}  // namespace platform
