// "enigmo2 --check FILE...": reads each questionnaire as the quiz would and
// says, per file, how many questions it has (and how many of them are
// multiple-choice) or what keeps it from being played, every faulty
// multiple-choice line with its line. Pictures that cannot be loaded are warnings.
#pragma once

#include <QStringList>
#include <QTextStream>

// Returns the exit status: 0 when every file can be played, 1 otherwise.
int runCheck(const QStringList &files, QTextStream &out);
