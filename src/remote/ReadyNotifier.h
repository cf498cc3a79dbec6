#pragma once

#include <QSocketNotifier>

#include <functional>

// A socket notifier that calls one function when its descriptor is ready,
// straight from the event loop's notice: a stream's every request passes
// here, and Qt's own would emit two signals for it (activated, in both its
// forms) through the meta-object system first.
class ReadyNotifier final : public QSocketNotifier
{
    Q_OBJECT

public:
    ReadyNotifier(qintptr descriptor, Type type, std::function<void()> ready);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_ready;
};
