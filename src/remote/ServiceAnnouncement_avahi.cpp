#include "ServiceAnnouncement.h"

#include "SocketCalls.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSysInfo>

#include <optional>

namespace {

const QString kAvahi = QStringLiteral("org.freedesktop.Avahi");
const QString kServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kGroupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
constexpr int kAnyInterface = -1;
constexpr int kIPv4 = 0;
constexpr int kIPv6 = 1;
constexpr int kCollision = 3;
// Names tried after a collision with another's, before giving up.
constexpr int kMostNames = 10;

// The instrument's name on the network: the machine's name tells two
// apart. A DNS label holds 63 bytes.
QString serviceName(int attempt)
{
    QString name = QStringLiteral("orlend DDS synthesizer (%1)").arg(QSysInfo::machineHostName());
    if (attempt > 1) {
        name += QStringLiteral(" #%1").arg(attempt);
    }
    while (name.toUtf8().size() > 63) {
        name.chop(1);
    }
    return name;
}

using Service = ServiceAnnouncement::Service;

// Avahi's entry group over the system bus, every call asynchronous: the
// event loop never waits on the bus.
class AvahiEntryGroup final : public QObject
{
    Q_OBJECT

public:
    // The TXT record goes as an array of byte arrays ("aay").
    AvahiEntryGroup() { qDBusRegisterMetaType<QList<QByteArray>>(); }

    void announce(Service service)
    {
        m_service = std::move(service);
        m_attempt = 1;
        if (m_group.isEmpty()) {
            makeGroup();
        } else {
            call(QStringLiteral("Reset"), {});
            addService();
        }
    }

    void withdraw()
    {
        m_service.reset();
        if (!m_group.isEmpty()) {
            call(QStringLiteral("Reset"), {});
        }
    }

    ~AvahiEntryGroup() override
    {
        if (!m_group.isEmpty()) {
            call(QStringLiteral("Free"), {});
        }
    }

public slots:
    void stateChanged(int state, const QString&)
    {
        if (state == kCollision && m_service && m_attempt < kMostNames) {
            ++m_attempt;
            call(QStringLiteral("Reset"), {});
            addService();
        }
    }

private:
    void makeGroup()
    {
        const QDBusMessage message = QDBusMessage::createMethodCall(
            kAvahi, QStringLiteral("/"), kServerInterface, QStringLiteral("EntryGroupNew"));
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                    // No Avahi (or no system bus): nothing announces.
                    if (reply.isError() || !m_service) {
                        return;
                    }
                    m_group = reply.value().path();
                    m_bus.connect(kAvahi, m_group, kGroupInterface, QStringLiteral("StateChanged"),
                                  this, SLOT(stateChanged(int, QString)));
                    addService();
                });
    }

    void addService()
    {
        if (!m_service) {
            return;
        }
        const std::string& host = m_service->numericHost;
        const bool ipv6 = host.find(':') != std::string::npos;
        const int interfaceIndex = SocketCalls::interfaceIndex(host);
        QList<QByteArray> text;
        for (const auto& [key, value] : m_service->text) {
            text << QByteArray::fromStdString(key + "=" + value);
        }
        call(QStringLiteral("AddService"),
             {interfaceIndex > 0 ? interfaceIndex : kAnyInterface, ipv6 ? kIPv6 : kIPv4, 0u,
              serviceName(m_attempt), QString::fromStdString(m_service->type), QString(), QString(),
              QVariant::fromValue<quint16>(m_service->port), QVariant::fromValue(text)});
        call(QStringLiteral("Commit"), {});
    }

    void call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kAvahi, m_group, kGroupInterface, method);
        message.setArguments(arguments);
        m_bus.asyncCall(message);
    }

    QDBusConnection m_bus = QDBusConnection::systemBus();
    QString m_group;
    std::optional<Service> m_service;
    int m_attempt = 1;
};

} // namespace

struct ServiceAnnouncement::Announcer
{
    AvahiEntryGroup group;
};

ServiceAnnouncement::ServiceAnnouncement() : m_announcer(std::make_unique<Announcer>()) {}

ServiceAnnouncement::~ServiceAnnouncement() = default;

void ServiceAnnouncement::announce(Service service)
{
    m_announcer->group.announce(std::move(service));
}

void ServiceAnnouncement::withdraw()
{
    m_announcer->group.withdraw();
}

#include "ServiceAnnouncement_avahi.moc"
