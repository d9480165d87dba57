// ---------------------------------------------------------------------------
// CpusDelProceso: sched_getaffinity, and the quota files that the control
// group's hierarchy mounted in /proc/self/mountinfo holds for its path.
// ---------------------------------------------------------------------------
#include "cpus.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::string> Parte(std::string_view s, char separador) {
    std::vector<std::string> partes;
    for (;;) {
        const std::size_t k = s.find(separador);
        partes.emplace_back(s.substr(0, k));
        if (k == std::string_view::npos) return partes;
        s.remove_prefix(k + 1);
    }
}

std::optional<long long> Numero(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.remove_suffix(1);
    long long n = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return n;
}

// The file's text; "" when it cannot be read. Throws std::bad_alloc, which
// a stream's operator<< would swallow.
std::string Texto(const std::string& ruta) {
    std::ifstream f(ruta);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A hierarchy: where it is mounted, the part of the tree the mount shows,
// and the process's path in it.
struct Jerarquia {
    std::string punto, raizMontaje, ruta;
    bool v2 = false;
};

// The quota that one folder's files set, in CPUs.
std::optional<int> CuotaEn(const std::string& carpeta, bool v2) {
    if (v2) {
        // "max 100000" without a quota, "150000 100000" with one.
        const std::vector<std::string> campos = Parte(Texto(carpeta + "/cpu.max"), ' ');
        if (campos.size() != 2) return std::nullopt;
        const std::optional<long long> cuota = Numero(campos[0]), periodo = Numero(campos[1]);
        if (!cuota || !periodo || *cuota <= 0 || *periodo <= 0) return std::nullopt;
        return CpusDeCuota(*cuota, *periodo);
    }
    const std::optional<long long> cuota = Numero(Texto(carpeta + "/cpu.cfs_quota_us")),
                                   periodo = Numero(Texto(carpeta + "/cpu.cfs_period_us"));
    if (!cuota || !periodo || *cuota <= 0 || *periodo <= 0) return std::nullopt; // -1: none
    return CpusDeCuota(*cuota, *periodo);
}

// The hierarchies that can hold a CPU quota: cgroup2, and v1's cpu controller.
std::vector<Jerarquia> Jerarquias(const std::string& raiz) {
    std::string v2, v1;
    for (const std::string& l : Parte(Texto(raiz + "/proc/self/cgroup"), '\n')) {
        const std::vector<std::string> c = Parte(l, ':');
        if (c.size() < 3) continue;
        const std::size_t dos = l.find(':', l.find(':') + 1);
        const std::string ruta = l.substr(dos + 1);
        if (c[0] == "0" && c[1].empty()) v2 = ruta;
        for (const std::string& controlador : Parte(c[1], ','))
            if (controlador == "cpu") v1 = ruta;
    }
    std::vector<Jerarquia> j;
    for (const std::string& l : Parte(Texto(raiz + "/proc/self/mountinfo"), '\n')) {
        const std::size_t guion = l.find(" - ");
        if (guion == std::string::npos) continue;
        const std::vector<std::string> izq = Parte(l.substr(0, guion), ' ');
        const std::vector<std::string> der = Parte(l.substr(guion + 3), ' ');
        if (izq.size() < 5 || der.size() < 3) continue;
        if (der[0] == "cgroup2" && !v2.empty()) j.push_back({izq[4], izq[3], v2, true});
        if (der[0] == "cgroup" && !v1.empty())
            for (const std::string& opcion : Parte(der[2], ','))
                if (opcion == "cpu") j.push_back({izq[4], izq[3], v1, false});
    }
    return j;
}

} // namespace

int CpusDeAfinidad() {
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* mascara = CPU_ALLOC(cpus);
        if (!mascara) return 1;
        const std::size_t tamano = CPU_ALLOC_SIZE(cpus);
        const int r = sched_getaffinity(0, tamano, mascara);
        const int cuenta = r == 0 ? CPU_COUNT_S(tamano, mascara) : 0;
        CPU_FREE(mascara);
        if (r == 0) return std::max(1, cuenta);
        if (errno != EINVAL) return 1;
    }
    return 1;
}

int CpusDeCuota(long long cuota, long long periodo) {
    return int(std::max(1LL, (cuota + periodo - 1) / periodo));
}

std::optional<int> CpusDeCgroup(const std::string& raiz) {
    std::optional<int> menor;
    for (const Jerarquia& j : Jerarquias(raiz)) {
        // Inside a container the mount shows only the process's own part of
        // the tree, and the path may lie outside it: then it is the mount's top.
        const std::string& r = j.raizMontaje;
        std::string relativa;
        if (r == "/")
            relativa = j.ruta == "/" ? "" : j.ruta;
        else if (j.ruta == r || j.ruta.starts_with(r + "/"))
            relativa = j.ruta.substr(r.size());
        const std::string tope = raiz + j.punto;
        for (std::string carpeta = tope + relativa;;) {
            if (const std::optional<int> c = CuotaEn(carpeta, j.v2))
                menor = std::min(menor.value_or(*c), *c);
            if (carpeta.size() <= tope.size()) break;
            carpeta.erase(carpeta.rfind('/'));
        }
    }
    return menor;
}

int CpusDelProceso() {
    const int afinidad = CpusDeAfinidad();
    return std::min(afinidad, CpusDeCgroup().value_or(afinidad));
}
