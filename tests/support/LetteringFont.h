#pragma once
// Gives the test program's own text measuring the font LibreOffice prints ISOCPEUR with in
// the print tests (bin/zorvik-lettering.ttf, see LibreOfficePrint.h), as the program does for
// its user at its start. False when the build could not make that font.
#include <QFont>
#include <QFontDatabase>

namespace zk::test {

inline bool MeasureIsocpeurWithLetteringFont()
{
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(ZK_BINARY_DIR "/bin/zorvik-lettering.ttf"));
        if (id < 0)
            return false;
        QFont::insertSubstitution(QStringLiteral("ISOCPEUR"), QFontDatabase::applicationFontFamilies(id).value(0));
        return true;
    }();
    return loaded;
}

} // namespace zk::test
