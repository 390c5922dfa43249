/*
 * Opens the dialogs in each of the four languages and measures whether their texts fit, so a
 * translation that is too long fails here with the dialog, language and control named. The test
 * stores the language, builds a fresh main window and hands each dialog in turn to
 * expectReadable(), which walks all its descendants and uses needed() for the space a caption
 * takes. The measures come from the fonts and style of the running platform, so results depend on
 * these.
 */
#include "dialog_fixture.h"

#include "core/catalog.h"
#include "core/options.h"
#include "dialogs/about_window.h"
#include "dialogs/configura_dialog.h"
#include "dialogs/message_window.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace dialog_test;

namespace {

// Width and height a caption needs: the style's own measure, but for push buttons without the
// style's minimum width (small "B", "F" and "C" buttons are meant to be narrow).
QSize needed(QWidget* w) {
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    const QFontMetrics fm = b->fontMetrics();
    int width = fm.horizontalAdvance(b->text()) + 8;
    // A 40-pixel text with a 16-pixel icon needs 40 + 8 + 16 + 4 = 68 pixels.
    if (!b->icon().isNull()) width += b->iconSize().width() + 4;
    return {width, fm.height() + 4};
  }
  return w->sizeHint();
}

// Every visible caption fits its control, stays inside its parent and overlaps no sibling.
void expectReadable(QWidget* window, const QString& what) {
  const QList<QWidget*> widgets = window->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // isVisibleTo() asks whether the control would show if the window did, so a window that is not
    // on screen can be measured too. Descendants that are windows themselves have their own
    // geometry and are left out.
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    bool inMenuBar = false;
    // The climb starts at the widget itself, so the menu bar is skipped along with everything
    // inside it.
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) inMenuBar |= qobject_cast<QMenuBar*>(p) != nullptr;
    if (inMenuBar) continue;
    const std::string name = (what + " " + w->objectName()).toStdString();
    const auto* label = qobject_cast<QLabel*>(w);
    // Wrapped labels are left out because their one-line width says nothing; they are checked by
    // height at their actual width further down.
    const bool caption = (label && !label->wordWrap() && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w);
    if (caption) {
      EXPECT_LE(needed(w).width(), w->width()) << name;
      EXPECT_LE(needed(w).height(), w->height() + 2) << name;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty())
      EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()) + 16, group->width()) << name;
    if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap())
      EXPECT_LE(l->heightForWidth(l->width()), l->height()) << name;
    QWidget* parent = w->parentWidget();
    // Position is checked only for direct children of the window or of a group box. The inner
    // parts of compound controls are placed by those controls and may overlap on purpose.
    if (parent && parent != window && !qobject_cast<QGroupBox*>(parent)) continue;
    if (parent) EXPECT_TRUE(parent->rect().contains(w->geometry())) << name;
    for (QObject* o : parent ? parent->children() : QObjectList{}) {
      auto* sibling = qobject_cast<QWidget*>(o);
      if (!sibling || sibling == w || !sibling->isVisibleTo(window) || sibling->isWindow()) continue;
      if (qobject_cast<QMenuBar*>(sibling) || qobject_cast<QMenuBar*>(w)) continue;
      // Neighbours may share one border line (the colour buttons stand on a pitch one pixel short of their side).
      const QRect shared = w->geometry().intersected(sibling->geometry());
      // Both measures must exceed one pixel to fail: buttons sharing an area 23 wide and 1 high
      // pass, 23 by 2 does not. Each pair is met twice, once from either side.
      EXPECT_FALSE(shared.width() > 1 && shared.height() > 1)
          << name << " overlaps " << sibling->objectName().toStdString();
    }
  }
  // Pictures for a person to look at, when asked for.
  const QString folder = qEnvironmentVariable("AVELOR_SNAPSHOT_DIR");
  if (!folder.isEmpty()) {
    // The label given for failure messages is also the file name, as in settings_es.png, so
    // callers must keep it valid as one.
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(what + ".png"));
  }
}

}  // namespace

TEST(DialogLanguages, EveryDialogReadsInEveryLanguage) {
  // Languages count from 1, so entry 0 is only a filler. The codes merely label failures and
  // pictures.
  const char* codes[] = {"", "es", "ca", "en", "fr"};
  for (int language = 1; language <= 4; ++language) {
    core::writeSetting("Language", QString::number(language));
    core::writeSetting("ExportType", "2");
    const QString code = QLatin1String(codes[language]);
    app::MainWindow w;
    w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
    w.session().open("Demo");
    w.show();

    action(w, "M_Settings")->trigger();
    QWidget* settings = window("Configura");
    ASSERT_NE(settings, nullptr);
    expectReadable(settings, "settings_" + code);
    child<QPushButton>(settings, "Command3")->click();
    QWidget* colours = window("ConfigDataColor");
    ASSERT_NE(colours, nullptr);
    expectReadable(colours, "data_colours_" + code);
    colours->close();
    settings->close();
    settle();

    {
      // A local object declared after the main window, so it is destroyed first, while the session
      // it was given still exists.
      dialogs::ConfiguraDialog exportOnly(&w, w.session());
      exportOnly.arrangeForExport();
      exportOnly.show();
      expectReadable(&exportOnly, "export_options_" + code);
    }

    action(w, "M_Filters")->trigger();
    QWidget* filters = window("Filtrar");
    ASSERT_NE(filters, nullptr);
    expectReadable(filters, "filters_" + code);
    filters->close();

    action(w, "M_About")->trigger();
    QWidget* about = window("FormAbout");
    ASSERT_NE(about, nullptr);
    expectReadable(about, "about_" + code);
    about->close();

    auto* message = new dialogs::MessageWindow(&w);
    // Set before tr() is called, so that the text measured is the one for this round's language.
    core::options().language = static_cast<std::int16_t>(language);
    message->setText(core::tr(68) + QStringLiteral("100 %"));
    expectReadable(message, "message_" + code);
    message->close();
    settle();
  }
}
