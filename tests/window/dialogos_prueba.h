// ---------------------------------------------------------------------------
// DialogosPrueba: answers the window's boxes and file dialogs from queues and
// keeps what they were asked to show; and the QApplication the tests share.
// ---------------------------------------------------------------------------
#pragma once

#include "dialogos.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct CajaMostrada {
    QString texto;
    Botones botones;
    QString detalle;
};

struct DialogoPedido {
    TipoDialogo tipo;
    QString titulo;
    QString filtro;
};

class DialogosPrueba : public Dialogos {
  public:
    // A box without a queued answer is answered OK, or No when it asks.
    using Dialogos::Mensaje;
    Respuesta Mensaje(const QString& texto, Botones botones, const QString& detalle) override {
        cajas.push_back({texto, botones, detalle});
        if (alMostrar) alMostrar();
        if (botones == Botones::Aceptar) return Respuesta::Aceptar;
        if (respuestas.empty()) return Respuesta::No;
        const Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    // A dialog without a queued answer is cancelled.
    std::optional<QString> PideArchivo(TipoDialogo tipo, const QString& titulo,
                                       const QString& filtro) override {
        dialogos.push_back({tipo, titulo, filtro});
        if (archivos.empty()) return std::nullopt;
        const std::optional<QString> r = archivos.front();
        archivos.pop_front();
        return r;
    }
    // The same queue of files; the filter entry reported comes from `filtros`,
    // the first entry when none is queued.
    std::optional<ArchivoElegido> PideArchivoYFiltro(TipoDialogo tipo, const QString& titulo,
                                                     const QString& filtro) override {
        dialogos.push_back({tipo, titulo, filtro});
        if (archivos.empty()) return std::nullopt;
        const std::optional<QString> ruta = std::move(archivos.front());
        archivos.pop_front();
        if (!ruta) return std::nullopt;
        ArchivoElegido elegido{*ruta, 0};
        if (!filtros.empty()) {
            elegido.filtro = filtros.front();
            filtros.pop_front();
        }
        return elegido;
    }
    // The printing dialog: answered from `impresiones`, cancelled when none is queued.
    std::optional<Impresion> PideImpresion(const Impresion& inicial) override {
        impresionesPedidas.push_back(inicial);
        if (impresiones.empty()) return std::nullopt;
        const std::optional<Impresion> r = impresiones.front();
        impresiones.pop_front();
        return r;
    }
    // The box of Save picture in a view: answered from `enVista`, cancelled
    // when none is queued.
    std::optional<DibujoEnVista> PideDibujoEnVista(const DibujoEnVista& inicial) override {
        enVistaPedidos.push_back(inicial);
        if (enVista.empty()) return std::nullopt;
        const std::optional<DibujoEnVista> r = enVista.front();
        enVista.pop_front();
        return r;
    }
    void AbreDireccion(const QString& direccion) override { direcciones.push_back(direccion); }
    void MuestraMedidas(const QList<std::pair<QString, QString>>& filas,
                        const QString& copia) override {
        medidas.push_back({filas, copia});
    }

    std::deque<Respuesta> respuestas;
    std::deque<std::optional<QString>> archivos;
    std::deque<int> filtros;
    std::deque<std::optional<Impresion>> impresiones;
    std::vector<Impresion> impresionesPedidas; // the values each printing dialog opened with
    std::deque<std::optional<DibujoEnVista>> enVista;
    std::vector<DibujoEnVista> enVistaPedidos; // the values each box opened with
    std::function<void()> alMostrar;           // runs while a box is "on screen"
    std::vector<CajaMostrada> cajas;
    std::vector<DialogoPedido> dialogos;
    std::vector<QString> direcciones;
    struct MedidasMostradas {
        QList<std::pair<QString, QString>> filas;
        QString copia;
    };
    std::vector<MedidasMostradas> medidas; // each Measures box, in order
};

// Runs `alAbrir` on the modal box once it is showing.
inline void CuandoAbra(std::function<void(QWidget*)> alAbrir) {
    auto* reloj = new QTimer;
    reloj->setInterval(10);
    QObject::connect(reloj, &QTimer::timeout, [reloj, alAbrir] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            reloj->stop();
            reloj->deleteLater();
            alAbrir(w);
        }
    });
    reloj->start();
}

// One QApplication for the whole test program, on the offscreen platform.
class EntornoQt : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char nombre[] = "test_window";
        static char* argv[] = {nombre, nullptr};
        aplicacion_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete aplicacion_; }

  private:
    QApplication* aplicacion_ = nullptr;
};
