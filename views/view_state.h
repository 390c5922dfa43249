// The main window's view variables of the open log, one instance shared by the views.
#pragma once

#include <QString>
#include <cstdint>

namespace views {

struct ViewState {
  std::int32_t CurrentIndex = 0;
  std::int32_t RowCount = 0;
  QString FirstLon = QStringLiteral("0");
  QString FirstLat = QStringLiteral("0");
  bool FormLoading = false;
  bool Loading = false;
  bool Syncing = false;
  std::int16_t Layout = 0;
  bool MapShown = false;
  bool ListShown = false;
  bool ListHeaderShown = false;
  bool GraphShown = false;
  bool Zoomed = false;
  std::int32_t ZoomStart = 0;
  std::int32_t ZoomEnd = 0;
  bool FrameDragging = false;
  bool GyroDragging = false;
  float GyroGrabX = 0;
  float GyroGrabY = 0;
};

}  // namespace views
