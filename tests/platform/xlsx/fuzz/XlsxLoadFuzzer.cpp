// libFuzzer entry for the .xlsx loader: any bytes must load or fail with SheetError,
// never crash, hang or leak.
#include <QCoreApplication>
#include <cstdint>

#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxReader.h"

namespace {

zk::XlsxLimits FuzzLimits()
{
    // Tighter than the defaults so that one input stays fast under the sanitizers.
    zk::XlsxLimits l;
    l.maxEntrySize = 32LL << 20;
    l.maxTotalSize = 64LL << 20;
    l.maxSharedStrings = 100000;
    return l;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv); // image plugins are found through it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const zk::XlsxLimits limits = FuzzLimits();
    try {
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        zk::XlsxReader::LoadFromMemory(bytes, QStringLiteral("fuzz.xlsx"), limits);
    } catch (const zk::SheetError&) {
    }
    return 0;
}
