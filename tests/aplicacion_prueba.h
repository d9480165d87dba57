// ---------------------------------------------------------------------------
// A test suite that needs a QGuiApplication (fonts, images, processes): one
// for the suite, unless the test program already has one.
// ---------------------------------------------------------------------------
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

class ConAplicacion : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char nombre[] = "test";
        static char* argv[] = {nombre, nullptr};
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

  private:
    static inline QGuiApplication* app_ = nullptr;
};
