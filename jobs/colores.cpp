// ---------------------------------------------------------------------------
// ColorDeTexto, by Qt's own list of names.
// ---------------------------------------------------------------------------
#include "colores.h"

#include <QColor>
#include <QString>

#include <stdexcept>

// Checks the text's form before Qt parses it, so Qt's other spellings, such as #rgb or #aarrggbb,
// are refused, and then turns away any colour that is not fully opaque.
std::uint32_t ColorDeTexto(const std::string& t) {
    const QString nombre = QString::fromStdString(t);
    const bool hex = nombre.size() == 7 && nombre.startsWith(QLatin1Char('#')) &&
                     QColor::isValidColorName(nombre);
    if (!hex && !QColor::colorNames().contains(nombre, Qt::CaseInsensitive))
        throw std::invalid_argument("needs a colour name or #rrggbb");
    const QColor color = QColor::fromString(nombre);
    if (color.alpha() != 255) throw std::invalid_argument("needs an opaque colour");
    // QColor::rgb carries alpha in its top byte: #4682b4 comes as 0xFF4682B4 and leaves as
    // 0x4682B4.
    return color.rgb() & 0xFFFFFF;
}
