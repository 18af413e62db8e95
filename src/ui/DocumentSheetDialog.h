#pragma once
#include <QDialog>

#include <vector>

#include "documents/PreparedSheets.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zk {

// The choice of the sheet of a document workbook that the next build fills: every sheet of
// the workbook with what it is and what "Выполнить" would do to it, the chosen one current.
// The stand-in for activating a sheet in the spreadsheet program.
class DocumentSheetDialog : public QDialog {
    Q_OBJECT
public:
    DocumentSheetDialog(const QString& path, std::vector<DocumentSheetChoice> sheets, const QString& current,
                        QWidget* parent = nullptr);

    // The sheet chosen (its name); the current one until the user chooses another.
    QString chosen() const;

    QLabel* lblBook = nullptr;
    QTreeWidget* lstSheets = nullptr;
    QPushButton* cmdChoose = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    std::vector<DocumentSheetChoice> m_sheets;
};

} // namespace zk
