#pragma once

#include <QString>

class IUserNotifier;
class VornadelContext;

// Importing a ".zds" exchange file (or a legacy "Pallimor.dat") handed over
// by a second start, while the import window does not exist: every
// MagicWord of the file is added to the library as the window's import adds
// a checked row (AddClone: a copy with the same GUID replaces a library
// entry of the same GUID and name), the library is sorted and saved to
// UserZDSFile, and the user is told what happened. A missing file, a file
// that cannot be read and a library that cannot be saved are reported; the
// old library file then stays whole. User-interface thread only.
namespace ExchangeFileImport {

// How many MagicWords were added to the library in memory.
int ImportAll(const QString &path, VornadelContext &context, IUserNotifier &notifier);

} // namespace ExchangeFileImport
