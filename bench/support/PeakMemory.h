#pragma once
// The process's peak resident memory, for the benchmarks' peak_MB counters (Linux).
#include <QFile>

#include <malloc.h>

#include <fstream>
#include <string>

namespace zk::bench {

// Starts a new peak: the allocator hands back the free memory it keeps (left over from
// earlier runs, it would count in the new peak), and the kernel forgets the high-water mark.
inline void ResetPeak()
{
    malloc_trim(0);
    std::ofstream(std::string("/proc/self/clear_refs")) << "5";
}

// The peak resident memory since the last ResetPeak, in MiB.
inline double PeakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

} // namespace zk::bench
