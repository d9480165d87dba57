// ---------------------------------------------------------------------------
// A test's own operator new that can fail one chosen allocation, as a
// process out of memory would, in every library of the test program.
// ---------------------------------------------------------------------------
#pragma once

// The next k allocations by a throwing operator new succeed and the one after
// them throws std::bad_alloc; after it (or with k < 0) every allocation
// succeeds again. The nothrow forms always succeed.
void FallaAsignacion(long k);

// True once the chosen allocation has failed.
bool AsignacionFallida();
