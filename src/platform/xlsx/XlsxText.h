#pragma once
#include <QByteArray>
#include <QString>

// Texts as the parts of an .xlsx file hold them. XML cannot carry every character a text
// of the program may hold (control characters, U+FFFE, U+FFFF, half of a surrogate pair);
// the format's strings have their own escape for them, "_xHHHH_", which its readers decode.
// Every part the writer makes, and every text it hands to libxlsxwriter (which escapes only
// XML's markup characters), goes through here.
namespace zk::xlsxtext {

enum class Markup {
    None,      // the format's escape only: for texts libxlsxwriter puts into attributes itself
    Content,   // element text: & < > as references too
    Attribute, // attribute value: & < > " as references too
};

// Appends `text` as UTF-8: what XML cannot hold, and what XML readers would fold (a
// carriage return; in an attribute tab and line feed too), as "_xHHHH_"; a literal "_x" +
// four hex digits + "_" with its underscore escaped ("_x005F_"), so that it reads back as
// it was typed.
void AppendEscaped(QByteArray& out, QStringView text, Markup markup);
// The same for libxlsxwriter, as UTF-8 it takes as it is.
QByteArray Escaped(QStringView text);

// Where the escape is not read (sheet names, which Excel keeps free of control characters),
// each control character (tab and line breaks too) and each other character XML cannot
// hold is replaced by `with`.
QString WithoutForbidden(QStringView text, QChar with);
// A relationship's target (an address, where the escape is not read either): control
// characters as %HH, the form an address gives them; the other characters XML cannot hold
// as U+FFFD.
QString AddressForXml(QStringView address);

} // namespace zk::xlsxtext
