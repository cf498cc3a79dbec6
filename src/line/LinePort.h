#pragma once

#include <QObject>

#include <cstdint>
#include <string>

class SerialPort;

// The line's port as those who borrow the line see it: the device in use,
// another device chosen, and the line's events. The line alone configures
// the port and closes it.
class LinePort final : public QObject
{
    Q_OBJECT

public:
    // Hears the port's events from now on, until it is destroyed; the port
    // outlives it.
    explicit LinePort(SerialPort& port, QObject* parent = nullptr);
    ~LinePort() override;

    // The device that the next opening uses, as the user would name it.
    std::string device() const;
    // Makes device the one in use. An open port on another device is closed
    // at once (its queued bytes given their short time on the line), so that
    // its lock is released; the next frame opens the new one. Choosing the
    // device in use changes nothing. Returns whether anything changed.
    bool use(const std::string& device);

signals:
    // A line event, under the communications control's code (CommEvent), on
    // the thread of the event loop.
    void lineEvent(std::int16_t event);

private:
    SerialPort& m_port;
};
