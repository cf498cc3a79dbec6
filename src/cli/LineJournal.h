#pragma once

#include <QObject>

#include <cstdint>

class LinePort;
class LineTarget;
class QTextStream;
struct FrameFate;
struct GeneratorFate;

// Without a window, what becomes of the line is told on standard error, a
// line for each event, so that the service's journal tells the operator:
// a line event the window would show in a box, a stall once however many
// frames it held, and a port that cannot be opened once until a frame
// leaves again.
class LineJournal final : public QObject
{
    Q_OBJECT

public:
    // Watches the port's events and the target's frames from now on.
    LineJournal(LinePort& port, LineTarget& target, QTextStream& errors, QObject* parent = nullptr);

private:
    void onLineEvent(std::int16_t event);
    void onFate(const FrameFate& fate);
    void onFate(const GeneratorFate& fate);
    void tell(const std::string& text);

    QTextStream& m_errors;
    std::uint64_t m_stallTold = 0;
    bool m_refusalTold = false;
};
