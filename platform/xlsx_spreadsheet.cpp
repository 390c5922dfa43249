#include "xlsx_spreadsheet.h"

namespace platform {

std::unique_ptr<Workbook> XlsxSpreadsheet::newWorkbook(QString* error) {
  if (error) *error = QStringLiteral("Spreadsheet export is not available in this build");
  return nullptr;
}

}  // namespace platform
