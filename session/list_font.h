// The typeface of the log's rows, on the list and on paper: fields are padded to their widths, so it is fixed-pitch.
#pragma once

#include <QFont>

namespace session {

// "Courier New", which Liberation Mono stands in for where it is not installed.
QFont listFont();

}  // namespace session
