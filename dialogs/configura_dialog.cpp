#include "configura_dialog.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "dialogs/data_colour_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/dialog_support.h"
#include "session/log_session.h"
#include "logdata/column_table.h"
#include "platform/services.h"
#include "views/colour_number.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace dialogs {

namespace {

// Designed sizes, twips.
constexpr int kClientWidth = 4710;
constexpr int kClientHeight = 11295;
constexpr int kGroupLeft = 180;
constexpr int kGroupWidth = 4365;
constexpr int kFrame2Top = 210;
constexpr int kFrame2Height = 2040;
constexpr int kFrame3Top = 2340;
constexpr int kFrame3Height = 3015;
constexpr int kFrame1Top = 5370;
constexpr int kFrame1Height = 5145;
constexpr int kButtonsTop = 10650;
constexpr int kButtonWidth = 2000;
constexpr int kButtonHeight = 555;
constexpr int kExportOnlyTop = 210;
// The dialog tells its arrangements apart by the top of "Export Map".
constexpr int kLine = 255;
constexpr int kBox = 285;

// The pointer row has no background setting.
struct ColourRow {
  const char* tag;
  const char* caption;
  int top;
  const core::Setting* back;
  const core::Setting* fore;
};
constexpr ColourRow kColourRows[] = {
    {"BackGround", "BackGround", 300, &core::setting::ColorBBackGround, &core::setting::ColorFBackGround},
    {"MapPanel", "Map Panel", 678, &core::setting::ColorBMapPanel, &core::setting::ColorFMapPanel},
    {"ListPanel", "List Panel", 1056, &core::setting::ColorBListPanel, &core::setting::ColorFListPanel},
    {"GraphicPanel", "Graphic Panel", 1434, &core::setting::ColorBGraphicPanel, &core::setting::ColorFGraphicPanel},
    {"Pointer", "Pointer  ", 2220, nullptr, &core::setting::ColorFPointer},
};
constexpr int kPointerRow = 4;
constexpr int kGraphicRow = 3;

// A setting shown in a box: ticked exactly when it reads as the number 1.
bool readsOne(const core::Setting& s) { return core::readSettingNumber(s) == 1.0; }

// A stored index of an option array; nothing when it names no option.
std::optional<int> optionIndex(const core::Setting& s, int count) {
  const std::optional<std::int16_t> v = core::toInt16(core::readSettingNumber(s));
  if (!v || *v < 0 || *v >= count) return std::nullopt;
  return *v;
}

template <typename W>
W* make(QWidget* parent, const QString& name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

}  // namespace

ConfiguraDialog::ConfiguraDialog(QWidget* mainWindow, session::LogSession& session)
    : QDialog(nullptr), m_mainWindow(mainWindow), m_session(&session) {
  setObjectName(QStringLiteral("Configura"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  ownBy(this, mainWindow);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  fixClientTwips(this, kClientWidth, kClientHeight);
  buildGeneralGroup();
  buildColourGroup();
  buildExportGroup();
  buildButtons();
  applyDarkLook(this);
  applyCaptionColours();
  connect(this, &QDialog::finished, this, [this] { unload(); });
  // The main window's end takes its dialogs with it.
  if (mainWindow) connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
  load();
}

ConfiguraDialog::~ConfiguraDialog() {
  delete m_dataColours;
  delete m_limitsDialog;
}

void ConfiguraDialog::buildGeneralGroup() {
  m_generalGroup = make<QGroupBox>(this, QStringLiteral("Frame2"));
  m_generalGroup->setTitle(QStringLiteral("General"));
  placeTwips(m_generalGroup, kGroupLeft, kFrame2Top, kGroupWidth, kFrame2Height);
  m_languageLabel = make<QLabel>(m_generalGroup, QStringLiteral("LabelLanguage"));
  placeTwips(m_languageLabel, 120, 330, 1100, kLine);
  m_languageList = make<QComboBox>(m_generalGroup, QStringLiteral("Combo1"));
  m_languageList->setEditable(true);
  m_languageList->setInsertPolicy(QComboBox::NoInsert);
  placeTwips(m_languageList, 1250, 300, 1550, 315);
  m_graphicLabel = make<QLabel>(m_generalGroup, QStringLiteral("LabelGraphic"));
  placeTwips(m_graphicLabel, 3000, 330, 1250, kLine);
  auto* graphGroup = new QButtonGroup(this);
  const char* graphCaptions[] = {"0 - Max", "Min - Max"};
  for (int i = 0; i < 2; ++i) {
    m_graphScale[i] = make<QRadioButton>(m_generalGroup, core::indexedName("Option3", i));
    m_graphScale[i]->setText(QLatin1String(graphCaptions[i]));
    placeTwips(m_graphScale[i], 3000, 600 + 270 * i, 1250, kLine);
    graphGroup->addButton(m_graphScale[i], i);
  }
  m_saveFilters = make<QCheckBox>(m_generalGroup, QStringLiteral("Check1"));
  m_saveView = make<QCheckBox>(m_generalGroup, QStringLiteral("Check2"));
  m_drawNegative = make<QCheckBox>(m_generalGroup, QStringLiteral("Check4"));
  int top = 1170;
  for (QCheckBox* c : {m_saveFilters, m_saveView, m_drawNegative}) {
    placeTwips(c, 120, top, kGroupWidth - 240, kLine);
    top += 270;
  }
}

void ConfiguraDialog::buildColourGroup() {
  m_colourGroup = make<QGroupBox>(this, QStringLiteral("Frame3"));
  placeTwips(m_colourGroup, kGroupLeft, kFrame3Top, kGroupWidth, kFrame3Height);
  for (int i = 0; i < 5; ++i) {
    const ColourRow& row = kColourRows[i];
    m_swatch[i] = make<QLabel>(m_colourGroup, core::indexedName("Label2", i));
    m_swatch[i]->setText(QLatin1String(row.caption));
    m_swatch[i]->setAlignment(Qt::AlignCenter);
    m_swatch[i]->setFrameShape(QFrame::Box);
    m_swatch[i]->setProperty("tag", QLatin1String(row.tag));
    if (i == kPointerRow) placeTwips(m_swatch[i], 2300, row.top, 1180, 330);
    else placeTwips(m_swatch[i], 120, row.top, 2700, 330);
    if (i != kPointerRow) {
      m_colourBack[i] = make<QPushButton>(m_colourGroup, core::indexedName("Color_Back", i));
      m_colourBack[i]->setText(QStringLiteral("B"));
      placeTwips(m_colourBack[i], 2940, row.top, 555, 330);
      connect(m_colourBack[i], &QPushButton::clicked, this, [this, i] { chooseColour(i, true); });
    }
    m_colourFore[i] = make<QPushButton>(m_colourGroup, core::indexedName("Color_Fore", i));
    m_colourFore[i]->setText(QStringLiteral("F"));
    placeTwips(m_colourFore[i], 3600, row.top, 555, 330);
    connect(m_colourFore[i], &QPushButton::clicked, this, [this, i] { chooseColour(i, false); });
  }
  // Below the panel colours: tiles under the map's track, the server they come from and its credit.
  m_checkMap = make<QCheckBox>(m_colourGroup, QStringLiteral("CheckMap"));
  placeTwips(m_checkMap, 120, 1830, 1830, kLine);
  m_textTiles = make<QLineEdit>(m_colourGroup, QStringLiteral("TextMapTiles"));
  placeTwips(m_textTiles, 1980, 1815, 1380, kBox);
  m_textAttribution = make<QLineEdit>(m_colourGroup, QStringLiteral("TextMapAttribution"));
  placeTwips(m_textAttribution, 3390, 1815, kGroupWidth - 120 - 3390, kBox);
  // The settings store keeps this many characters.
  m_textTiles->setMaxLength(255);
  m_textAttribution->setMaxLength(255);
  // Left of the pointer row: the channel limits.
  m_limitsButton = make<QPushButton>(m_colourGroup, QStringLiteral("LimitsButton"));
  placeTwips(m_limitsButton, 120, 2220, 2150, 330);
  m_limitsButton->setEnabled(false);
  connect(m_limitsButton, &QPushButton::clicked, this, [this] {
    if (m_limitsDialog) return;
    m_limitsDialog = new LimitsDialog(m_mainWindow, *m_session, this);
    m_limitsDialog->show();
  });
  m_dataColoursButton = make<QPushButton>(m_colourGroup, QStringLiteral("Command3"));
  placeTwips(m_dataColoursButton, 120, 2610, kGroupWidth - 240, 345);
  m_dataColoursButton->setEnabled(false);
  connect(m_dataColoursButton, &QPushButton::clicked, this, &ConfiguraDialog::openDataColours);
}

void ConfiguraDialog::buildExportGroup() {
  m_exportGroup = make<QGroupBox>(this, QStringLiteral("Frame1"));
  m_exportGroup->setTitle(QStringLiteral("Export Map"));
  placeTwips(m_exportGroup, kGroupLeft, kFrame1Top, kGroupWidth, kFrame1Height);

  auto* kindGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    m_documentKind[i] = make<QRadioButton>(m_exportGroup, core::indexedName("Option1", i));
    placeTwips(m_documentKind[i], 120, 300 + 270 * i, 2150, kLine);
    kindGroup->addButton(m_documentKind[i], i);
  }
  QCheckBox** exportChecks[] = {&m_namePoints, &m_heightLines, &m_askBeforeExport, &m_startEndLabels};
  for (int i = 0; i < 4; ++i) *exportChecks[i] = make<QCheckBox>(m_exportGroup, core::indexedName("Check3", i));
  m_startEndLabels->setText(QStringLiteral("START-END Labels"));
  placeTwips(m_startEndLabels, 2330, 300, 1950, kLine);
  placeTwips(m_namePoints, 120, 900, 1860, kLine);
  m_idColumnList = make<QComboBox>(m_exportGroup, QStringLiteral("ComboId"));
  m_idColumnList->setEditable(true);
  m_idColumnList->setInsertPolicy(QComboBox::NoInsert);
  placeTwips(m_idColumnList, 2000, 870, 2245, 315);
  placeTwips(m_heightLines, 120, 1330, 1860, kLine);

  m_altitudeGroup = make<QGroupBox>(m_exportGroup, QStringLiteral("Frame5"));
  placeTwips(m_altitudeGroup, 2000, 1180, 1500, 600);
  auto* heightGroup = new QButtonGroup(this);
  const char* heightCaptions[] = {"GPS", "Baro"};
  for (int i = 0; i < 2; ++i) {
    m_altitudeSource[i] = make<QRadioButton>(m_altitudeGroup, core::indexedName("Option4", i));
    m_altitudeSource[i]->setText(QLatin1String(heightCaptions[i]));
    placeTwips(m_altitudeSource[i], 120, 45 + 270 * i, 1250, kLine);
    heightGroup->addButton(m_altitudeSource[i], i);
  }
  m_altitudeSource[0]->setChecked(true);

  m_intervalGroup = make<QGroupBox>(m_exportGroup, QStringLiteral("Frame4"));
  placeTwips(m_intervalGroup, 120, 1900, kGroupWidth - 240, 2650);
  auto* intervalGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    m_intervalKind[i] = make<QRadioButton>(m_intervalGroup, core::indexedName("Option2", i));
    intervalGroup->addButton(m_intervalKind[i], i);
    connect(m_intervalKind[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) intervalChosen(i);
    });
  }
  placeTwips(m_intervalKind[0], 90, 330, 1900, kLine);
  placeTwips(m_intervalKind[1], 90, 700, 1900, kLine);
  placeTwips(m_intervalKind[2], 90, 1070, 1260, kLine);
  m_everyNthPoint = make<QLineEdit>(m_intervalGroup, QStringLiteral("Text1"));
  placeTwips(m_everyNthPoint, 2020, 315, 500, kBox);
  m_minimumDistance = make<QLineEdit>(m_intervalGroup, QStringLiteral("Text2"));
  placeTwips(m_minimumDistance, 2020, 685, 500, kBox);
  for (int i = 0; i < 5; ++i) m_pointsLabel[i] = make<QLabel>(m_intervalGroup, core::indexedName("LabelPoints", i));
  placeTwips(m_pointsLabel[0], 2580, 345, 900, kLine);
  for (int r = 0; r < 4; ++r) {
    const int top = 1070 + 370 * r;
    m_speedLabel[r] = make<QLabel>(m_intervalGroup, core::indexedName("LabelSpeed", r));
    placeTwips(m_speedLabel[r], 1360, top, 1580, kLine);
    m_speedSteps[r] = make<QLineEdit>(m_intervalGroup, core::indexedName("Text3", r));
    placeTwips(m_speedSteps[r], 2960, top - 15, 420, kBox);
    m_speedSteps[r]->setEnabled(false);
    placeTwips(m_pointsLabel[r + 1], 3430, top, 640, kLine);
  }
  m_intervalKind[0]->setChecked(true);

  placeTwips(m_askBeforeExport, 120, 4700, kGroupWidth - 240, kLine);
}

void ConfiguraDialog::buildButtons() {
  m_okButton = make<QPushButton>(this, QStringLiteral("Command1"));
  m_okButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  m_okButton->setToolTip(QStringLiteral("Validar"));
  placeTwips(m_okButton, 240, kButtonsTop, kButtonWidth, kButtonHeight);
  m_cancelButton = make<QPushButton>(this, QStringLiteral("Command2"));
  m_cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  m_cancelButton->setToolTip(QStringLiteral("Cancelar"));
  placeTwips(m_cancelButton, kClientWidth - 240 - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight);
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(m_okButton, &QPushButton::clicked, this, &ConfiguraDialog::pressOk);
  connect(m_cancelButton, &QPushButton::clicked, this, &ConfiguraDialog::pressCancel);
}

void ConfiguraDialog::applyCaptionColours() {
  // Group captions in light colours, the controls in pale yellow.
  const QColor light = views::colourFromNumber(16777215);
  const QColor pale = views::colourFromNumber(kPaleYellow);
  for (QGroupBox* g : findChildren<QGroupBox*>()) setTextColour(g, light);
  for (QWidget* w : findChildren<QWidget*>())
    if (!qobject_cast<QGroupBox*>(w)) setTextColour(w, pale);
}

void ConfiguraDialog::load() {
  centreOnScreen(this);
  if (m_session && m_session->isOpen()) {
    m_dataColoursButton->setEnabled(true);
    m_limitsButton->setEnabled(true);
  }

  for (int n = core::Spanish; n <= core::French; ++n) m_languageList->addItem(core::languageName(n), n);
  m_openedLanguage = core::readSetting(core::setting::Language);
  m_languageList->setCurrentIndex(-1);
  const double wanted = core::leadingNumber(m_openedLanguage);
  for (int i = 0; i < m_languageList->count(); ++i)
    if (m_languageList->itemData(i).toInt() == wanted) m_languageList->setCurrentIndex(i);

  m_saveFilters->setChecked(readsOne(core::setting::SaveFilters));
  m_saveView->setChecked(readsOne(core::setting::SaveView));
  m_drawNegative->setChecked(readsOne(core::setting::DrawNeg));
  m_checkMap->setChecked(core::readSettingNumber(core::setting::MapBackground) != 0);
  m_textTiles->setText(core::readSetting(core::setting::MapTiles).trimmed());
  m_textAttribution->setText(core::readSetting(core::setting::MapAttribution));
  // Narrow boxes: the start of each text says most.
  m_textTiles->setCursorPosition(0);
  m_textAttribution->setCursorPosition(0);

  if (readsOne(core::setting::Export1)) m_documentKind[0]->setChecked(true);
  if (readsOne(core::setting::Export2)) m_documentKind[1]->setChecked(true);

  m_namePoints->setChecked(readsOne(core::setting::Export3));
  m_heightLines->setChecked(readsOne(core::setting::Export4));
  m_askBeforeExport->setChecked(readsOne(core::setting::Export5InDialog));
  m_startEndLabels->setChecked(readsOne(core::setting::StartEnd));

  m_everyNthPoint->setText(core::readSetting(core::setting::ExportStep1));
  m_minimumDistance->setText(core::readSetting(core::setting::ExportStep2));
  const core::Setting* speedSteps[] = {&core::setting::ExportStep3, &core::setting::ExportStep4,
                                       &core::setting::ExportStep5, &core::setting::ExportStep6};
  for (int r = 0; r < 4; ++r) m_speedSteps[r]->setText(core::readSetting(*speedSteps[r]));

  if (const auto i = optionIndex(core::setting::ExportType, 3)) {
    m_intervalKind[*i]->setChecked(true);
    intervalChosen(*i);
  }
  if (const auto i = optionIndex(core::setting::GraphicType, 2)) m_graphScale[*i]->setChecked(true);
  if (core::readSettingNumber(core::setting::HighType) == 0) m_altitudeSource[0]->setChecked(true);
  else m_altitudeSource[1]->setChecked(true);

  showTextsInLanguage();

  const logdata::ColumnTable& table = m_session->columns();
  for (int c = 0; c < logdata::kMaxColumns && table[c].present; ++c) m_idColumnList->addItem(table[c].name);
  m_idColumnList->setCurrentText(core::readSetting(core::setting::IdPoint));

  for (int i = 0; i < 5; ++i) {
    if (const core::Setting* back = kColourRows[i].back)
      if (const auto c = settingColour(*back)) setBackground(m_swatch[i], *c);
    if (const auto c = settingColour(*kColourRows[i].fore)) setTextColour(m_swatch[i], *c);
  }
  setBackground(m_swatch[kPointerRow], m_swatch[kGraphicRow]->palette().color(QPalette::Window));
}

void ConfiguraDialog::showTextsInLanguage() {
  setWindowTitle(core::tr(17));
  m_okButton->setText(core::tr(27));
  m_cancelButton->setText(core::tr(28));
  m_languageLabel->setText(core::tr(29));
  m_saveFilters->setText(core::tr(31));
  m_saveView->setText(core::tr(32));
  m_drawNegative->setText(core::tr(69));
  m_checkMap->setText(core::translated({"Mapa de fondo", "Mapa de fons", "Map background", "Fond de carte"}));
  m_textTiles->setToolTip(core::translated({"Dirección de las teselas del mapa de fondo ({z}, {x}, {y})",
                                            "Adreça de les tessel·les del mapa de fons ({z}, {x}, {y})",
                                            "Address of the map background tiles ({z}, {x}, {y})",
                                            "Adresse des tuiles du fond de carte ({z}, {x}, {y})"}));
  m_textAttribution->setToolTip(core::translated({"Atribución del mapa de fondo", "Atribució del mapa de fons",
                                                  "Map background attribution", "Attribution du fond de carte"}));
  m_documentKind[0]->setText(core::tr(33));
  m_documentKind[1]->setText(core::tr(34));
  m_namePoints->setText(core::tr(35));
  m_heightLines->setText(core::tr(52));
  m_askBeforeExport->setText(core::tr(51));
  m_colourGroup->setTitle(core::tr(53));
  m_dataColoursButton->setText(core::tr(54));
  m_limitsButton->setText(core::translated({"Límites de los canales...", "Límits dels canals...", "Channel limits...",
                                      "Limites des canaux..."}));
  m_intervalGroup->setTitle(core::tr(55));
  for (int i = 0; i < 3; ++i) m_intervalKind[i]->setText(core::tr(56 + i));
  for (QLabel* l : m_pointsLabel) l->setText(core::tr(59));
  m_graphicLabel->setText(core::tr(12));
  for (int r = 0; r < 4; ++r) m_speedLabel[r]->setText(core::tr(60 + r));
}

void ConfiguraDialog::intervalChosen(int index) {
  for (QLineEdit* box : m_speedSteps) box->setEnabled(index == 2);
}

void ConfiguraDialog::chooseColour(int row, bool background) {
  QLabel* swatch = m_swatch[row];
  const QColor current = swatch->palette().color(background ? QPalette::Window : QPalette::WindowText);
  // A cancelled colour dialog changes nothing.
  const std::optional<quint32> chosen = platform::services().colours->chooseColour(views::numberFromColour(current));
  if (!chosen) return;
  const QColor colour = views::colourFromNumber(*chosen);
  if (background) setBackground(swatch, colour);
  else setTextColour(swatch, colour);
  core::writeSetting(background ? *kColourRows[row].back : *kColourRows[row].fore, QString::number(*chosen));
}

void ConfiguraDialog::openDataColours() {
  if (m_dataColours) return;
  setEnabled(false);
  m_dataColours = new DataColourDialog(m_mainWindow, *m_session, this);
  m_dataColours->show();
}

void ConfiguraDialog::arrangeForExport() {
  m_exportOnly = true;
  placeTwips(m_exportGroup, kGroupLeft, kExportOnlyTop, kGroupWidth, kFrame1Height);
  const int buttonsTop = kExportOnlyTop + kFrame1Height + 200;
  placeTwips(m_okButton, 240, buttonsTop, kButtonWidth, kButtonHeight);
  placeTwips(m_cancelButton, kClientWidth - 240 - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
  fixClientTwips(this, kClientWidth, buttonsTop + kButtonHeight + 500 - kTitleBarTwips);
  m_languageList->setEnabled(false);
  m_saveFilters->setEnabled(false);
  m_saveView->setEnabled(false);
  // The other groups would stand behind "Export Map".
  m_generalGroup->hide();
  m_colourGroup->hide();
  centreOnScreen(this);
}

void ConfiguraDialog::pressOk() {
  core::Options& o = core::options();
  const int index = m_languageList->currentIndex();
  // A text typed over the list selects no entry: the language stays as it was.
  if (index >= 0 && m_languageList->currentText() == m_languageList->itemText(index)) {
    const int language = m_languageList->itemData(index).toInt();
    core::writeSetting(core::setting::Language, QString::number(language));
    o.language = static_cast<std::int16_t>(language);
    if (core::leadingNumber(m_openedLanguage) != language && m_session) m_session->changeLanguage();
  }

  core::writeSetting(core::setting::SaveFilters, core::flagText(m_saveFilters->isChecked()));
  core::writeSetting(core::setting::SaveView, core::flagText(m_saveView->isChecked()));
  core::writeSetting(core::setting::DrawNeg, core::flagText(m_drawNegative->isChecked()));
  if (!exportOnly()) {
    core::writeSetting(core::setting::MapBackground, core::flagText(m_checkMap->isChecked()));
    // Stored only when edited: an untouched default follows the program's.
    if (m_textTiles->isModified()) core::writeSetting(core::setting::MapTiles, m_textTiles->text().trimmed());
    if (m_textAttribution->isModified()) core::writeSetting(core::setting::MapAttribution, m_textAttribution->text());
  }

  core::writeSetting(core::setting::Export1, core::flagText(m_documentKind[0]->isChecked()));
  o.markPoints = m_documentKind[0]->isChecked() ? 1 : 0;
  core::writeSetting(core::setting::Export2, core::flagText(m_documentKind[1]->isChecked()));
  o.trackLines = m_documentKind[1]->isChecked() ? 1 : 0;

  const core::Setting* checks[] = {&core::setting::Export3, &core::setting::Export4, &core::setting::Export5InDialog,
                                   &core::setting::StartEnd};
  std::int16_t* checkFields[] = {&o.namePoints, &o.heightLines, &o.askBeforeExport, &o.startEndLabels};
  const QCheckBox* checkBoxes[] = {m_namePoints, m_heightLines, m_askBeforeExport, m_startEndLabels};
  for (int i = 0; i < 4; ++i) {
    core::writeSetting(*checks[i], core::flagText(checkBoxes[i]->isChecked()));
    *checkFields[i] = checkBoxes[i]->isChecked() ? 1 : 0;
  }

  const QLineEdit* boxes[] = {m_everyNthPoint, m_minimumDistance, m_speedSteps[0], m_speedSteps[1], m_speedSteps[2], m_speedSteps[3]};
  const core::Setting* steps[] = {&core::setting::ExportStep1, &core::setting::ExportStep2,
                                  &core::setting::ExportStep3, &core::setting::ExportStep4,
                                  &core::setting::ExportStep5, &core::setting::ExportStep6};
  std::int16_t* stepFields[] = {&o.everyNthPoint, &o.minimumDistance, &o.speedStepUpTo10,
                                &o.speedStep10To25, &o.speedStep25To50, &o.speedStepAbove50};
  for (int i = 0; i < 6; ++i) {
    core::writeSetting(*steps[i], boxes[i]->text());
    // Read as at start-up: a box without a usable number gives the setting's default.
    *stepFields[i] = core::optionValue(*steps[i], boxes[i]->text());
  }

  for (int i = 0; i < 3; ++i) {
    if (!m_intervalKind[i]->isChecked()) continue;
    core::writeSetting(core::setting::ExportType, QString::number(i));
    o.markInterval = static_cast<std::int16_t>(i);
    break;
  }
  core::writeSetting(core::setting::IdPoint, m_idColumnList->currentText());
  for (int i = 0; i < 2; ++i) {
    if (!m_graphScale[i]->isChecked()) continue;
    core::writeSetting(core::setting::GraphicType, QString::number(i));
    o.graphScale = static_cast<std::int16_t>(i);
  }
  const bool gps = m_altitudeSource[0]->isChecked();
  core::writeSetting(core::setting::HighType, core::flagText(!gps));
  o.altitudeSource = gps ? 0 : 1;

  if (!exportOnly() && m_session) m_session->changeColours();
  accept();
}

void ConfiguraDialog::pressCancel() { reject(); }

void ConfiguraDialog::keyPressEvent(QKeyEvent* event) {
  // Neither Esc nor Enter closes the dialog.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ConfiguraDialog::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  if (m_dataColours) m_dataColours->close();
  if (m_limitsDialog) m_limitsDialog->close();
  enableAndActivate(m_mainWindow);
}

ConfiguraDialog* openSettings(QWidget* mainWindow, session::LogSession& session) {
  auto* dialog = new ConfiguraDialog(mainWindow, session);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  blockInput(mainWindow);
  dialog->show();
  return dialog;
}

void askExportOptions(QWidget* mainWindow, session::LogSession& session) {
  QPointer<ConfiguraDialog> dialog = new ConfiguraDialog(mainWindow, session);
  dialog->arrangeForExport();
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->exec();
  delete dialog;
}

}  // namespace dialogs
