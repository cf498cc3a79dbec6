#pragma once

#include <QString>

class QCommandLineParser;

// What Qt's command-line parser says, in the run's language: it speaks only
// English before the application exists, which it does not yet when the
// command line is read.

// Why parse() failed.
QString parserComplaint(const QCommandLineParser& parser);
// The parser's help, with its own headings in the run's language.
QString localisedHelp(const QString& helpText);
