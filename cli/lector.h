// ---------------------------------------------------------------------------
// The cursor over one command's arguments, and the strict readers of the
// values that options take.
// ---------------------------------------------------------------------------
#pragma once

#include "errores_trabajo.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Walks the arguments of one command. Precondition: args outlives it.
class Lector {
  public:
    Lector(const std::vector<std::string>& args, std::size_t desde) : args_(args), i_(desde) {}

    bool Quedan() const { return i_ < args_.size(); }
    // Precondition: Quedan().
    const std::string& Siguiente() {
        assert(Quedan());
        return args_[i_++];
    }
    // The next argument as the value of opcion; throws ErrorUso if there is none.
    const std::string& Valor(const std::string& opcion);

  private:
    const std::vector<std::string>& args_;
    std::size_t i_;
};

// The whole argument as a decimal number, not just a leading part of it as
// the text boxes accept; empty if it is anything else.
std::optional<double> Numero(const std::string& texto);

// A typed value or option as a message shows it: cut to 40 characters with
// "..." like the excerpts of a file's line, odd bytes escaped.
std::string Cita(const std::string& t);

// t as a whole number from minimo to maximo; otherwise throws ErrorUso saying
// that opcion "needs a whole number of <que> from <minimo> to <maximo>".
int Entero(const std::string& opcion, const std::string& t, int minimo, int maximo,
           const std::string& que);
