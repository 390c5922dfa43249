// Long points documents are formatted in parts side by side: every mark, once, in row order.
#include "core/utilities.h"
#include "export/kml_writer.h"
#include "logdata/log_loader.h"
#include "support/window_fixture.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Writes one long log under several marking rules and compares the latitudes read back with those
// of the rows that markRows picks.
TEST(KmlParts, EveryMarkOnceInRowOrderAcrossManyParts) {
  const QByteArray log = testing_env::generatedLogBytes(30000);  // several parts of placemarks
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = logdata::loadLogBytes(log, table, QStringLiteral("big.txt"));
  ASSERT_TRUE(loaded.ok);
  const logdata::LogStore& store = loaded.store;
  const exporting::RowRange all{0, store.rowCount() - 1};

  // One way of choosing marks: step goes into the first of the settings' steps and exportType says
  // how it is applied.
  struct Rule {
    const char* what;
    std::int16_t exportType;
    std::int16_t step;
  };
  for (const Rule& rule :
       {Rule{"every row", 0, 1}, Rule{"every third row", 0, 3}, Rule{"distance", 1, 10}, Rule{"speed", 2, 1}}) {
    SCOPED_TRACE(rule.what);
    exporting::KmlSettings s;
    s.exportType = rule.exportType;
    s.steps[0] = rule.step;
    s.startEnd = 1;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const exporting::KmlWriteResult written = exporting::writeKml(buffer, QStringLiteral("Big"), store, table, all, s);
    ASSERT_TRUE(written.ok);

    std::vector<QString> expected;
    // Rows without a fix get no placemark, so they are taken out of the picked rows here.
    for (int row : exporting::markRows(store, table, all, s))
      if (store.longitude(row) != 0 && store.latitude(row) != 0)
        expected.push_back(core::shortestDecimal(store.latitude(row)));
    // Guards against a rule that picks next to nothing, where the comparison would prove little.
    ASSERT_GT(expected.size(), 2u);
    EXPECT_EQ(written.placemarks, qint64(expected.size()));

    std::vector<QString> got;
    QXmlStreamReader xml(buffer.data());
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"latitude")
        got.push_back(xml.readElementText());
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Comparing the whole lists checks number, order and text at once: a part that is lost,
    // repeated or out of place makes them differ.
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(buffer.data().endsWith("</kml>\r\n"));
  }
}

}  // namespace
