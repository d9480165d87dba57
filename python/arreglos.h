// ---------------------------------------------------------------------------
// NumPy arrays over buffers that C++ filled, without copying them: a capsule
// owns the buffer and frees it with the last array that looks at it.
// ---------------------------------------------------------------------------
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <vector>

namespace arreglos {

namespace py = pybind11;

// A capsule that owns p and deletes it as a T.
template <class T> py::capsule Dueno(std::unique_ptr<T> p) {
    return py::capsule(p.release(), [](void* q) { delete static_cast<T*>(q); });
}

// The C-ordered array of that shape over datos, which dueno keeps alive.
// An empty buffer (whose data pointer may be null) gets an array of its own.
template <class T>
py::array_t<T> Vista(const T* datos, std::vector<py::ssize_t> forma, const py::capsule& dueno) {
    py::ssize_t n = 1;
    for (py::ssize_t d : forma)
        n *= d;
    if (n == 0) return py::array_t<T>(forma);
    return py::array_t<T>(forma, datos, dueno);
}

} // namespace arreglos
