// Why a Qt file could not be written, said in French as every other reason
// of the program (text::frenchReason): Qt keeps the system's own words,
// which follow the system's language, not the code they came from.
#pragma once

#include <QString>

class QFileDevice;

// The reason of the last error of `file`: the system's, found back from the
// words Qt keeps; else what the file's name shows (a folder, a file that may
// not be written); else what was being done.
QString frenchFileError(const QFileDevice &file);
