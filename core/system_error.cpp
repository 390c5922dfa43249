/*
 * Explains a failed write from errno and the device's own error. The order is clearSystemError,
 * the write, lastSystemError before another call changes errno, then writeFailureReason.
 */
#include "system_error.h"

#include "catalog.h"

#include <QFileDevice>
#include <cerrno>

namespace core {

int lastSystemError() { return errno; }

void clearSystemError() { errno = 0; }

QString writeFailureReason(const QFileDevice& file, int systemError) {
  if (systemError != 0) return qt_error_string(systemError);
  // With neither code set, only the general text below is left.
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return translated({"no se han podido escribir todos los datos", "no s'han pogut escriure totes les dades",
                     "not all of the data could be written", "toutes les données n'ont pas pu être écrites"});
}

}  // namespace core
