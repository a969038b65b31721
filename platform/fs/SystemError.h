#pragma once

#include <QString>

namespace files {

// Why a file operation failed, in Polish, for the errno `error`: the
// program's own words for the failures a user can meet and mend (a missing
// folder, a full disk, no rights, ...), the system's text for any other.
QString reasonOf(int error);

} // namespace files
