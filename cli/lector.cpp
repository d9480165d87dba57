// ---------------------------------------------------------------------------
// Lector and the strict number readers of the command line.
// ---------------------------------------------------------------------------
#include "lector.h"

#include "argumentos.h"
#include "texto.h"

#include <charconv>
#include <climits>

const std::string& Lector::Valor(const std::string& opcion) {
    // Siguiente only asserts that an argument is left, so this test must come first. The next
    // argument is taken even if it starts with a dash, as -0.5 does.
    if (!Quedan()) throw ErrorUso(opcion + " needs a value");
    return Siguiente();
}

std::optional<double> Numero(const std::string& texto) {
    // Empty text has its own test, since a length of 0 would equal its size.
    if (texto.empty() || LargoNumero(texto) != texto.size()) return std::nullopt;
    return LeeNumero(texto);
}

std::string Cita(const std::string& t) {
    return TextoVisible(t, 40);
}

int Entero(const std::string& opcion, const std::string& t, int minimo, int maximo,
           const std::string& que) {
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars reads 12x as 12 and leaves ptr at the x, so the end is compared too; empty text,
    // a leading + or blank, or overflow sets ec.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || n < minimo || n > maximo)
        throw ErrorUso(opcion + " needs a whole number of " + que + " from " +
                       std::to_string(minimo) + " to " + std::to_string(maximo) + ", not '" +
                       Cita(t) + "'");
    return n;
}
