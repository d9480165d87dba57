// ---------------------------------------------------------------------------
// The system calls that finish a safe write, reached through pointers so that
// a test can make each one fail.
// ---------------------------------------------------------------------------
#pragma once

struct LlamadasSistema {
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* de, const char* a);
};

// The calls EscribeSeguro makes: the system's own unless a test put others
// in their place (and puts them back). Not for use while a write runs on
// another thread.
LlamadasSistema& Llamadas();
