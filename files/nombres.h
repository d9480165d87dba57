// ---------------------------------------------------------------------------
// Names as the formats can carry them: one line of valid UTF-8, and that as
// XML character data.
// ---------------------------------------------------------------------------
#pragma once

#include <string>
#include <string_view>

// s with every byte that is not part of valid UTF-8, and every control
// character (below U+0020, and U+007F), as '?': one line that any format can hold.
std::string TextoSeguro(std::string_view s);
// TextoSeguro(s) with the five markup characters as entities, for XML 1.0.
std::string TextoXml(std::string_view s);
