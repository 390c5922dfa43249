/*
 * Builds the application's dark palette and a proxy over the Fusion style that keeps control
 * outlines visible on it. Each overridden draw method copies the style option, greys the copy's
 * palette and passes it to the base style, so neither the widget's own palette nor the caller's
 * option changes. What is not chosen for greying is drawn with the option as it came.
 */
#include "program_look.h"

#include "dialogs/dialog_support.h"
#include "views/colour_number.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace dialogs {

namespace {

const QColor kFrameGrey(112, 112, 112);
const QColor kTickBoxGrey(48, 48, 48);

// The palette a control is drawn with: a grey window colour for its outline, and boxes to tick a
// dark grey inside.
void greyFrame(QPalette& palette, bool tickable) {
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    // The three groups are set alike, so an outline keeps its grey when its window loses the focus
    // or the control is disabled.
    palette.setColor(g, QPalette::Window, kFrameGrey);
    if (tickable) palette.setColor(g, QPalette::Base, kTickBoxGrey);
  }
}

// Draws with a copy of the option (of its own derived type) whose palette is greyed; false when
// the option is not of that type.
template <typename Option, typename Draw>
bool drawGreyed(const QStyleOption* option, bool tickable, const Draw& draw) {
  // The cast checks the option's type and version and gives null on a mismatch, in which case
  // nothing has been drawn and the caller must try another type or draw the option itself.
  const auto* typed = qstyleoption_cast<const Option*>(option);
  if (!typed) return false;
  // The copy must have the full derived type: a plain QStyleOption copy would lose the fields the
  // base style reads for that control, such as a button's features.
  Option grey(*typed);
  greyFrame(grey.palette, tickable);
  draw(&grey);
  return true;
}

// The style draws a control's outline a shade darker than the window colour: for the controls
// that need one to be seen, the window colour handed to it is grey.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto draw = [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); };
    if (!option || !framed(element)) return draw(option);
    const bool tickable = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    // The first type that matches draws, and the || chain stops there, so the element is drawn
    // once. QStyleOption has to stay last: its cast accepts an option of whatever type, and placed
    // earlier it would cut frame, button and tool button options down to their common part.
    drawGreyed<QStyleOptionFrame>(option, tickable, draw) || drawGreyed<QStyleOptionButton>(option, tickable, draw) ||
        drawGreyed<QStyleOptionToolButton>(option, tickable, draw) || drawGreyed<QStyleOption>(option, tickable, draw);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto draw = [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); };
    // The plain draw covers three cases: no option, another control element, and a groove whose
    // option is not a progress bar's. A greyed groove has already been drawn inside drawGreyed,
    // which then returns true.
    if (!option || element != CE_ProgressBarGroove || !drawGreyed<QStyleOptionProgressBar>(option, false, draw))
      draw(option);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto draw = [&](const QStyleOption* o) {
      // drawGreyed hands over a plain QStyleOption pointer. The downcast holds because what
      // arrives here is the original complex option or a copy of a combo box or spin box option,
      // and both of those types derive from QStyleOptionComplex.
      QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o), painter, widget);
    };
    const bool greyed = option && ((control == CC_ComboBox && drawGreyed<QStyleOptionComboBox>(option, false, draw)) ||
                                   (control == CC_SpinBox && drawGreyed<QStyleOptionSpinBox>(option, false, draw)));
    if (!greyed) draw(option);
  }

 private:
  // Picks the primitives whose outline is greyed. An element left out is drawn from the palette's
  // own window colour, which is black here, so a newly used frame that cannot be seen has to be
  // added to this list.
  static bool framed(PrimitiveElement element) {
    switch (element) {
      case PE_PanelLineEdit:
      case PE_FrameLineEdit:
      case PE_IndicatorCheckBox:
      case PE_IndicatorRadioButton:
      case PE_PanelButtonCommand:
      case PE_PanelButtonTool:
      case PE_FrameGroupBox:
      case PE_FrameMenu:
      case PE_Frame: return true;
      default: return false;
    }
  }
};

}  // namespace

QPalette programPalette() {
  const QColor black(Qt::black);
  const QColor pale = views::colourFromNumber(kPaleYellow);
  const QColor dim(128, 128, 112);
  QPalette p;
  // Active and inactive windows share their colours, so nothing changes shade when the focus moves
  // to another window.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Window, black);
    p.setColor(g, QPalette::Base, black);
    p.setColor(g, QPalette::AlternateBase, QColor(24, 24, 24));
    p.setColor(g, QPalette::Button, QColor(40, 40, 40));
    p.setColor(g, QPalette::Light, QColor(96, 96, 96));
    p.setColor(g, QPalette::Midlight, QColor(72, 72, 72));
    p.setColor(g, QPalette::Mid, QColor(64, 64, 64));
    p.setColor(g, QPalette::Dark, QColor(32, 32, 32));
    p.setColor(g, QPalette::Shadow, black);
    p.setColor(g, QPalette::WindowText, pale);
    p.setColor(g, QPalette::Text, pale);
    p.setColor(g, QPalette::ButtonText, pale);
    p.setColor(g, QPalette::BrightText, Qt::white);
    p.setColor(g, QPalette::PlaceholderText, dim);
    p.setColor(g, QPalette::Highlight, QColor(64, 64, 128));
    p.setColor(g, QPalette::HighlightedText, Qt::white);
    p.setColor(g, QPalette::Link, QColor(128, 176, 255));
    p.setColor(g, QPalette::LinkVisited, QColor(192, 144, 255));
    // Tool tips turn the scheme round, with black text on pale yellow.
    p.setColor(g, QPalette::ToolTipBase, pale);
    p.setColor(g, QPalette::ToolTipText, black);
  }
  // The disabled group has to be set by itself, since the loop above leaves it out. Roles not
  // named here, such as Light or Mid, keep what a default-constructed palette holds for them.
  p.setColor(QPalette::Disabled, QPalette::Window, black);
  p.setColor(QPalette::Disabled, QPalette::Base, QColor(16, 16, 16));
  p.setColor(QPalette::Disabled, QPalette::Button, QColor(28, 28, 28));
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
    p.setColor(QPalette::Disabled, r, dim);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(48, 48, 64));
  p.setColor(QPalette::Disabled, QPalette::HighlightedText, dim);
  return p;
}

void applyProgramLook(QApplication& application) {
  // The application takes ownership of the style, and the proxy owns the Fusion style under it.
  // The palette comes second, so it stands over a palette the change of style may bring.
  application.setStyle(new ProgramStyle);
  application.setPalette(programPalette());
}

}  // namespace dialogs
