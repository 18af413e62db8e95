#pragma once
// The main window of the example program with its panels, what the user's mouse does on its
// component and variant lists, and every stored text of every component, to compare.
#include "ExampleProgram.h"

#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zk::test {

// Everything of a component that an edit could change: its texts and its card values.
inline QStringList Texts(const clsAttrComp& c)
{
    QStringList t{c.aTitle(), c.aType1(), c.aSType(), c.aValueUntrimmed(), c.aAddit(), c.aDocum(), c.aNote()};
    for (const QString& s : c.GetArrayAttrInSch())
        t << s;
    for (const QString& s : c.GetArrayAttrPins())
        t << s;
    return t;
}

class ExampleWindow {
public:
    // `name` makes the settings' application name of the test its own.
    explicit ExampleWindow(const QString& name) : program(name) {}

    // Starts the program on the first design; a missing window or panel fails the test.
    void OpenWindow()
    {
        main = program.Open();
        ASSERT_NE(main, nullptr);
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        ASSERT_NE(panels, nullptr);
        vars = panels->variantsPanel();
        attr = panels->attributePanel();
        cards = panels->cardPanel();
        stamp = panels->titleBlockPanel();
        rec = panels->recordRowsPanel();
        ASSERT_TRUE(vars && attr && cards && stamp && rec);
    }

    QTreeWidgetItem* Row(const QString& refDes) const { return main->RowByKey(QStringLiteral("k") + refDes); }

    // A left click in the name column of the row, as the user's mouse gives it (with Ctrl
    // held, the row joins the selection).
    void ClickRow(const QString& refDes, Qt::KeyboardModifiers keys = {})
    {
        QTreeWidgetItem* row = Row(refDes);
        ASSERT_NE(row, nullptr) << refDes.toStdString();
        main->lvComp->scrollToItem(row);
        const QRect r = main->lvComp->visualItemRect(row);
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, keys,
                          QPoint(r.left() + main->lvComp->columnWidth(0) + 10, r.center().y()));
    }

    // A left click on the row's check box (selection mode).
    void ClickCheckBox(const QString& refDes)
    {
        QTreeWidgetItem* row = Row(refDes);
        ASSERT_NE(row, nullptr) << refDes.toStdString();
        main->lvComp->scrollToItem(row);
        const QRect r = main->lvComp->visualItemRect(row);
        const QStyle* style = main->lvComp->style();
        const int x = r.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1
                      + style->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        QApplication::processEvents();
    }

    int EntryOf(const QString& number) const
    {
        const auto& entries = vars->variants().entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].number == number)
                return static_cast<int>(i);
        ADD_FAILURE() << "no variant entry " << number.toStdString();
        return 0;
    }

    // A click on the entry's code, away from its check box.
    void ClickEntry(const QString& number)
    {
        QTreeWidgetItem* item = vars->list()->topLevelItem(EntryOf(number));
        const QRect r = vars->list()->visualItemRect(item);
        QTest::mouseClick(vars->list()->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + vars->list()->columnWidth(0) + 5, r.center().y()));
    }

    void TickEntry(const QString& number, bool on)
    {
        vars->list()->topLevelItem(EntryOf(number))->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    QList<QStringList> AllTexts() const
    {
        QList<QStringList> all;
        for (const auto& c : main->session().model().garrComps)
            all << (c ? Texts(*c) : QStringList());
        return all;
    }

    // Every component's membership: the variants its note names, and for each variant of the
    // example and a spare one whether the window ticks it there.
    QList<QStringList> Memberships() const
    {
        QList<QStringList> all;
        for (const auto& c : main->session().model().garrComps) {
            QStringList m{c ? c->StrVarNums() : QString()};
            for (const char* v : {"00", "01", "02", "03", "04"})
                m << (c && c->ComponentChecked(QString::fromLatin1(v)) ? QStringLiteral("1") : QStringLiteral("0"));
            all << m;
        }
        return all;
    }

    const clsAttrComp& Comp(int index) const { return *main->session().model().garrComps.at(size_t(index)); }

    ExampleProgram program;
    frmMain* main = nullptr;
    VariantsPanel* vars = nullptr;
    AttributePanel* attr = nullptr;
    CardGridPanel* cards = nullptr;
    TitleBlockPanel* stamp = nullptr;
    RecordRowsPanel* rec = nullptr;
};

} // namespace zk::test
