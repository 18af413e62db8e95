#include "app/InstallSteps.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "support/LetteringFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QPainterPath>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zk;
using zk::test::MeasureIsocpeurWithLetteringFont;

namespace {

const QString kStandIn = QStringLiteral("osifont");

bool StandInInstalled() { return QFontDatabase::families().contains(kStandIn, Qt::CaseInsensitive); }

QString StandInFile()
{
    QProcess p;
    p.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), kStandIn});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A copy of a TrueType font whose family is called `family`: every family and full name of
// its name table is replaced. Stands in for the real ISOCPEUR, which we cannot ship.
QByteArray RenamedFont(const QByteArray& font, const QByteArray& family)
{
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(font.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(font.constData() + at); };
    const int tables = u16(4);
    for (int t = 0; t < tables; ++t) {
        const qsizetype entry = 12 + 16 * t;
        if (font.mid(entry, 4) != "name")
            continue;
        const qsizetype name = u32(entry + 8);
        const int count = u16(name + 2);
        const qsizetype strings = name + u16(name + 4);
        QByteArray records, storage;
        for (int r = 0; r < count; ++r) {
            const qsizetype rec = name + 6 + 12 * r;
            const quint16 platform = u16(rec), nameId = u16(rec + 6);
            QByteArray text = font.mid(strings + u16(rec + 10), u16(rec + 8));
            if (nameId == 1 || nameId == 4 || nameId == 6 || nameId == 16) {
                text = family;
                if (platform != 1) { // Unicode and Windows names are UTF-16BE
                    text.clear();
                    for (char c : family)
                        text.append('\0').append(c);
                }
            }
            QByteArray out = font.mid(rec, 8);
            char field[4];
            qToBigEndian<quint16>(quint16(text.size()), field);
            qToBigEndian<quint16>(quint16(storage.size()), field + 2);
            records += out + QByteArray(field, 4);
            storage += text;
        }
        QByteArray table(6, '\0');
        qToBigEndian<quint16>(0, table.data());
        qToBigEndian<quint16>(quint16(count), table.data() + 2);
        qToBigEndian<quint16>(quint16(6 + records.size()), table.data() + 4);
        table += records + storage;
        // The new table goes at the end of the file; the directory entry points at it.
        QByteArray result = font;
        while (result.size() % 4)
            result.append('\0');
        qToBigEndian<quint32>(quint32(result.size()), result.data() + entry + 8);
        qToBigEndian<quint32>(quint32(table.size()), result.data() + entry + 12);
        return result + table;
    }
    return {};
}

// What fontconfig gives a program asking for ISOCPEUR under the user folders of `home`.
QString FontconfigMatch(const QString& configHome, const QString& dataHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dataHome + QStringLiteral("/cache"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("fc-match"),
            {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QStringLiteral("ISOCPEUR")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A user's folders of their own: the program folder, the data and the configuration folder.
// The fonts are those of a program just started: nothing stands in for ISOCPEUR until the
// font is installed; afterwards the test program measures with its lettering font again.
struct UserFolders {
    UserFolders() { QFont::removeSubstitutions(QStringLiteral("ISOCPEUR")); }
    ~UserFolders() { MeasureIsocpeurWithLetteringFont(); }
    QTemporaryDir app, data, config;
    FontPlaces places(const QString& standIn = kStandIn) const
    {
        return {app.path(), data.filePath(QStringLiteral("fonts")),
                config.filePath(QStringLiteral("fontconfig/conf.d")), standIn};
    }
};

} // namespace

TEST(DocumentFont, MissingEverywhereWarnsNamingTheFile)
{
    UserFolders user;
    ScriptedPrompter prompter;
    EXPECT_FALSE(InstallFont(user.places(QStringLiteral("No Such Stand-in Family")), prompter));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Не доступен файл ") + QDir::toNativeSeparators(user.app.filePath("isocpeur.ttf")));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    EXPECT_FALSE(QFile::exists(FontAliasFile(user.places().fontConfigDir)));
}

TEST(DocumentFont, CopiedFromTheProgramFolderOnce)
{
    UserFolders user;
    ScriptedPrompter prompter;
    QFile font(user.app.filePath("isocpeur.ttf"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.write("not really a font");
    font.close();
    EXPECT_TRUE(InstallFont(user.places(), prompter));
    EXPECT_TRUE(QFile::exists(user.data.filePath("fonts/isocpeur.ttf")));
    // Installed already: no copy needed, the program folder's file is not consulted.
    QFile::remove(font.fileName());
    EXPECT_TRUE(InstallFont(user.places(), prompter));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(InstallOCX());
    EXPECT_TRUE(RegisterMyDLLs());
}

TEST(DocumentFont, TheStandInServesWhereIsocpeurIsMissing)
{
    if (!StandInInstalled() || QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fonts-osifont or fontconfig's tools are not installed (scripts/setup.sh installs them)";
    UserFolders user;
    ScriptedPrompter prompter;
    EXPECT_TRUE(InstallFont(user.places(), prompter)); // counts as present: no warning
    EXPECT_TRUE(prompter.shown().empty());
    QFile rule(FontAliasFile(user.places().fontConfigDir));
    ASSERT_TRUE(rule.open(QIODevice::ReadOnly));
    EXPECT_EQ(rule.readAll(), FontAliasRule(kStandIn));
    // This process draws ISOCPEUR with the stand-in at once ...
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("ISOCPEUR"), 14)).family(), kStandIn);
    // ... and every program reading the user's fontconfig rules takes it too.
    EXPECT_EQ(FontconfigMatch(user.config.path(), user.data.path()), kStandIn);
    // A second start finds the rule in place.
    EXPECT_TRUE(InstallFont(user.places(), prompter));
    EXPECT_TRUE(prompter.shown().empty());
}

// The cells keep asking for ISOCPEUR; LibreOffice, printing the workbook for a user with the
// alias, draws them with the stand-in.
TEST(DocumentFont, WorkbooksKeepIsocpeurAndPrintWithTheStandIn)
{
    if (!StandInInstalled())
        GTEST_SKIP() << "fonts-osifont is not installed (scripts/setup.sh installs it)";
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    UserFolders user;
    ScriptedPrompter prompter;
    ASSERT_TRUE(InstallFont(user.places(), prompter));

    const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(artifacts);
    const QString file = artifacts + QStringLiteral("/isocpeur-stand-in.xlsx");
    {
        Application app;
        WorkbookPtr book = app.WorkbooksAdd();
        WorksheetPtr ws = book->Worksheets(1);
        const Range cell = ws->Cells(2, 2);
        cell.set_Value(QStringLiteral("Перечень элементов АБВГ.468157.001ПЭ3"));
        cell.Font().set_Name(QStringLiteral("ISOCPEUR"));
        cell.Font().set_Size(14);
        ws->Columns(2).set_ColumnWidth(80);
        XlsxWriter::Save(*book, file);
    }
    EXPECT_EQ(XlsxReader::Load(file)->Worksheets(1)->EffectiveStyle(2, 2).fontName, QStringLiteral("ISOCPEUR"));

    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.config.path());
    convert.setProcessEnvironment(env);
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + user.data.filePath("lo-profile"),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                            QStringLiteral("--outdir"), artifacts, file});
    ASSERT_TRUE(convert.waitForFinished(180000));
    const QString pdf = artifacts + QStringLiteral("/isocpeur-stand-in.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(60000));
    const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(kStandIn, Qt::CaseInsensitive)) << listed.toStdString();
}

TEST(DocumentFont, ARealIsocpeurBesideTheProgramWins)
{
    if (!StandInInstalled() || QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fonts-osifont or fontconfig's tools are not installed (scripts/setup.sh installs them)";
    UserFolders user;
    ScriptedPrompter prompter;
    QFile source(StandInFile());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.fileName().toStdString();
    const QByteArray real = RenamedFont(source.readAll(), "ISOCPEUR");
    ASSERT_FALSE(real.isEmpty());
    QFile beside(user.app.filePath("isocpeur.ttf"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write(real);
    beside.close();
    // The alias of an earlier start without the real font is still there.
    QDir().mkpath(user.places().fontConfigDir);
    QFile rule(FontAliasFile(user.places().fontConfigDir));
    ASSERT_TRUE(rule.open(QIODevice::WriteOnly));
    rule.write(FontAliasRule(kStandIn));
    rule.close();

    EXPECT_TRUE(InstallFont(user.places(), prompter));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(QFile::exists(user.data.filePath("fonts/isocpeur.ttf")));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("ISOCPEUR"), 14)).family(), QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(FontconfigMatch(user.config.path(), user.data.path()), QStringLiteral("ISOCPEUR"));
    QFontDatabase::removeAllApplicationFonts(); // the real ISOCPEUR must not serve the tests after this one
}

// Debian's osifont draws "Э" and "э" as boxes; the program's own copy, made by the build,
// draws them, and stands in for ISOCPEUR in its place.
TEST(DocumentFont, TheProgramsOwnStandInDrawsEveryLetter)
{
    const QString made = QStringLiteral(ZK_BINARY_DIR "/bin/zorvik-lettering.ttf");
    if (!QFile::exists(made) || QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "the build made no lettering font (fonts-osifont and python3-fonttools missing)";
    const auto outline = [](const QString& file, QChar c) {
        QRawFont font(file, 100);
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
        return glyphs.isEmpty() ? 0 : font.pathForGlyph(glyphs[0]).elementCount();
    };
    const QString system = StandInFile();
    for (QChar c : {QChar(0x42D), QChar(0x44D)}) {
        if (!system.isEmpty()) {
            EXPECT_LE(outline(system, c), 5) << "osifont has drawn the letter; the copy may no longer be needed";
        }
        EXPECT_GT(outline(made, c), 10); // a curve and a bar, not a box
    }

    UserFolders user;
    ASSERT_TRUE(QFile::copy(made, user.app.filePath(QStringLiteral("zorvik-lettering.ttf"))));
    ScriptedPrompter prompter;
    EXPECT_TRUE(InstallFont(user.places(), prompter));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(QFile::exists(user.data.filePath(QStringLiteral("fonts/zorvik-lettering.ttf"))));
    QFile rule(FontAliasFile(user.places().fontConfigDir));
    ASSERT_TRUE(rule.open(QIODevice::ReadOnly));
    EXPECT_EQ(rule.readAll(), FontAliasRule(QStringLiteral("Zorvik Lettering")));
    EXPECT_EQ(FontconfigMatch(user.config.path(), user.data.path()), QStringLiteral("Zorvik Lettering"));
}
