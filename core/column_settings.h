// What the settings store says about a log's columns, read at once so the column table is built
// from a value: each channel's colour and which columns the filters show.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace core {

struct ColumnSettings {
  // The stored colour number text of a channel, by its name as it stands; a channel not here takes
  // its own default colour.
  QHash<QString, QString> colours;
  // Columns whose filter flag keeps the text it had: "Filter_<c>" is not 1 while "Save_View" is
  // not 0. Every other column is shown again. None with a fresh settings store.
  QSet<int> keptFilters;
};

// The stored colours and the filters of the first `columns` columns.
ColumnSettings storedColumnSettings(int columns);

}  // namespace core
