// ---------------------------------------------------------------------------
// Build tool: draws the program's scalable icon as the PNG sizes of the
// hicolor theme, so that the pictures never drift from the SVG.
// Usage: concha_iconos ICON.svg FOLDER SIZE...  writes FOLDER/SIZE.png
// ---------------------------------------------------------------------------
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: concha_iconos ICON.svg FOLDER SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::cerr << "concha_iconos: " << argv[1] << ": not a readable SVG\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int lado = std::atoi(argv[i]);
        if (lado <= 0) {
            std::cerr << "concha_iconos: bad size '" << argv[i] << "'\n";
            return 2;
        }
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter pintor(&imagen);
            pintor.setRenderHint(QPainter::Antialiasing);
            svg.render(&pintor);
        }
        const std::string ruta = std::string(argv[2]) + '/' + argv[i] + ".png";
        if (!imagen.save(QString::fromLocal8Bit(ruta.c_str()), "PNG")) {
            std::cerr << "concha_iconos: " << ruta << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
