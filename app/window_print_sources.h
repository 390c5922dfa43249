// What the prints take from the window's panels at the moment they run: pictures, legend, list header.
#pragma once

#include "export/print_commands.h"

namespace views {
class LogViewController;
}

namespace app {

// The panels paint themselves through their one drawing path; the rows come from the session.
exporting::PrintSources printSourcesOf(const views::LogViewController& views);

}  // namespace app
