/*
 * Shows a modal dialog listing a workbook's sheets with their document and fill descriptions, so
 * the user can pick the sheet that Execute fills. The row named `current` starts selected,
 * otherwise the first row. A double click or the Choose button accepts and Cancel rejects.
 * chosen() then reads the sheet name from the current row.
 */
#include "ui/DocumentSheetDialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zk {

DocumentSheetDialog::DocumentSheetDialog(const QString& path, std::vector<DocumentSheetChoice> sheets,
                                         const QString& current, QWidget* parent)
    : QDialog(parent), m_sheets(std::move(sheets))
{
    setWindowTitle(QStringLiteral("Лист документа"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    lblBook = new QLabel(
        QStringLiteral("Книга: %1\nВыберите лист, который заполнит \"Выполнить\":").arg(QDir::toNativeSeparators(path)),
        this);
    lblBook->setTextFormat(Qt::PlainText);
    root->addWidget(lblBook);

    lstSheets = new QTreeWidget(this);
    lstSheets->setRootIsDecorated(false);
    lstSheets->setUniformRowHeights(true);
    lstSheets->setAllColumnsShowFocus(true);
    lstSheets->setHeaderLabels({QStringLiteral("Лист"), QStringLiteral("Документ"), QStringLiteral("\"Выполнить\"")});
    lstSheets->header()->setStretchLastSection(false);
    for (const DocumentSheetChoice& s : m_sheets) {
        auto* row = new QTreeWidgetItem(lstSheets, {s.name, s.what, s.fill});
        // Every matching name overrides the previous one, so with duplicate names the last match
        // becomes current.
        if (s.name == current)
            lstSheets->setCurrentItem(row);
    }
    // When nothing matched, the first row is selected. With no sheets at all nothing is current.
    if (!lstSheets->currentItem() && lstSheets->topLevelItemCount() > 0)
        lstSheets->setCurrentItem(lstSheets->topLevelItem(0));
    // Every text is read whole: the columns as wide as their widest text, the dialog as wide
    // as the columns (within the screen's room the window system leaves it).
    int width = 2 * lstSheets->frameWidth();
    for (int c = 0; c < lstSheets->columnCount(); ++c) {
        lstSheets->resizeColumnToContents(c);
        // Each column gets 16 px of room beyond its widest text, and the sum sets the list's
        // minimum width.
        lstSheets->setColumnWidth(c, lstSheets->columnWidth(c) + 16);
        width += lstSheets->columnWidth(c);
    }
    // The list leaves room for 3 to 12 rows: 20 sheets get 12 rows of height, one sheet gets 3.
    const int rows = std::clamp(lstSheets->topLevelItemCount(), 3, 12);
    // sizeHintForRow returns -1 when there are no rows, so the font height plus 4 is used instead.
    const int rowHeight = lstSheets->sizeHintForRow(0) > 0 ? lstSheets->sizeHintForRow(0) : fontMetrics().height() + 4;
    lstSheets->setMinimumSize(width + 4, lstSheets->header()->sizeHint().height() + rows * rowHeight + 8);
    root->addWidget(lstSheets, 1);
    connect(lstSheets, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdChoose = new QPushButton(QStringLiteral("&Выбрать"), this);
    // Being the default button, Choose accepts the dialog when Enter is pressed.
    cmdChoose->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(cmdChoose);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdChoose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString DocumentSheetDialog::chosen() const
{
    const QTreeWidgetItem* row = lstSheets->currentItem();
    // An empty string is returned when no row is current, as happens with an empty sheet list.
    return row ? row->text(0) : QString();
}

} // namespace zk
