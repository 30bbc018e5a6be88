// Writing the settings store (window places, the list taken up at the next
// start) to its file, and what the user is told when that fails.
#pragma once

#include <QString>

#include <optional>

class QSettings;

// Writes the pending settings to their file now. Nothing when they are
// saved (or nothing was pending); otherwise the French sentence to show,
// which names the file. Qt writes the file through a temporary file, so a
// failed save leaves the settings file as it was.
std::optional<QString> saveSettings(QSettings &settings);
