#pragma once
// Comparing our code with a peer in one benchmark: the two run by turns, one of each per
// iteration (ours, peer, ours, peer ...), so that the machine's noise of the moment falls on
// both alike instead of on whichever ran later.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

namespace zk::bench {

// The wall time of `work`, in seconds.
template <class Work>
double SecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `ours` and `peer` each run once per iteration and give the seconds their measured part
// took (setting up, outside the part, is theirs to leave out). The benchmark's time is ours
// (register it with UseManualTime()); peer_ms is the peer's mean and ratio ours / peer over
// all turns. Each side starts from an allocator that keeps no free memory, as the peak
// reading leaves ours, so that neither reuses pages the other had faulted in.
template <class Ours, class Peer>
void AlternateWithPeer(benchmark::State& state, Ours&& ours, Peer&& peer)
{
    double oursTotal = 0, peerTotal = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double a = ours();
        malloc_trim(0);
        const double b = peer();
        oursTotal += a;
        peerTotal += b;
        state.SetIterationTime(a);
    }
    const auto turns = static_cast<double>(state.iterations());
    state.counters["peer_ms"] = turns > 0 ? peerTotal / turns * 1000 : 0;
    state.counters["ratio"] = peerTotal > 0 ? oursTotal / peerTotal : 0;
}

} // namespace zk::bench
