// ---------------------------------------------------------------------------
// The CPUs this process may run on: its affinity mask, bounded by the CPU
// quota of its control group (cgroup v2 or v1) where one is set.
// ---------------------------------------------------------------------------
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The CPUs in the calling thread's affinity mask (at least 1).
int CpusDeAfinidad();

// The CPUs a quota of `cuota` microseconds in every `periodo` gives: rounded
// up, at least 1. Preconditions: cuota > 0, periodo > 0.
int CpusDeCuota(long long cuota, long long periodo);

// The smallest quota on the way from the process's control group up to the
// root of its hierarchy, in CPUs; nothing where none is set or the files are
// not there. `raiz` is put before every path read (/proc/self/cgroup,
// /proc/self/mountinfo and the cgroup files), "" for the system's own.
std::optional<int> CpusDeCgroup(const std::string& raiz = "");

// CpusDeAfinidad bounded by CpusDeCgroup: what the process may use now.
int CpusDelProceso();
