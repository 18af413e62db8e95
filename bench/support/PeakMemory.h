#pragma once
// The process's peak and present resident memory, for the benchmarks' peak_MB and
// resident_MB counters (Linux).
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

// A line "<field>: <n> kB" of the process's status, in MiB.
inline double StatusMb(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The peak resident memory since the last ResetPeak, in MiB.
inline double PeakMb() { return StatusMb("VmHWM"); }

// The resident memory now, in MiB, once the allocator has handed back what it keeps free:
// what stays after a step, such as a loaded design.
inline double ResidentMb()
{
    malloc_trim(0);
    return StatusMb("VmRSS");
}

} // namespace zk::bench
