#pragma once
// The program's command line, read before anything else starts, so that --help and a wrong
// option need no display: --program-dir DIR, --help, and the options Qt takes for itself.
#include <QString>
#include <QStringList>

namespace cmdline {

struct Options {
    bool help = false;
    QString programDir;  // empty when not given
    QString error;       // one line naming what is wrong; empty for a good command line
};

// Reads the arguments that follow the program's name.
Options parse(const QStringList& args);
// What --help prints; `programDir` is the folder this start would use.
QString usage(const QString& programDir);

} // namespace cmdline
