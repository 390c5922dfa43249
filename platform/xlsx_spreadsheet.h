// Workbooks written as .xlsx files with libxlsxwriter and opened with the desktop's spreadsheet program.
#pragma once

#include "spreadsheet.h"

namespace platform {

// Each workbook gets a folder of its own under the system's temporary folder. The folder is kept
// after a successful show(): the user's spreadsheet program reads the file from there.
class XlsxSpreadsheet : public Spreadsheet {
 public:
  std::unique_ptr<Workbook> newWorkbook(const QString& documentName, QString* error) override;
};

}  // namespace platform
