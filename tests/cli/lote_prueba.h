// ---------------------------------------------------------------------------
// Test helpers for batch and sweep: the built program run in a folder of its
// own, its exit status and standard error, and whole files.
// ---------------------------------------------------------------------------
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Resultado {
    int codigo = -1; // the exit status, or -1 when a signal ended it
    std::string error;
};

class CarpetaLote {
  public:
    CarpetaLote() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "lote-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp failed");
        ruta_ = plantilla;
    }
    ~CarpetaLote() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaLote(const CarpetaLote&) = delete;
    CarpetaLote& operator=(const CarpetaLote&) = delete;

    std::string Ruta(const std::string& nombre = "") const { return (ruta_ / nombre).string(); }

    void Escribe(const std::string& nombre, const std::string& datos) const {
        std::ofstream(Ruta(nombre), std::ios::binary) << datos;
    }
    std::string Lee(const std::string& nombre) const {
        std::ifstream in(Ruta(nombre), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Existe(const std::string& nombre) const { return std::filesystem::exists(Ruta(nombre)); }
    // The names in a folder of it, hidden ones included.
    std::set<std::string> Nombres(const std::string& carpeta = "") const {
        std::set<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(Ruta(carpeta)))
            n.insert(e.path().filename().string());
        return n;
    }

    // Starts the program in the folder, standard error into the file `error`.
    pid_t Lanza(const std::vector<std::string>& args) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(ruta_.c_str()) != 0) ::_exit(127);
            std::FILE* f = std::freopen("error", "w", stderr);
            if (!f) ::_exit(127);
            std::vector<char*> argv{const_cast<char*>(PROGRAMA_CLI)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PROGRAMA_CLI, argv.data());
            ::_exit(127);
        }
        return pid;
    }

    Resultado Espera(pid_t pid) const {
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        Resultado r{WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, Lee("error")};
        std::filesystem::remove(Ruta("error"));
        return r;
    }

    Resultado Corre(const std::vector<std::string>& args) const { return Espera(Lanza(args)); }

    // A shell command in the folder, for the tools around the program.
    int Shell(const std::string& orden) const {
        return std::system(("cd '" + ruta_.string() + "' && " + orden).c_str());
    }

    // The program under an address-space limit of mib MiB (ulimit -v, as
    // batch schedulers set one), stopped after `segundos`: a program that
    // hangs then ends as killed (-1).
    // Under the limit fontconfig may lack the memory to map its caches and
    // scan the fonts again, without the memory to open them: what it writes
    // then must not reach the machine's own cache, which every later program
    // reads. It writes to the first cache folder it may, here the test's own.
    Resultado CorreConLimite(int mib, const std::vector<std::string>& args, int segundos) const {
        Escribe("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                  Ruta("fontconfig") +
                                  "</cachedir><include>/etc/fonts/fonts.conf</include>"
                                  "</fontconfig>\n");
        std::string orden = "export FONTCONFIG_FILE='" + Ruta("fonts.conf") + "' && ulimit -v " +
                            std::to_string(mib * 1024) + " && exec timeout -s KILL " +
                            std::to_string(segundos) + " '" + PROGRAMA_CLI + "'";
        for (const std::string& a : args)
            orden += " '" + a + "'";
        const int estado = Shell(orden + " 2>error");
        return {WIFEXITED(estado) && WEXITSTATUS(estado) != 137 ? WEXITSTATUS(estado) : -1,
                Lee("error")};
    }

  private:
    std::filesystem::path ruta_;
};
