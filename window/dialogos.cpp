// ---------------------------------------------------------------------------
// DialogosQt: QMessageBox, QFileDialog and QDesktopServices behind Dialogos.
// ---------------------------------------------------------------------------
#include "dialogos.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include <stdexcept>

QList<FiltroArchivo> FiltrosDe(const QString& filtro) {
    const QStringList campos = filtro.split(QLatin1Char('|'));
    if (campos.size() % 2 != 0) throw std::invalid_argument("filter without its pattern");
    QList<FiltroArchivo> filtros;
    for (qsizetype i = 0; i < campos.size(); i += 2)
        filtros.append({campos[i], campos[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return filtros;
}

namespace {
// Hands the keyboard back to the window when a box closes. A window manager
// does that by itself; without one the focus would fall to the screen's root
// and the window would stay inactive, its text boxes never losing the focus.
struct DevuelveFoco {
    QWidget* ventana;
    ~DevuelveFoco() {
        if (ventana) ventana->activateWindow();
    }
};
} // namespace

Respuesta DialogosQt::Mensaje(const QString& texto, Botones botones) {
    QMessageBox caja(
        QMessageBox::NoIcon, QStringLiteral("Conchwright"), texto,
        botones == Botones::SiNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, ventana_);
    // Plain text keeps the leading blanks of the texts as they are.
    caja.setTextFormat(Qt::PlainText);
    const DevuelveFoco foco{ventana_};
    const int boton = caja.exec();
    if (botones == Botones::Aceptar) return Respuesta::Aceptar;
    return boton == QMessageBox::Yes ? Respuesta::Si : Respuesta::No;
}

std::optional<QString> DialogosQt::PideArchivo(TipoDialogo tipo, const QString& titulo,
                                               const QString& filtro) {
    QFileDialog dialogo(ventana_, titulo);
    // Qt's own dialog, because only its filter list can show a description
    // exactly as given (see below).
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(tipo == TipoDialogo::Guardar ? QFileDialog::AcceptSave
                                                       : QFileDialog::AcceptOpen);
    dialogo.setFileMode(tipo == TipoDialogo::Guardar ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
    const QList<FiltroArchivo> filtros = FiltrosDe(filtro);
    QStringList nombres;
    for (const FiltroArchivo& f : filtros) {
        QStringList patrones = f.patrones;
        // "*.*" means every file to the user; here it would hide the names
        // without a dot.
        for (QString& p : patrones)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        nombres.append(f.descripcion + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    dialogo.setNameFilters(nombres);
    // setNameFilters trims and simplifies what it shows (" 3D Studio file"
    // would lose its blank) and our patterns may differ from the description's
    // own: show each description as it stands. The dialog picks the patterns by
    // index, not by this text.
    if (auto* tipos = dialogo.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < tipos->count() && i < filtros.size(); ++i)
            tipos->setItemText(i, filtros[i].descripcion);
    dialogo.selectFile(QString());
    const DevuelveFoco foco{ventana_};
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

void DialogosQt::AbreDireccion(const QString& direccion) {
    QDesktopServices::openUrl(QUrl(direccion));
}
