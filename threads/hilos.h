// ---------------------------------------------------------------------------
// EnParalelo: numbered tasks shared out over a few threads, for the pictures'
// bands, a sheet's cells and the pieces of a deflate. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include <functional>

// The CPUs this process may use (CpusDelProceso, taken once; at least 1):
// what --jobs means when it is not given, and the most threads a call runs
// on, since more would only hold more memory and take turns on the CPUs.
int HilosDisponibles();

// Runs tarea(0) .. tarea(tareas - 1), each exactly once, on up to `hilos`
// threads (the caller's among them; hilos <= 0 means HilosDisponibles()),
// never more than there are tasks nor than HilosDisponibles(). A thread
// that the system cannot start is no failure: the tasks run on those that
// did start, down to the caller's alone.
// Tasks are taken in order as threads free up, so a task must write only
// what is its own: then the result is the same for any number of threads.
// The first exception a task throws stops the handing out of tasks and is
// thrown again here, once every running task has ended. Called from within
// a task of a call on several threads, it runs on the calling thread alone,
// as the cores are taken already. The threads besides the caller's are kept
// for later calls; a call made while another holds them starts its own.
void EnParalelo(int hilos, int tareas, const std::function<void(int)>& tarea);

// How many threads EnParalelo(hilos, tareas, ...) runs on at the most,
// called from here: 0 for no tasks.
int HilosDe(int hilos, int tareas);

// EnParalelo, with tarea(k, hilo) told which of the HilosDe(hilos, tareas)
// threads runs it (0 the caller's), so that each thread may keep its own
// working space from task to task.
void EnParaleloPorHilo(int hilos, int tareas, const std::function<void(int, int)>& tarea);
