#pragma once

#include <QCommandLineOption>

class QCommandLineParser;

// orlend-dds-sim's options, in the run's language: made once the
// translations are installed.
struct SimulatorOptions
{
    SimulatorOptions();
    void addTo(QCommandLineParser& parser) const;
    // The options as --help lists them.
    QList<QCommandLineOption> shown() const;

    QCommandLineOption link;
    QCommandLineOption json;
    QCommandLineOption noise;
    QCommandLineOption hangupAfter;
    QCommandLineOption generator;
    QCommandLineOption model;
    QCommandLineOption replyDelay;
    QCommandLineOption noReplyAfter;
    QCommandLineOption garbleAfter;
    QCommandLineOption help;
    QCommandLineOption version;
};
