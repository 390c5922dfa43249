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
    palette.setColor(g, QPalette::Window, kFrameGrey);
    if (tickable) palette.setColor(g, QPalette::Base, kTickBoxGrey);
  }
}

// The style draws a control's outline a shade darker than the window colour: for the controls
// that need one to be seen, the window colour handed to it is grey.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (!option || !framed(element)) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool tickable = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    withFrameGrey(option, tickable,
                  [&](const QStyleOption& grey) { QProxyStyle::drawPrimitive(element, &grey, painter, widget); });
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (!option || (control != CC_ComboBox && control != CC_SpinBox))
      return QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox) {
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        QStyleOptionComboBox grey(*combo);
        greyFrame(grey.palette, false);
        return QProxyStyle::drawComplexControl(control, &grey, painter, widget);
      }
    } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
      QStyleOptionSpinBox grey(*spin);
      greyFrame(grey.palette, false);
      return QProxyStyle::drawComplexControl(control, &grey, painter, widget);
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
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
      case PE_Frame:
        return true;
      default:
        return false;
    }
  }

  template <typename Draw>
  static void withFrameGrey(const QStyleOption* option, bool tickable, Draw draw) {
    // The options come in many derived types: the copy keeps the one it was given.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      QStyleOptionFrame grey(*frame);
      greyFrame(grey.palette, tickable);
      return draw(grey);
    }
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      QStyleOptionButton grey(*button);
      greyFrame(grey.palette, tickable);
      return draw(grey);
    }
    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
      QStyleOptionToolButton grey(*tool);
      greyFrame(grey.palette, tickable);
      return draw(grey);
    }
    QStyleOption grey(*option);
    greyFrame(grey.palette, tickable);
    draw(grey);
  }
};

}  // namespace

QPalette programPalette() {
  const QColor black(Qt::black);
  const QColor pale = views::colourFromNumber(kPaleYellow);
  const QColor dim(128, 128, 112);
  QPalette p;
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
    p.setColor(g, QPalette::ToolTipBase, pale);
    p.setColor(g, QPalette::ToolTipText, black);
  }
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
  application.setStyle(new ProgramStyle);
  application.setPalette(programPalette());
}

}  // namespace dialogs
