// The platform services the program uses, installed once at start (Qt) or by a test (scripted).
#pragma once

#include "choosers.h"
#include "job_message.h"
#include "printer.h"
#include "progress.h"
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
  Progress* progress = nullptr;
  JobMessages* jobMessages = nullptr;  // widgets live above the platform: the window installs them
};

Services& services();

// A job's progress through the current services; without a progress service the job runs to its end.
std::unique_ptr<ProgressJob> startProgress(const QString& label);

// The user-facing implementations (dialogs, desktop services, QSettings backend).
void installQtServices();

}  // namespace platform
