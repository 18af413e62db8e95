// The settings dialog and the login as a user first sees them: on a virtual X server at
// 96 dpi. Every tab and the login are left in test-artifacts/ to be looked at.
#include "refdb/RefDbTestSupport.h"
#include "support/EventLoopWait.h"

#include "model/clsAttrComp.h"
#include "settings/LoginPhrase.h"
#include "session/ProgramContext.h"
#include "ui/frmLogin.h"
#include "ui/frmSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

namespace zk {
namespace {

class SettingsOnScreen : public RefDbTest {
protected:
    void SetUp() override
    {
        // The platform check comes before the base SetUp, so no database is prepared on a run that
        // is skipped; only the xcb platform passes, so the offscreen platform skips too.
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        RefDbTest::SetUp();
        clsPCADMSEDB& db = Db();
        // Four character kinds go into PCBCHARS under CHR; the dialog's cboChar later picks "C"
        // from them.
        for (const char* kind : {"C", "DA", "R", "VD"})
            db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QString::fromLatin1(kind), kCmpu,
                              kUser);
        // The title attribute of kind C holds three titles joined by CR LF, one per line.
        db.AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("C"), QStringLiteral("TIT"),
                          QStringLiteral("Конденсатор\r\nКонденсатор оксидный\r\nКонденсатор керамический"), kCmpu,
                          kUser);
        db.FailureRateUpdate(QStringLiteral("Конденсатор К10-17б 0,1 мкФ"), QStringLiteral("~2,5000"), kCmpu, kUser);
        ctx = std::make_unique<ProgramContext>(prompter, SettingsStore::AtFile(tmp.path() + QStringLiteral("/zk.ini")),
                                               QStringLiteral("zk"), appDir);
        ctx->goPCADMSEDB = NewObject();
        ctx->gsNaimDB = QStringLiteral("DATABASE.mdb");
        ctx->gsUserName = QStringLiteral("ivanov");
        ctx->settings.gbReliabilityCalculate = true;
        ctx->gnSettsAttrIndex = 0;
        ctx->model = std::make_shared<ModelContext>();
        // Four components: C1 matches the failure-rate entry's part name, and X1 has an empty
        // value.
        const char* comps[][3] = {{"C1", "Конденсатор", "К10-17б 0,1 мкФ"},
                                  {"R1", "Резистор", "С2-33Н-0,125 1 кОм ±5 %"},
                                  {"DA1", "Микросхема", "К140УД7"},
                                  {"X1", "No Title", ""}};
        for (const auto& c : comps) {
            auto a = std::make_unique<clsAttrComp>();
            a->set_aRefDes(QString::fromUtf8(c[0]));
            a->set_aTitle(QString::fromUtf8(c[1]));
            a->set_aValue(QString::fromUtf8(c[2]));
            ctx->model->garrComps.push_back(std::move(a));
        }
        // ZK_BINARY_DIR is fixed at build time; mkpath also creates missing parent folders and
        // succeeds when the folder already exists.
        artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(artifacts);
    }

    // Every shown caption and text box has the room its text needs.
    static void ExpectTextsWhole(QWidget* page, const QString& where)
    {
        // findChildren searches recursively, so widgets inside nested group boxes are checked too;
        // hidden widgets are skipped because their geometry is not laid out for the page shown.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            // A line edit needs 8 px beyond its text's advance for frame and padding: text 100 px
            // wide needs a box at least 108 px wide.
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 8)
                    << where.toStdString() << ": " << box->text().toStdString();
            }
            // A push button's own minimum is a wide standard width; its text is what must fit.
            const int needed = qobject_cast<QPushButton*>(w)
                                   ? w->fontMetrics().horizontalAdvance(qobject_cast<QPushButton*>(w)->text()) + 6
                                   : w->minimumSizeHint().width();
            // Line edits are neither buttons nor labels, so only the check above applies to them;
            // labels and check boxes are held to their own minimumSizeHint width.
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
                EXPECT_GE(w->width(), needed)
                    << where.toStdString() << ": " << w->metaObject()->className() << " "
                    << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                          : qobject_cast<QLabel*>(w)->text())
                           .toStdString();
            }
        }
    }

    // The dialog and login keep references into ctx, so it must outlive them; they are locals of
    // the test body and are destroyed first.
    std::unique_ptr<ProgramContext> ctx;
    QString artifacts;
};

TEST_F(SettingsOnScreen, EveryTabAndTheLogin)
{
    const QString phraseFile = tmp.path() + QStringLiteral("/login.conf");
    QString error;
    // Writes a login phrase file in the temporary folder; the phrase object reads it for the
    // current user's uid.
    ASSERT_TRUE(LoginPhrase::WriteFile(phraseFile, QStringLiteral("x"), error, 1000));
    LoginPhrase phrase(phraseFile, ::getuid());
    frmSettings dialog(*ctx, phrase, nullptr, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Widths are only comparable with what a user sees at 96 dpi.
    EXPECT_EQ(dialog.logicalDpiX(), 96);
    // Kind C is chosen before the tabs are walked, so each tab's screenshot shows the state that
    // selection leaves.
    dialog.cboChar->setCurrentText(QStringLiteral("C"));
    for (int tab = 0; tab < dialog.tsSetts->count(); ++tab) {
        dialog.tsSetts->setCurrentIndex(tab);
        // Without waiting for the new page to show, every child would still be hidden and skipped
        // by the check.
        EXPECT_TRUE(test::Settle([&] { return dialog.tsSetts->currentWidget()->isVisible(); }));
        ExpectTextsWhole(dialog.tsSetts->currentWidget(), dialog.tsSetts->tabText(tab));
        // Screenshots are numbered from 1: settings-tab-1.png is the first tab.
        EXPECT_TRUE(dialog.grab().save(artifacts + QStringLiteral("/settings-tab-%1.png").arg(tab + 1)));
    }
    ASSERT_EQ(dialog.lvFr->topLevelItemCount(), 3);

    // The login is a child of the dialog and receives references to the context's login flag and
    // user name.
    frmLogin login(phrase, ctx->gbLoginPassed, ctx->gsUserName, &dialog);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    QTest::keyClicks(login.txtPassword, QStringLiteral("secret"));
    EXPECT_TRUE(test::WaitForQueued()); // the layouts that follow the typing
    ExpectTextsWhole(&login, QStringLiteral("login"));
    EXPECT_TRUE(login.grab().save(artifacts + QStringLiteral("/settings-login.png")));
}

} // namespace
} // namespace zk
