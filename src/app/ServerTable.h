#pragma once

#include "ServerRow.h"

#include <span>

// The program's servers, in the order the command line's help and the
// window's menu show them.
std::span<const ServerRow> serverRows();
// Their options and their settings', in that order, for the command line.
std::span<const ServerOption> serverOptions();
