/*
 * Builds the settings dialog, fills it from the stored settings and writes them back on OK,
 * together with the running program's core::options(). The constructor makes the groups first,
 * then arranges and colours them, and only then loads values and aligns the contents, as later
 * steps work on what earlier ones made. A panel or pointer colour is stored as soon as it is
 * chosen; the other controls wait for pressOk. openSettings shows the whole dialog and returns at
 * once, while askExportOptions shows only the export group and waits. Either way of finishing
 * passes through unload, which gives the main window back its input.
 */
#include "configura_dialog.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "dialogs/data_colour_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/dialog_support.h"
#include "session/log_session.h"
#include "logdata/column_table.h"
#include "platform/services.h"
#include "views/colour_number.h"
#include "views/designed_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace dialogs {

using views::fixedSize;
using views::Placed;
using views::placedLine;
using views::placedStack;
using views::px;

namespace {

// Designed sizes, twips.
constexpr int kClientWidth = 4710;
constexpr int kClientHeight = 11295;
constexpr int kGroupLeft = 180;
constexpr int kGroupWidth = 4365;
// Tops count from the client area's upper edge. The space between one group's end and the next top
// becomes a spacer: Frame2 ends at 210 + 2040 = 2250 and Frame3 starts at 2340, which leaves 90
// twips.
constexpr int kFrame2Top = 210;
constexpr int kFrame2Height = 2040;
constexpr int kFrame3Top = 2340;
constexpr int kFrame3Height = 3015;
constexpr int kFrame1Top = 5370;
constexpr int kFrame1Height = 5145;
constexpr int kButtonsTop = 10650;
constexpr int kButtonWidth = 2000;
constexpr int kButtonHeight = 555;
// Usual heights of a line of text and of an entry box, in twips. An option that shares its row
// with a box takes the box's height.
constexpr int kLine = 255;
constexpr int kBox = 285;

// The pointer row has no background setting.
struct ColourRow {
  // Put on the swatch as its "tag" property; the caption is the text that is shown.
  const char* tag;
  const char* caption;
  // Twips from the group's upper edge.
  int top;
  // Null means that the row gets no background button and load leaves its background to a separate
  // step.
  const core::Setting* back;
  const core::Setting* fore;
};
// The position in this table is the row number used for swatches, buttons and chooseColour, so a
// new or moved row also changes the two indices below and the loops that count to five.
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
  // The number may not fit 16 bits, so the result is tested before it is read. With a count of 3,
  // a stored 2 gives 2, while 3 and -1 give nothing and the caller leaves its buttons as they
  // were.
  const std::optional<std::int16_t> v = core::toInt16(core::readSettingNumber(s));
  if (!v || *v < 0 || *v >= count) return std::nullopt;
  return *v;
}

// The parent owns the new widget, so the controls made this way need no delete of their own.
template <typename W>
W* make(QWidget* parent, const QString& name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

// A group of its designed size whose rows are laid out one under the other.
QVBoxLayout* groupLayout(QGroupBox* group, int width, int height) {
  // Margins keep their defaults here; alignGroupContents sets them later. It casts the group's
  // layout to QVBoxLayout, so a group listed in m_groupOrigins must get its layout from this
  // function or one of the same type.
  group->setFixedSize(px(width), px(height));
  auto* rows = new QVBoxLayout(group);
  rows->setSpacing(0);
  return rows;
}

}  // namespace

// The order matters. applyCaptionColours recolours the child widgets and must come before load,
// which gives the swatches their own colours. alignGroupContents comes last because load sets some
// group titles, and a title takes room inside its group's frame.
ConfiguraDialog::ConfiguraDialog(QWidget* mainWindow, session::LogSession& session)
    : QDialog(nullptr), m_mainWindow(mainWindow), m_session(&session) {
  setObjectName(QStringLiteral("Configura"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  ownBy(this, mainWindow);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  buildGeneralGroup();
  buildColourGroup();
  buildExportGroup();
  buildButtons();
  arrangeGroups();
  applyDarkLook(this);
  applyCaptionColours();
  // accept and reject both emit finished, so the clean-up does not depend on which button ended
  // the dialog.
  connect(this, &QDialog::finished, this, [this] { unload(); });
  // The main window's end takes its dialogs with it.
  if (mainWindow) connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
  load();
  alignGroupContents();
}

// The two sub-dialogs were handed a pointer to this one and end with it. Deleting a null pointer
// does nothing, so one that was never opened needs no test.
ConfiguraDialog::~ConfiguraDialog() {
  delete m_dataColours;
  delete m_limitsDialog;
}

void ConfiguraDialog::buildGeneralGroup() {
  m_generalGroup = make<QGroupBox>(this, QStringLiteral("Frame2"));
  m_generalGroup->setTitle(QStringLiteral("General"));
  m_languageLabel = make<QLabel>(m_generalGroup, QStringLiteral("LabelLanguage"));
  m_languageList = make<QComboBox>(m_generalGroup, QStringLiteral("Combo1"));
  // Editable lets the user type over the list; pressOk therefore checks that the text still
  // matches the selected entry. NoInsert keeps typed text from becoming a new entry without a
  // language number.
  m_languageList->setEditable(true);
  m_languageList->setInsertPolicy(QComboBox::NoInsert);
  m_graphicLabel = make<QLabel>(m_generalGroup, QStringLiteral("LabelGraphic"));
  auto* graphGroup = new QButtonGroup(this);
  const char* graphCaptions[] = {"0 - Max", "Min - Max"};
  for (int i = 0; i < 2; ++i) {
    m_graphScale[i] = make<QRadioButton>(m_generalGroup, core::indexedName("Option3", i));
    m_graphScale[i]->setText(QLatin1String(graphCaptions[i]));
    graphGroup->addButton(m_graphScale[i], i);
  }
  m_saveFilters = make<QCheckBox>(m_generalGroup, QStringLiteral("Check1"));
  m_saveView = make<QCheckBox>(m_generalGroup, QStringLiteral("Check2"));
  m_drawNegative = make<QCheckBox>(m_generalGroup, QStringLiteral("Check4"));

  // The language beside its list; right of them the graph scale under its caption.
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  QHBoxLayout* language = placedLine(120, {{m_languageLabel, 120, 1100, 315}, {m_languageList, 1250, 1550, 315}});
  top->addLayout(language);
  // The graph scale beside it is taller; without the alignment the language row would be centred
  // against it.
  top->setAlignment(language, Qt::AlignTop);
  // The list ends at 1250 + 1550 = 2800 twips and the scale starts at 3000, so the gap is 200.
  top->addSpacing(px(3000) - px(1250) - px(1550));
  top->addLayout(placedStack(
      300,
      {{m_graphicLabel, 330, 1250, kLine}, {m_graphScale[0], 600, 1250, kLine}, {m_graphScale[1], 870, 1250, kLine}}));
  top->addStretch();
  auto* rows = groupLayout(m_generalGroup, kGroupWidth, kFrame2Height);
  rows->addLayout(top);
  // The stack starts where the upper row ends, at 870 + 255 = 1125, so the first box at 1170 gets
  // 45 twips above it.
  rows->addLayout(placedStack(870 + kLine, {{m_saveFilters, 1170, kGroupWidth - 240, kLine},
                                            {m_saveView, 1440, kGroupWidth - 240, kLine},
                                            {m_drawNegative, 1710, kGroupWidth - 240, kLine}}));
  // Records where the contents start, left then top, in twips from the group's corner. The top
  // must agree with the 300 that the stack above starts from.
  m_groupOrigins.push_back({m_generalGroup, 120, 300});
}

void ConfiguraDialog::buildColourGroup() {
  m_colourGroup = make<QGroupBox>(this, QStringLiteral("Frame3"));
  auto* rows = groupLayout(m_colourGroup, kGroupWidth, kFrame3Height);
  int bottom = 300;  // twips: where the last row ended
  for (int i = 0; i < 5; ++i) {
    const ColourRow& row = kColourRows[i];
    m_swatch[i] = make<QLabel>(m_colourGroup, core::indexedName("Label2", i));
    m_swatch[i]->setText(QLatin1String(row.caption));
    m_swatch[i]->setAlignment(Qt::AlignCenter);
    m_swatch[i]->setFrameShape(QFrame::Box);
    m_swatch[i]->setProperty("tag", QLatin1String(row.tag));
    // The pointer's table entry has no background setting, and chooseColour would dereference that
    // null pointer if a button asked for it.
    if (i != kPointerRow) {
      m_colourBack[i] = make<QPushButton>(m_colourGroup, core::indexedName("Color_Back", i));
      m_colourBack[i]->setText(QStringLiteral("B"));
      connect(m_colourBack[i], &QPushButton::clicked, this, [this, i] { chooseColour(i, true); });
    }
    m_colourFore[i] = make<QPushButton>(m_colourGroup, core::indexedName("Color_Fore", i));
    m_colourFore[i]->setText(QStringLiteral("F"));
    connect(m_colourFore[i], &QPushButton::clicked, this, [this, i] { chooseColour(i, false); });
    // Only the widgets are made here; the pointer row is placed further down, after the map row,
    // beside the limits button.
    if (i == kPointerRow) continue;
    // The first row starts at 300, so its gap is 0. It ends at 630 and the next starts at 678,
    // which leaves 48 twips.
    rows->addSpacing(px(row.top) - px(bottom));
    rows->addLayout(placedLine(
        120, {{m_swatch[i], 120, 2700, 330}, {m_colourBack[i], 2940, 555, 330}, {m_colourFore[i], 3600, 555, 330}}));
    bottom = row.top + 330;
  }
  // Below the panel colours: tiles under the map's track, the server they come from and its credit.
  m_checkMap = make<QCheckBox>(m_colourGroup, QStringLiteral("CheckMap"));
  m_textTiles = make<QLineEdit>(m_colourGroup, QStringLiteral("TextMapTiles"));
  m_textAttribution = make<QLineEdit>(m_colourGroup, QStringLiteral("TextMapAttribution"));
  // The settings store keeps this many characters.
  m_textTiles->setMaxLength(255);
  m_textAttribution->setMaxLength(255);
  // The last panel row ends at 1434 + 330 = 1764, so 51 twips remain above the map row.
  rows->addSpacing(px(1815) - px(bottom));
  rows->addLayout(placedLine(120, {{m_checkMap, 120, 1830, kLine},
                                   {m_textTiles, 1980, 1380, kBox},
                                   {m_textAttribution, 3390, kGroupWidth - 120 - 3390, kBox}}));
  // Left of the pointer row: the channel limits.
  m_limitsButton = make<QPushButton>(m_colourGroup, QStringLiteral("LimitsButton"));
  // Stays disabled unless load finds an open session; the data colours button follows the same
  // rule.
  m_limitsButton->setEnabled(false);
  connect(m_limitsButton, &QPushButton::clicked, this, [this] {
    // One limits dialog at a time: a click while one exists does nothing.
    if (m_limitsDialog) return;
    m_limitsDialog = new LimitsDialog(m_mainWindow, *m_session, this);
    m_limitsDialog->show();
  });
  const int pointerTop = kColourRows[kPointerRow].top;
  // The map row ends at 1815 + 285 = 2100 and the pointer row starts at 2220: 120 twips.
  rows->addSpacing(px(pointerTop) - px(1815 + kBox));
  rows->addLayout(placedLine(120, {{m_limitsButton, 120, 2150, 330},
                                   {m_swatch[kPointerRow], 2300, 1180, 330},
                                   {m_colourFore[kPointerRow], 3600, 555, 330}}));
  m_dataColoursButton = make<QPushButton>(m_colourGroup, QStringLiteral("Command3"));
  m_dataColoursButton->setEnabled(false);
  connect(m_dataColoursButton, &QPushButton::clicked, this, &ConfiguraDialog::openDataColours);
  rows->addSpacing(px(2610) - px(pointerTop + 330));
  rows->addLayout(placedLine(120, {{m_dataColoursButton, 120, kGroupWidth - 240, 345}}));
  m_groupOrigins.push_back({m_colourGroup, 120, 300});
}

void ConfiguraDialog::buildExportGroup() {
  m_exportGroup = make<QGroupBox>(this, QStringLiteral("Frame1"));
  m_exportGroup->setTitle(QStringLiteral("Export Map"));

  auto* kindGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    m_documentKind[i] = make<QRadioButton>(m_exportGroup, core::indexedName("Option1", i));
    kindGroup->addButton(m_documentKind[i], i);
  }
  // Pointers to the members, so that the loop can fill them. The order fixes the object names:
  // m_namePoints gets index 0 of Check3 and m_startEndLabels index 3.
  QCheckBox** exportChecks[] = {&m_namePoints, &m_heightLines, &m_askBeforeExport, &m_startEndLabels};
  for (int i = 0; i < 4; ++i) *exportChecks[i] = make<QCheckBox>(m_exportGroup, core::indexedName("Check3", i));
  m_startEndLabels->setText(QStringLiteral("START-END Labels"));
  m_idColumnList = make<QComboBox>(m_exportGroup, QStringLiteral("ComboId"));
  m_idColumnList->setEditable(true);
  m_idColumnList->setInsertPolicy(QComboBox::NoInsert);

  m_altitudeGroup = make<QGroupBox>(m_exportGroup, QStringLiteral("Frame5"));
  auto* heightGroup = new QButtonGroup(this);
  const char* heightCaptions[] = {"GPS", "Baro"};
  for (int i = 0; i < 2; ++i) {
    m_altitudeSource[i] = make<QRadioButton>(m_altitudeGroup, core::indexedName("Option4", i));
    m_altitudeSource[i]->setText(QLatin1String(heightCaptions[i]));
    heightGroup->addButton(m_altitudeSource[i], i);
  }
  // A starting choice, so that one of the two is marked from the beginning; load then sets the
  // stored one.
  m_altitudeSource[0]->setChecked(true);
  groupLayout(m_altitudeGroup, 1500, 600)
      ->addLayout(placedStack(45, {{m_altitudeSource[0], 45, 1250, kLine}, {m_altitudeSource[1], 315, 1250, kLine}}));
  // This group has no title, so its contents start only 45 twips down.
  m_groupOrigins.push_back({m_altitudeGroup, 120, 45});

  // Must run before the rows are put together below, because they place m_intervalGroup.
  buildIntervalGroup();

  // The document kind, and the start and end names at the upper right.
  auto* kind = new QHBoxLayout;
  kind->setSpacing(0);
  kind->addLayout(placedStack(300, {{m_documentKind[0], 300, 2150, kLine}, {m_documentKind[1], 570, 2150, kLine}}));
  kind->addSpacing(px(2330) - px(120) - px(2150));
  kind->addWidget(fixedSize(m_startEndLabels, 1950, kLine), 0, Qt::AlignTop);
  kind->addStretch();
  // Height lines beside the altitude source's small group.
  auto* height = new QHBoxLayout;
  height->setSpacing(0);
  // The stack starts level with the altitude group, at 1180, and leaves 150 twips above the check
  // box, which brings it near the middle of the 600 high group beside it.
  height->addLayout(placedStack(1180, {{m_heightLines, 1330, 1860, kLine}}));
  height->addSpacing(px(2000) - px(120) - px(1860));
  height->addWidget(fixedSize(m_altitudeGroup, 1500, 600), 0, Qt::AlignTop);
  height->addStretch();

  auto* rows = groupLayout(m_exportGroup, kGroupWidth, kFrame1Height);
  rows->addLayout(kind);
  rows->addSpacing(px(870) - px(570 + kLine));
  rows->addLayout(placedLine(120, {{m_namePoints, 120, 1860, 315}, {m_idColumnList, 2000, 2245, 315}}));
  // The designed height row starts 5 twips inside the id row: it follows it instead.
  rows->addLayout(height);
  // Counted from where the height row really ends: the id row stops at 870 + 315 = 1185 and the
  // altitude group adds 600, so 115 twips are left before 1900.
  rows->addSpacing(px(1900) - px(1185 + 600));
  rows->addLayout(placedLine(120, {{m_intervalGroup, 120, kGroupWidth - 240, 2650}}));
  rows->addSpacing(px(4700) - px(1900) - px(2650));
  rows->addLayout(placedLine(120, {{m_askBeforeExport, 120, kGroupWidth - 240, kLine}}));
  m_groupOrigins.push_back({m_exportGroup, 120, 300});
}

void ConfiguraDialog::buildIntervalGroup() {
  m_intervalGroup = make<QGroupBox>(m_exportGroup, QStringLiteral("Frame4"));
  auto* intervalGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    m_intervalKind[i] = make<QRadioButton>(m_intervalGroup, core::indexedName("Option2", i));
    intervalGroup->addButton(m_intervalKind[i], i);
    // A change of option sends toggled twice, for the button turned off and the one turned on;
    // only the second says which option now holds.
    connect(m_intervalKind[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) intervalChosen(i);
    });
  }
  m_everyNthPoint = make<QLineEdit>(m_intervalGroup, QStringLiteral("Text1"));
  m_minimumDistance = make<QLineEdit>(m_intervalGroup, QStringLiteral("Text2"));
  // Label 0 belongs to the first option's box and labels 1 to 4 to the speed bands.
  for (int i = 0; i < 5; ++i) m_pointsLabel[i] = make<QLabel>(m_intervalGroup, core::indexedName("LabelPoints", i));
  for (int r = 0; r < 4; ++r) {
    m_speedLabel[r] = make<QLabel>(m_intervalGroup, core::indexedName("LabelSpeed", r));
    m_speedSteps[r] = make<QLineEdit>(m_intervalGroup, core::indexedName("Text3", r));
    m_speedSteps[r]->setEnabled(false);
  }
  // Comes after the speed boxes are made: checking the button calls intervalChosen at once, and
  // that walks through all four.
  m_intervalKind[0]->setChecked(true);

  // Row by row: each option with its box; "Speed" with its four bands beside and below it.
  auto* rows = groupLayout(m_intervalGroup, kGroupWidth - 240, 2650);
  rows->addLayout(placedLine(
      90,
      {{m_intervalKind[0], 90, 1900, kBox}, {m_everyNthPoint, 2020, 500, kBox}, {m_pointsLabel[0], 2580, 900, kBox}}));
  rows->addSpacing(px(685) - px(315 + kBox));
  rows->addLayout(placedLine(90, {{m_intervalKind[1], 90, 1900, kBox}, {m_minimumDistance, 2020, 500, kBox}}));
  int bottom = 685 + kBox;
  for (int r = 0; r < 4; ++r) {
    // Tops are 1055, 1425, 1795 and 2165. Each box is 285 high, so 85 twips separate the rows, and
    // the last ends at 2450, inside the group's 2650.
    const int top = 1055 + 370 * r;
    rows->addSpacing(px(top) - px(bottom));
    const Placed band[] = {{m_speedLabel[r], 1360, 1580, kBox},
                           {m_speedSteps[r], 2960, 420, kBox},
                           {m_pointsLabel[r + 1], 3430, 640, kBox}};
    // The first band shares its row with the option button; the other three start with their speed
    // label.
    if (r == 0)
      rows->addLayout(placedLine(90, {{m_intervalKind[2], 90, 1260, kBox}, band[0], band[1], band[2]}));
    else
      rows->addLayout(placedLine(90, {band[0], band[1], band[2]}));
    bottom = top + kBox;
  }
  m_groupOrigins.push_back({m_intervalGroup, 90, 315});
}

void ConfiguraDialog::buildButtons() {
  m_okButton = make<QPushButton>(this, QStringLiteral("Command1"));
  m_okButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  m_okButton->setToolTip(QStringLiteral("Validar"));
  m_cancelButton = make<QPushButton>(this, QStringLiteral("Command2"));
  m_cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  m_cancelButton->setToolTip(QStringLiteral("Cancelar"));
  // In a dialog push buttons are auto-default, so Enter could press one of them. The search finds
  // only buttons that exist already, so this must run after the groups are built.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(m_okButton, &QPushButton::clicked, this, &ConfiguraDialog::pressOk);
  connect(m_cancelButton, &QPushButton::clicked, this, &ConfiguraDialog::pressCancel);
}

void ConfiguraDialog::arrangeGroups() {
  // The three groups one under the other, OK left and Cancel right under them.
  m_dialogLayout = new QVBoxLayout(this);
  m_dialogLayout->setSpacing(0);
  // The window always takes the layout's size. That is what lets arrangeForExport shrink it by
  // hiding groups and changing spacers.
  m_dialogLayout->setSizeConstraint(QLayout::SetFixedSize);
  // The right margin is what the groups leave free, 4710 - 4545 = 165 twips, and the bottom one
  // what is left under the buttons, 11295 - 11205 = 90.
  m_dialogLayout->setContentsMargins(px(kGroupLeft), px(kFrame2Top), px(kClientWidth) - px(kGroupLeft + kGroupWidth),
                                     px(kClientHeight) - px(kButtonsTop + kButtonHeight));
  m_dialogLayout->addWidget(m_generalGroup);
  // The three gaps are kept as members because arrangeForExport resizes them; the layout owns
  // them.
  m_gapAfterGeneral =
      new QSpacerItem(0, px(kFrame3Top) - px(kFrame2Top + kFrame2Height), QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_dialogLayout->addItem(m_gapAfterGeneral);
  m_dialogLayout->addWidget(m_colourGroup);
  m_gapAfterColours =
      new QSpacerItem(0, px(kFrame1Top) - px(kFrame3Top + kFrame3Height), QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_dialogLayout->addItem(m_gapAfterColours);
  m_dialogLayout->addWidget(m_exportGroup);
  m_gapBeforeButtons =
      new QSpacerItem(0, px(kButtonsTop) - px(kFrame1Top + kFrame1Height), QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_dialogLayout->addItem(m_gapBeforeButtons);
  auto* buttons = new QHBoxLayout;
  // Counted from the groups' edges: the buttons stand 240 twips from the window's sides, so they
  // are set in by 60 on the left and 75 on the right.
  buttons->setContentsMargins(px(240) - px(kGroupLeft), 0, px(kGroupLeft + kGroupWidth) - px(kClientWidth - 240), 0);
  buttons->addWidget(fixedSize(m_okButton, kButtonWidth, kButtonHeight));
  buttons->addStretch();
  buttons->addWidget(fixedSize(m_cancelButton, kButtonWidth, kButtonHeight));
  m_dialogLayout->addLayout(buttons);
}

// Called once, after the titles are set. A second call would add another stretch to each group.
void ConfiguraDialog::alignGroupContents() {
  // A group's layout starts inside its frame and title; the designed places count from its corner.
  for (const GroupOrigin& g : m_groupOrigins) {
    const QMargins own = g.group->contentsMargins();
    auto* rows = static_cast<QVBoxLayout*>(g.group->layout());
    // Takes off what the frame and title already use. Where they use more than the designed
    // offset, the margin becomes 0 and the contents start at the frame's own inner edge.
    rows->setContentsMargins(std::max(px(g.left) - own.left(), 0), std::max(px(g.top) - own.top(), 0), 0, 0);
    rows->addStretch();
  }
  m_dialogLayout->activate();
}

void ConfiguraDialog::applyCaptionColours() {
  // Group captions in light colours, the controls in pale yellow.
  const QColor light = views::colourFromNumber(16777215);
  const QColor pale = views::colourFromNumber(kPaleYellow);
  for (QGroupBox* g : findChildren<QGroupBox*>()) setTextColour(g, light);
  // Reaches nested widgets too, such as the altitude and speed controls, not just direct children.
  for (QWidget* w : findChildren<QWidget*>())
    if (!qobject_cast<QGroupBox*>(w)) setTextColour(w, pale);
}

void ConfiguraDialog::load() {
  centreOnScreen(this);
  if (m_session && m_session->isOpen()) {
    m_dataColoursButton->setEnabled(true);
    m_limitsButton->setEnabled(true);
  }

  // The language number travels as item data, which load and pressOk read back; the position in
  // the list is not used as the number.
  for (int n = core::Spanish; n <= core::French; ++n) m_languageList->addItem(core::languageName(n), n);
  // Kept as it was on opening, so that pressOk can tell whether the language really changed.
  m_openedLanguage = core::readSetting(core::setting::Language);
  // Adding the first item selects it. Clearing that first means a stored number that matches no
  // entry leaves the list without a selection.
  m_languageList->setCurrentIndex(-1);
  const double wanted = core::leadingNumber(m_openedLanguage);
  for (int i = 0; i < m_languageList->count(); ++i)
    if (m_languageList->itemData(i).toInt() == wanted) m_languageList->setCurrentIndex(i);

  m_saveFilters->setChecked(readsOne(core::setting::SaveFilters));
  m_saveView->setChecked(readsOne(core::setting::SaveView));
  m_drawNegative->setChecked(readsOne(core::setting::DrawNeg));
  // Here a number other than 0 ticks the box; the other check boxes need exactly 1.
  m_checkMap->setChecked(core::readSettingNumber(core::setting::MapBackground) != 0);
  // setText also clears the box's modified mark, so only typing by the user makes pressOk store
  // this text. The attribution works the same way.
  m_textTiles->setText(core::readSetting(core::setting::MapTiles).trimmed());
  m_textAttribution->setText(core::readSetting(core::setting::MapAttribution));
  // Narrow boxes: the start of each text says most.
  m_textTiles->setCursorPosition(0);
  m_textAttribution->setCursorPosition(0);

  // If neither setting reads 1, both buttons stay clear; if both do, the second wins, because the
  // pair is exclusive.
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

  // A stored number outside 0 to 2 leaves the first option, chosen in buildIntervalGroup. The
  // direct call to intervalChosen covers the button that was already checked, which sends no
  // toggled signal.
  if (const auto i = optionIndex(core::setting::ExportType, 3)) {
    m_intervalKind[*i]->setChecked(true);
    intervalChosen(*i);
  }
  if (const auto i = optionIndex(core::setting::GraphicType, 2)) m_graphScale[*i]->setChecked(true);
  // 0 selects GPS; another number selects Baro.
  if (core::readSettingNumber(core::setting::HighType) == 0)
    m_altitudeSource[0]->setChecked(true);
  else
    m_altitudeSource[1]->setChecked(true);

  showTextsInLanguage();

  const logdata::ColumnTable& table = m_session->columns();
  // Stops at the first absent column, so columns after a gap are not listed. The limit is tested
  // first to keep the index inside the table.
  for (int c = 0; c < logdata::kMaxColumns && table[c].present; ++c) m_idColumnList->addItem(table[c].name);
  // The list is editable, so a stored name that is not among the current columns is still shown.
  m_idColumnList->setCurrentText(core::readSetting(core::setting::IdPoint));

  // A setting that gives no colour leaves the swatch as applyCaptionColours and the dark look made
  // it.
  for (int i = 0; i < 5; ++i) {
    if (const core::Setting* back = kColourRows[i].back)
      if (const auto c = settingColour(*back)) setBackground(m_swatch[i], *c);
    if (const auto c = settingColour(*kColourRows[i].fore)) setTextColour(m_swatch[i], *c);
  }
  // The pointer is drawn on the graphic panel's colour. This must follow the loop, which sets that
  // swatch's background first.
  setBackground(m_swatch[kPointerRow], m_swatch[kGraphicRow]->palette().color(QPalette::Window));
}

// Texts come from two places: numbered catalogue entries through core::tr, and lists written out
// here. Those lists must keep the order Spanish, Catalan, English, French.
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
  m_limitsButton->setText(core::translated(
      {"Límites de los canales...", "Límits dels canals...", "Channel limits...", "Limites des canaux..."}));
  m_intervalGroup->setTitle(core::tr(55));
  // These use runs of numbers: 56 to 58 for the three options here and 60 to 63 for the speed
  // bands below, with 59 shared by the five points labels.
  for (int i = 0; i < 3; ++i) m_intervalKind[i]->setText(core::tr(56 + i));
  for (QLabel* l : m_pointsLabel) l->setText(core::tr(59));
  m_graphicLabel->setText(core::tr(12));
  for (int r = 0; r < 4; ++r) m_speedLabel[r]->setText(core::tr(60 + r));
}

// Only option 2, the speed one, uses the four boxes. Disabling them keeps their text, and pressOk
// stores it whichever option is chosen.
void ConfiguraDialog::intervalChosen(int index) {
  for (QLineEdit* box : m_speedSteps) box->setEnabled(index == 2);
}

// Must not be called with background set for the pointer row, which has no such setting. The
// dialog starts from the colour the swatch shows now, not from the stored one.
void ConfiguraDialog::chooseColour(int row, bool background) {
  QLabel* swatch = m_swatch[row];
  const QColor current = swatch->palette().color(background ? QPalette::Window : QPalette::WindowText);
  // A cancelled colour dialog changes nothing.
  const std::optional<quint32> chosen = platform::services().colours->chooseColour(views::numberFromColour(current));
  if (!chosen) return;
  const QColor colour = views::colourFromNumber(*chosen);
  if (background)
    setBackground(swatch, colour);
  else
    setTextColour(swatch, colour);
  // Written at once, without waiting for OK. The session is told to change its colours only later,
  // in pressOk.
  core::writeSetting(background ? *kColourRows[row].back : *kColourRows[row].fore, QString::number(*chosen));
}

void ConfiguraDialog::openDataColours() {
  if (m_dataColours) return;
  // Keeps this dialog from taking input while the data colours are open. The limits dialog is
  // opened without this.
  setEnabled(false);
  m_dataColours = new DataColourDialog(m_mainWindow, *m_session, this);
  m_dataColours->show();
}

void ConfiguraDialog::arrangeForExport() {
  m_exportOnly = true;
  // "Export Map" alone at the top, OK and Cancel 200 twips under it, 500 under them to the frame.
  m_generalGroup->hide();
  m_colourGroup->hide();
  // A spacer's new size has no effect until the layout is invalidated, so the calls to invalidate
  // and activate below must follow these changes.
  m_gapAfterGeneral->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_gapAfterColours->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_gapBeforeButtons->changeSize(0, px(200), QSizePolicy::Fixed, QSizePolicy::Fixed);
  QMargins margins = m_dialogLayout->contentsMargins();
  margins.setBottom(px(500 - kTitleBarTwips));
  m_dialogLayout->setContentsMargins(margins);
  m_dialogLayout->invalidate();
  m_dialogLayout->activate();
  // Hidden controls keep the values load gave them. pressOk still writes the language, the view
  // options and the graph scale from them, so they must stay loaded even in this form.
  m_languageList->setEnabled(false);
  m_saveFilters->setEnabled(false);
  m_saveView->setEnabled(false);
  // load centred the dialog at its full height; the shorter window needs a new place.
  centreOnScreen(this);
}

// Copies the controls to two places: the stored settings and core::options(), which the running
// program uses. Changing only one of a pair would make the program behave differently after the
// next start.
void ConfiguraDialog::pressOk() {
  core::Options& o = core::options();
  const int index = m_languageList->currentIndex();
  // A text typed over the list selects no entry: the language stays as it was.
  if (index >= 0 && m_languageList->currentText() == m_languageList->itemText(index)) {
    const int language = m_languageList->itemData(index).toInt();
    core::writeSetting(core::setting::Language, QString::number(language));
    o.language = static_cast<std::int16_t>(language);
    // Runs after the new number is in the settings and the options, and only if it differs from
    // the one on opening, so OK without a change of language does not trigger it.
    if (core::leadingNumber(m_openedLanguage) != language && m_session) m_session->changeLanguage();
  }

  core::writeSetting(core::setting::SaveFilters, core::flagText(m_saveFilters->isChecked()));
  core::writeSetting(core::setting::SaveView, core::flagText(m_saveView->isChecked()));
  core::writeSetting(core::setting::DrawNeg, core::flagText(m_drawNegative->isChecked()));
  // The export form hides these controls, so it leaves their settings alone.
  if (!exportOnly()) {
    core::writeSetting(core::setting::MapBackground, core::flagText(m_checkMap->isChecked()));
    // Stored only when edited: an untouched default follows the program's.
    if (m_textTiles->isModified()) core::writeSetting(core::setting::MapTiles, m_textTiles->text().trimmed());
    if (m_textAttribution->isModified()) core::writeSetting(core::setting::MapAttribution, m_textAttribution->text());
  }

  // One exclusive choice is kept as two settings: with the first button marked, Export1 is true
  // and Export2 false.
  core::writeSetting(core::setting::Export1, core::flagText(m_documentKind[0]->isChecked()));
  o.markPoints = m_documentKind[0]->isChecked() ? 1 : 0;
  core::writeSetting(core::setting::Export2, core::flagText(m_documentKind[1]->isChecked()));
  o.trackLines = m_documentKind[1]->isChecked() ? 1 : 0;

  // Three lists matched by position: setting, option field and check box. An entry added to one
  // needs its partner at the same index in the other two.
  const core::Setting* checks[] = {&core::setting::Export3, &core::setting::Export4, &core::setting::Export5InDialog,
                                   &core::setting::StartEnd};
  std::int16_t* checkFields[] = {&o.namePoints, &o.heightLines, &o.askBeforeExport, &o.startEndLabels};
  const QCheckBox* checkBoxes[] = {m_namePoints, m_heightLines, m_askBeforeExport, m_startEndLabels};
  for (int i = 0; i < 4; ++i) {
    core::writeSetting(*checks[i], core::flagText(checkBoxes[i]->isChecked()));
    *checkFields[i] = checkBoxes[i]->isChecked() ? 1 : 0;
  }

  // Matched by position like the lists above. The setting keeps the text exactly as typed, while
  // the option field gets the number read from it.
  const QLineEdit* boxes[] = {m_everyNthPoint, m_minimumDistance, m_speedSteps[0],
                              m_speedSteps[1], m_speedSteps[2],   m_speedSteps[3]};
  const core::Setting* steps[] = {&core::setting::ExportStep1, &core::setting::ExportStep2,
                                  &core::setting::ExportStep3, &core::setting::ExportStep4,
                                  &core::setting::ExportStep5, &core::setting::ExportStep6};
  std::int16_t* stepFields[] = {&o.everyNthPoint,   &o.minimumDistance, &o.speedStepUpTo10,
                                &o.speedStep10To25, &o.speedStep25To50, &o.speedStepAbove50};
  for (int i = 0; i < 6; ++i) {
    core::writeSetting(*steps[i], boxes[i]->text());
    // Read as at start-up: a box without a usable number gives the setting's default.
    *stepFields[i] = core::optionValue(*steps[i], boxes[i]->text());
  }

  for (int i = 0; i < 3; ++i) {
    // Exactly one option is normally marked; its index is the value that load reads back through
    // optionIndex.
    if (!m_intervalKind[i]->isChecked()) continue;
    core::writeSetting(core::setting::ExportType, QString::number(i));
    o.markInterval = static_cast<std::int16_t>(i);
    break;
  }
  core::writeSetting(core::setting::IdPoint, m_idColumnList->currentText());
  for (int i = 0; i < 2; ++i) {
    // If load found no valid scale and none was picked, no button is marked and both the setting
    // and the option keep their values.
    if (!m_graphScale[i]->isChecked()) continue;
    core::writeSetting(core::setting::GraphicType, QString::number(i));
    o.graphScale = static_cast<std::int16_t>(i);
  }
  const bool gps = m_altitudeSource[0]->isChecked();
  // Stored the other way round, because load takes 0 to mean GPS: with GPS marked the flag written
  // is false.
  core::writeSetting(core::setting::HighType, core::flagText(!gps));
  o.altitudeSource = gps ? 0 : 1;

  // Last before accept, which emits finished and so starts unload; by then the settings are
  // written.
  if (!exportOnly() && m_session) m_session->changeColours();
  accept();
}

// Writes nothing itself. reject emits finished, so the main window is released here as well.
void ConfiguraDialog::pressCancel() { reject(); }

void ConfiguraDialog::keyPressEvent(QKeyEvent* event) {
  // Neither Esc nor Enter closes the dialog.
  switch (event->key()) {
    // QDialog would reject on Esc and press the default button on Enter. Accepting the event here
    // keeps both keys from reaching it.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
  }
}

void ConfiguraDialog::unload() {
  // The mark is set before the sub-dialogs are closed, so a second call, even one that arrives
  // during the closing, does nothing.
  if (m_unloaded) return;
  m_unloaded = true;
  if (m_dataColours) m_dataColours->close();
  if (m_limitsDialog) m_limitsDialog->close();
  // Undoes the blockInput of openSettings, after the sub-dialogs are told to close so that the
  // main window is activated last.
  enableAndActivate(m_mainWindow);
}

// Returns while the dialog is still open. It deletes itself on closing, so the returned pointer
// must not be used after that.
ConfiguraDialog* openSettings(QWidget* mainWindow, session::LogSession& session) {
  auto* dialog = new ConfiguraDialog(mainWindow, session);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The dialog is not modal, so the main window is blocked by hand; unload lifts the block.
  blockInput(mainWindow);
  dialog->show();
  return dialog;
}

void askExportOptions(QWidget* mainWindow, session::LogSession& session) {
  // The main window may be destroyed while exec runs, and that deletes the dialog. The guarded
  // pointer is then null and the delete at the end does nothing.
  QPointer<ConfiguraDialog> dialog = new ConfiguraDialog(mainWindow, session);
  dialog->arrangeForExport();
  dialog->setWindowModality(Qt::ApplicationModal);
  // Waits until the dialog is finished. No result is returned: after OK the choices are in the
  // settings and core::options(), after Cancel these keep their earlier values.
  dialog->exec();
  delete dialog;
}

}  // namespace dialogs
