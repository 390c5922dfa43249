// Workbooks written as .xlsx files with libxlsxwriter and opened with the desktop's spreadsheet program.
#pragma once

#include "spreadsheet.h"

namespace platform {

// Each workbook gets a folder of its own under the system's temporary folder. The folder of a
// workbook that show() opened is kept while the program runs (the user's spreadsheet program
// reads the file from there) and removed when the application object ends.
class XlsxSpreadsheet : public Spreadsheet {
 public:
  std::unique_ptr<Workbook> newWorkbook(const QString& documentName, QString* error) override;
};

// Removes the folders of the workbooks shown so far (what the program's end does).
void removeShownWorkbooks();

}  // namespace platform
