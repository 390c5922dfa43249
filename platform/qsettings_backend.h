// Settings kept by QSettings under BRENNIK/Avelor, or in the INI file named by AVELOR_SETTINGS.
#pragma once

#include "core/settings.h"

#include <memory>

namespace platform {

std::unique_ptr<core::SettingsBackend> makeQSettingsBackend();

}  // namespace platform
