#pragma once
#include "support/BookFixture.h"

namespace zk::test {

// A fresh application with one workbook and its first sheet.
class SheetTest : public BookTest {
protected:
    QString T(const QString& a) { return ws->GetRange(a).Text().value_or(QStringLiteral("<null>")); }
};

} // namespace zk::test
