#pragma once
#include <QString>
#include <QVariant>

namespace zk {

// A cell's value, or the result of a formula.
struct CellValue {
    enum Kind { Empty, Number, Text, Bool, Error };
    Kind kind = Empty;
    double number = 0; // Number; Bool as 0/1
    QString text;      // Text; Error: its code ("#REF!")

    static CellValue FromNumber(double v) { return {Number, v, {}}; }
    static CellValue FromText(QString s) { return {Text, 0, std::move(s)}; }
    static CellValue FromBool(bool b) { return {Bool, b ? 1.0 : 0.0, {}}; }
    static CellValue FromError(QString code) { return {Error, 0, std::move(code)}; }
    bool IsEmpty() const { return kind == Empty; }
    // As the automation interface hands values out: double, QString, bool or null.
    QVariant ToVariant() const;
};

// The text a value shows under a number format: "General", "@", "dd.mm.yy" (and the like
// date codes), "0", "0.00". Numbers use the decimal comma of the Russian locale the
// documents are made in; errors and truth values show as a Russian Excel shows them.
// date1904: date serials count from 1904-01-01 (the workbook's date system).
QString DisplayValue(const CellValue& v, const QString& numberFormat, bool date1904 = false);
// A number in the General format.
QString FormatGeneral(double v);
// A typed-in text that the sheet takes as a number (plain decimal with "," or "."-free
// digits, optional minus); nothing for every other text.
bool ParsePlainNumber(const QString& s, double* out);

} // namespace zk
