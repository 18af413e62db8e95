#include "platform/desktop/Clock.h"

#include <QLocale>

namespace zk {

QString ShortDateText(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

} // namespace zk
