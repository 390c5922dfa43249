// The coordinate reader: a longitude, latitude or GPS height field as the decimal text the views use.
#pragma once

#include <QString>
#include <QStringView>

namespace logdata {

// Decimal degrees of a "41º23.4567N" field ("?" also stands for the degree sign); 0 without
// hemisphere letter.
double coordinateDegrees(QStringView field);
// Axis 'X' or 'Y': the degrees as text with up to 15 significant digits ("0" for none);
// axis 'Z': the field's number rounded to a whole number (halves to even), as text.
QString coordinateText(QStringView field, char axis);
// The text form of a value the reader produced.
QString degreesText(double degrees);

}  // namespace logdata
