#pragma once

// q350ctl profile apply: writes a profile file into the mouse; and what it shares with the other
// profile commands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "config/profile_data.h"

namespace q350::cli {

// profile apply FILE [--macros Macro.cfg] [--virtual STATE | --device PATH]
// args are the words after "profile"; a leading "apply" is skipped.
int RunProfileApply(const Args& args);

// Reads a profile or export file for show and apply: bytes gets at most kExportFileSize + 1 of its
// bytes, the result its profile record (zero-filled where the file is shorter; the caller checks
// size and magic). Null, with "cannot read FILE..." in problem, when it cannot be read.
std::unique_ptr<ProfileData> ReadProfileFile(const std::string& file,
                                             std::vector<std::uint8_t>& bytes,
                                             std::string& problem);

}  // namespace q350::cli
