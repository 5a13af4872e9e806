// Inside the platform layer: each host's way of waking a key wait that is
// blocked when a stop is requested (stop_request.cpp).
#pragma once

// Async-signal-safe: wakes a blocked key wait, which then sees the request.
void WakeStopWaiters();
// Forgets a wake not yet seen, when the request is forgotten.
void ClearStopWake();
