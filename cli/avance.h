// ---------------------------------------------------------------------------
// The progress line of a long job on a terminal: "1234/10000 shells,
// 812 shells/s, 0:11 left", redrawn over itself.
// ---------------------------------------------------------------------------
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>

class Avance {
  public:
    // A line for total shells on err when activo (err is a terminal), else nothing.
    Avance(std::ostream& err, std::size_t total, bool activo);
    // One shell more done: the line is redrawn at most five times a second,
    // and for the last one.
    void Cuenta();
    // Ends the line, if one was drawn.
    void Termina();

  private:
    std::ostream& err_;
    std::size_t total_, hechas_ = 0;
    bool activo_;
    std::chrono::steady_clock::time_point inicio_, ultima_;
};
