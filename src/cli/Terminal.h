#pragma once

// Whether standard error is a terminal a person watches (not a file or a
// pipe), where a progress bar belongs.
bool standardErrorIsTerminal();
