// ---------------------------------------------------------------------------
// What the Help items must open: the build's own addresses where it sets them
// (CONCHA_DIRECCION_AYUDA, CONCHA_DIRECCION_EJEMPLOS), else the shipped pages.
// ---------------------------------------------------------------------------
#pragma once

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

inline const QString AyudaConfigurada = QStringLiteral(CONCHA_DIRECCION_AYUDA);
inline const QString EjemplosConfigurados = QStringLiteral(CONCHA_DIRECCION_EJEMPLOS);

// Checks the help and examples addresses as opened.
inline void EsperaDirecciones(const QString& ayuda, const QString& ejemplos) {
    if (!AyudaConfigurada.isEmpty()) {
        EXPECT_EQ(ayuda.toStdString(), AyudaConfigurada.toStdString());
    } else {
        const QUrl url(ayuda);
        EXPECT_TRUE(url.isLocalFile()) << ayuda.toStdString();
        EXPECT_TRUE(url.path().endsWith("/help/index.html")) << ayuda.toStdString();
    }
    if (!EjemplosConfigurados.isEmpty()) {
        EXPECT_EQ(ejemplos.toStdString(), EjemplosConfigurados.toStdString());
    } else {
        // In the help page's folder: its address up to the last slash.
        const QString carpeta = ayuda.left(ayuda.lastIndexOf('/') + 1);
        EXPECT_EQ(ejemplos.toStdString(), (carpeta + "examples.htm").toStdString());
    }
}
