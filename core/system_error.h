// Why a file write failed, in the system's own words (the error code of the failed call).
#pragma once

#include <QString>

class QFileDevice;

namespace core {

// The error code the last failed system call left (errno); read it right after the failure.
int lastSystemError();
// Clears it before a write whose failure is to be explained.
void clearSystemError();
// The reason for a failed write or commit of `file`: the system's text for `systemError` when
// the device only knows a generic one (a short write sets no device error), else the device's.
QString writeFailureReason(const QFileDevice& file, int systemError);

}  // namespace core
