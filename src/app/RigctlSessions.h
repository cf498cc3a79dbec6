#pragma once

#include "ClientSession.h"

class RigctlTarget;

// Hamlib's rigctld protocol as a server serves it: each new client's
// session, setting the frequency through target, which outlives them all.
SessionFactory rigctlSessions(RigctlTarget& target);
