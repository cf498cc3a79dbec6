#pragma once

#include <QList>
#include <QString>

class QCommandLineOption;
class QCommandLineParser;

// What Qt's command-line parser says, in the run's language: it speaks only
// English before the application exists, which it does not yet when the
// command line is read.

// Why parse() failed.
QString parserComplaint(const QCommandLineParser& parser);
// The help of a program of that description and those options, laid out
// as Qt's parser lays it out, with its own headings in
// the run's language and every text wrapped to a terminal's 79 columns at
// the places the text's language allows (Qt counts a Japanese character as
// one column and breaks only at blanks).
QString localisedHelp(const QString& description, const QList<QCommandLineOption>& options);
