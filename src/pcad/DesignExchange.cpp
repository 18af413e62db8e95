#include "pcad/DesignExchange.h"

#include <QCoreApplication>

namespace zk {

void DesignExchange::TurnMessageLoop() const
{
    if (messageLoopTurn)
        messageLoopTurn();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace zk
