// ---------------------------------------------------------------------------
// The progress line: the rate so far, and the time left at that rate.
// ---------------------------------------------------------------------------
#include "avance.h"

#include <cstdio>
#include <ostream>

// Counts finished shells and, when active, redraws one terminal line by returning to its start.
// Construction starts the clock, each Cuenta adds a shell, and Termina closes the line.
Avance::Avance(std::ostream& err, std::size_t total, bool activo)
    : err_(err), total_(total), activo_(activo), inicio_(std::chrono::steady_clock::now()),
      ultima_(inicio_) {}

void Avance::Cuenta() {
    ++hechas_;
    if (!activo_) return;
    const auto ahora = std::chrono::steady_clock::now();
    // Drawing waits for more than 200 ms since the last redraw, except that the final count is
    // drawn at once.
    if (ahora - ultima_ <= std::chrono::milliseconds(200) && hechas_ != total_) return;
    ultima_ = ahora;
    const double segundos = std::chrono::duration<double>(ahora - inicio_).count();
    const double ritmo = segundos > 0 ? double(hechas_) / segundos : 0;
    // Rounded to the nearest second: 8766 shells left at 812 a second is 10.8, shown as 0:11.
    const long resta = ritmo > 0 ? long(double(total_ - hechas_) / ritmo + 0.5) : 0;
    char t[128];
    std::snprintf(t, sizeof t, "\r%zu/%zu shells, %.0f shells/s, %ld:%02ld left ", hechas_, total_,
                  ritmo, resta / 60, resta % 60);
    err_ << t << std::flush;
}

void Avance::Termina() {
    if (activo_ && total_ > 0) err_ << '\n';
}
