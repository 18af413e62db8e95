#pragma once
// Gives the test program's own text measuring the font LibreOffice prints ISOCPEUR with in
// the print tests (bin/zorvik-lettering.ttf, see LibreOfficePrint.h), as the program does for
// its user at its start, whatever fonts the machine has. Every test program with fonts does
// this before its first test (TestMain.cpp); a test that changes the fonts calls it again to
// put them back. False when the build could not make that font.
#include <QFont>
#include <QFontDatabase>

namespace zk::test {

inline bool MeasureIsocpeurWithLetteringFont()
{
    static int id = -1;
    // Loaded again after a test removed the application's fonts.
    if (QFontDatabase::applicationFontFamilies(id).isEmpty())
        id = QFontDatabase::addApplicationFont(QStringLiteral(ZK_BINARY_DIR "/bin/zorvik-lettering.ttf"));
    if (id < 0)
        return false;
    QFont::removeSubstitutions(QStringLiteral("ISOCPEUR"));
    QFont::insertSubstitution(QStringLiteral("ISOCPEUR"), QFontDatabase::applicationFontFamilies(id).value(0));
    return true;
}

} // namespace zk::test
