// ---------------------------------------------------------------------------
// A colour as a front end takes it: a name or #rrggbb, opaque.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <string>

// A Qt colour name ("ivory", "steelblue") or #rrggbb, as 0xRRGGBB. Throws
// std::invalid_argument "needs a colour name or #rrggbb" or "needs an opaque
// colour" (the pictures are opaque: "transparent" would come out black).
std::uint32_t ColorDeTexto(const std::string& t);
