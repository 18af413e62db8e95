#pragma once
#include <QString>

namespace zk {

class Prompter;

// Where the document font step looks and writes.
struct FontPlaces {
    QString appPath;       // the program folder, where "isocpeur.ttf" may lie
    QString userFontsDir;  // the user's font folder, where it is installed
    QString fontConfigDir; // the user's fontconfig folder for extra rules (conf.d)
    // The free ISO 3098 lettering font that stands in for ISOCPEUR where the real font is
    // missing (Debian's fonts-osifont). The program's own copy of it with "Э" and "э" drawn
    // ("zorvik-lettering.ttf" beside the program, family "Zorvik Lettering") is taken first.
    QString standInFamily = QStringLiteral("osifont");
};

// The places of the user running the program: $XDG_DATA_HOME/fonts and
// $XDG_CONFIG_HOME/fontconfig/conf.d.
FontPlaces UserFontPlaces(const QString& appPath);
QString UserFontsDir();

// The document font ISOCPEUR. A real "isocpeur.ttf" beside the program is installed into
// the user's font folder, where the desktop's font configuration finds it, and made
// available to this process. Without it the stand-in font takes its place: a fontconfig
// alias in the user's configuration makes every program (LibreOffice printing the
// workbooks too) take the stand-in wherever ISOCPEUR is missing, and this process
// substitutes it at once. The workbooks keep asking for ISOCPEUR, so they print with the
// real font where a user has it. True when ISOCPEUR or its stand-in serves after the call;
// false after a message naming the missing file.
bool InstallFont(const FontPlaces& places, Prompter& prompter);

// The fontconfig rule that lets `standInFamily` stand in for ISOCPEUR (a real ISOCPEUR
// keeps precedence), and the file it is written to in `fontConfigDir`.
QByteArray FontAliasRule(const QString& standInFamily);
QString FontAliasFile(const QString& fontConfigDir);

// The list, grid and formatter controls are part of this program on Linux: nothing has to be
// registered, so these always succeed.
bool InstallOCX();
bool RegisterMyDLLs();

} // namespace zk
