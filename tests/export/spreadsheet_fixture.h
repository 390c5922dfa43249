// Logs for the spreadsheet export tests, and the exported workbook read back by openpyxl.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "export/spreadsheet_export.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

namespace sheettest {

// The 17 channels 0..16 (Date .. GPS Height). Row r: Cycle r, RPM 1000 + r; row 0 dated 25/12/09.
inline QByteArray channelLog(int rows) {
  QByteArray log =
      "Date,Time,Cycle,RPM,EGT,Pump,Throttle,EcuBat,RxBat,Fuel,BaroAlt,G,Airspeed,Longitude,Latitude,GPS Speed,"
      "GPS Height\r\n";
  for (int r = 0; r < rows; ++r) {
    log += r == 0 ? "25/12/09" : "26/12/09";
    log += ",10:00:" + QByteArray::number(r % 60).rightJustified(2, '0');
    log += "," + QByteArray::number(r) + "," + QByteArray::number(1000 + r);
    log +=
        ",600.5,12,-3.25,7.4,5.1,80,1.5E2,1.02,,002\xBA"
        "10.1234E,41\xBA"
        "23.4567N,45,310\r\n";
  }
  return log;
}

// The export's inputs for log bytes loaded by the program's loader.
inline exporting::SheetSource sourceFor(const QByteArray& bytes, const QString& name) {
  exporting::SheetSource source;
  logdata::LoadResult result = logdata::loadLogBytes(bytes, source.table, name + QStringLiteral(".txt"));
  EXPECT_TRUE(result.ok) << result.errorText.toStdString();
  source.store = result.store;
  source.logName = name;
  return source;
}

// Debian's python3 (with python3-openpyxl) first: a python3 earlier on PATH may lack the module.
inline QString openpyxlPython() {
  QStringList candidates{QStringLiteral("/usr/bin/python3")};
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (!onPath.isEmpty()) candidates << onPath;
  for (const QString& python : candidates) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
  }
  return {};
}

// Every cell of the sheet as "value, type, bold, font colour, fill colour, fill type", the sheet's
// name, size and the column widths that were set.
constexpr const char* kReadScript = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        font = c.font.color.rgb if c.font is not None and c.font.color is not None else None
        cells[c.coordinate] = [c.value, c.data_type, bool(c.font.b), font if isinstance(font, str) else None,
                               c.fill.fgColor.rgb if isinstance(c.fill.fgColor.rgb, str) else None, c.fill.fill_type]
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
print(json.dumps({"sheets": len(wb.worksheets), "title": ws.title, "max_row": ws.max_row,
                  "max_column": ws.max_column, "cells": cells, "widths": widths}))
)";

struct Sheet {
  QJsonObject json;
  QString title() const { return json.value(QStringLiteral("title")).toString(); }
  int maxRow() const { return json.value(QStringLiteral("max_row")).toInt(); }
  int maxColumn() const { return json.value(QStringLiteral("max_column")).toInt(); }
  QJsonArray cell(const QString& address) const {
    return json.value(QStringLiteral("cells")).toObject().value(address).toArray();
  }
  // Empty: no cell or a cell without a value.
  QJsonValue value(const QString& address) const { return cell(address).at(0); }
  QString type(const QString& address) const { return cell(address).at(1).toString(); }
  bool bold(const QString& address) const { return cell(address).at(2).toBool(); }
  QString fontColour(const QString& address) const { return cell(address).at(3).toString(); }
  QString fillColour(const QString& address) const { return cell(address).at(4).toString(); }
  QString fillType(const QString& address) const { return cell(address).at(5).toString(); }
  bool hasWidth(const QString& column) const {
    return json.value(QStringLiteral("widths")).toObject().contains(column);
  }
  double width(const QString& column) const {
    return json.value(QStringLiteral("widths")).toObject().value(column).toDouble();
  }
};

inline Sheet readSheet(const QString& path) {
  const QString python = openpyxlPython();
  if (python.isEmpty()) {
    ADD_FAILURE() << "no python3 with openpyxl";
    return {};
  }
  QProcess p;
  p.start(python, {QStringLiteral("-c"), QString::fromLatin1(kReadScript), path});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": " << p.readAllStandardError().toStdString();
    return {};
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return Sheet{doc.object()};
}

}  // namespace sheettest
