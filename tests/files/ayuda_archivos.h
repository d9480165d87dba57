// ---------------------------------------------------------------------------
// Test helpers for the file layer: a fresh folder per test, whole-file reads
// and writes, and a file-size limit that makes a write fail even for root.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>

// Every entry's name in a folder, hidden ones included, so a stray temporary shows.
inline std::set<std::string> Entradas(const std::string& carpeta) {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        n.insert(e.path().filename().string());
    return n;
}

// A folder of its own under the system's temporary folder, removed at the end.
class CarpetaTemporal {
  public:
    CarpetaTemporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "concha-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp failed");
        ruta_ = plantilla;
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    std::string Ruta(const std::string& nombre) const { return (ruta_ / nombre).string(); }
    std::string Ruta() const { return ruta_.string(); }
    std::set<std::string> Nombres() const { return Entradas(ruta_.string()); }

  private:
    std::filesystem::path ruta_;
};

inline std::string LeeArchivo(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + ruta);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void EscribeArchivo(const std::string& ruta, const std::string& datos) {
    std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
    out << datos;
    if (!out) throw std::runtime_error("cannot write " + ruta);
}

// While alive, no file of this process may grow beyond `bytes`: a write past it
// fails with EFBIG (SIGXFSZ is ignored meanwhile). Permissions do not stop root.
class LimiteTamano {
  public:
    explicit LimiteTamano(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nuevo = antes_;
        nuevo.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &nuevo) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~LimiteTamano() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;

  private:
    rlimit antes_{};
    void (*senal_)(int);
};

// Runs f, which must throw ErrorArchivo, and hands the error back for checks.
template <class F> ErrorArchivo Falla(F&& f) {
    try {
        f();
    } catch (const ErrorArchivo& e) {
        return e;
    }
    ADD_FAILURE() << "no ErrorArchivo was thrown";
    return ErrorArchivo("(nothing thrown)", -1);
}
