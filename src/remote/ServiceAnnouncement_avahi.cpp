#include "ServiceAnnouncement.h"

#include "SocketCalls.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QSysInfo>

#include <functional>
#include <optional>

namespace {

const QString kAvahi = QStringLiteral("org.freedesktop.Avahi");
const QString kServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kGroupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
const QString kStateChanged = QStringLiteral("StateChanged");
// What AddService answers when another entry of this machine has the name.
const QString kCollisionError = QStringLiteral("org.freedesktop.Avahi.CollisionError");
constexpr int kAnyInterface = -1;
constexpr int kIPv4 = 0;
constexpr int kIPv6 = 1;
// Avahi's server states (AvahiServerState) and entry group states
// (AvahiEntryGroupState), as its D-Bus interface sends them.
constexpr int kServerRegistering = 1;
constexpr int kServerRunning = 2;
constexpr int kServerCollision = 3;
constexpr int kGroupEstablished = 2;
constexpr int kGroupCollision = 3;
// Names tried in a row after collisions with another's, before giving up.
constexpr int kMostRenames = 10;

// The instrument's name on the network: the machine's name tells two
// apart, and Avahi's alternatives (" #2" and on) two on one machine. A DNS
// label holds 63 bytes.
QString serviceName()
{
    QString name = QStringLiteral("orlend DDS synthesizer (%1)").arg(QSysInfo::machineHostName());
    while (name.toUtf8().size() > 63) {
        name.chop(1);
    }
    return name;
}

using Service = ServiceAnnouncement::Service;

// Avahi's entry group over the system bus, following Avahi's life: the
// service is added whenever Avahi's server runs (when avahi-daemon comes
// on the bus, after it was restarted, or after it registered its host name
// again) and renamed as Avahi advises after a collision. Every call is
// asynchronous: the event loop never waits on Avahi.
class AvahiEntryGroup final : public QObject
{
    Q_OBJECT

public:
    // The TXT record goes as an array of byte arrays ("aay").
    AvahiEntryGroup() { qDBusRegisterMetaType<QList<QByteArray>>(); }

    ~AvahiEntryGroup() override
    {
        if (!m_group.isEmpty()) {
            m_bus.asyncCall(groupCall(QStringLiteral("Free")));
        }
    }

    void announce(Service service)
    {
        if (!m_following) {
            follow();
        }
        resetGroup();
        m_service = std::move(service);
        m_name = serviceName();
        m_renames = 0;
        publish();
    }

    void withdraw()
    {
        resetGroup();
        m_service.reset();
    }

public slots:
    void serverStateChanged(int state, const QString&) { serverState(state); }

    // Every entry group's signal comes here; the message tells whose.
    void groupStateChanged(int state, const QString&, const QDBusMessage& message)
    {
        if (message.path() != m_group) {
            return;
        }
        if (state == kGroupEstablished) {
            m_renames = 0;
        } else if (state == kGroupCollision && m_service) {
            rename();
        }
    }

private:
    // Avahi's server and entry groups, and avahi-daemon coming and going.
    void follow()
    {
        m_following = true;
        m_bus.connect(kAvahi, QStringLiteral("/"), kServerInterface, kStateChanged, this,
                      SLOT(serverStateChanged(int, QString)));
        m_bus.connect(kAvahi, QString(), kGroupInterface, kStateChanged, this,
                      SLOT(groupStateChanged(int, QString, QDBusMessage)));
        m_watcher.setConnection(m_bus);
        m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
        m_watcher.addWatchedService(kAvahi);
        connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    avahiChanged(!owner.isEmpty());
                });
        askState();
    }

    // A new avahi-daemon, or none: the old one's group went with it.
    void avahiChanged(bool present)
    {
        ++m_avahi;
        m_group.clear();
        m_makingGroup = false;
        m_running = false;
        m_published = false;
        if (present) {
            askState();
        }
    }

    void askState()
    {
        answered(serverCall(QStringLiteral("GetState")), [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage) {
                serverState(reply.arguments().value(0).toInt());
            }
        });
    }

    // Entries are added while the server runs alone; while it registers its
    // host name, after a change or a collision of it, they wait.
    void serverState(int state)
    {
        m_running = state == kServerRunning;
        if (m_running) {
            publish();
        } else if (state == kServerRegistering || state == kServerCollision) {
            resetGroup();
        }
    }

    void publish()
    {
        if (!m_service || !m_running || m_published) {
            return;
        }
        if (m_group.isEmpty()) {
            makeGroup();
        } else {
            addService();
        }
    }

    void makeGroup()
    {
        if (m_makingGroup) {
            return;
        }
        m_makingGroup = true;
        answered(serverCall(QStringLiteral("EntryGroupNew")), [this](const QDBusMessage& reply) {
            m_makingGroup = false;
            if (reply.type() != QDBusMessage::ReplyMessage) {
                return;
            }
            m_group = reply.arguments().value(0).value<QDBusObjectPath>().path();
            publish();
        });
    }

    void addService()
    {
        m_published = true;
        const std::string& host = m_service->numericHost;
        const bool ipv6 = host.find(':') != std::string::npos;
        const int interfaceIndex = SocketCalls::interfaceIndex(host);
        QList<QByteArray> text;
        for (const auto& [key, value] : m_service->text) {
            text << QByteArray::fromStdString(key + "=" + value);
        }
        QDBusMessage message = groupCall(QStringLiteral("AddService"));
        message.setArguments(
            {interfaceIndex > 0 ? interfaceIndex : kAnyInterface, ipv6 ? kIPv6 : kIPv4, 0u, m_name,
             QString::fromStdString(m_service->type), QString(), QString(),
             QVariant::fromValue<quint16>(m_service->port), QVariant::fromValue(text)});
        answered(message, [this, attempt = m_attempt](const QDBusMessage& reply) {
            if (attempt != m_attempt) {
                return;
            }
            if (reply.type() == QDBusMessage::ReplyMessage) {
                m_bus.asyncCall(groupCall(QStringLiteral("Commit")));
            } else if (reply.errorName() == kCollisionError) {
                rename();
            }
        });
    }

    // Another service (of this machine or another) has the name: Avahi's
    // alternative for it, a bounded number of times in a row.
    void rename()
    {
        if (m_renames == kMostRenames) {
            return;
        }
        ++m_renames;
        QDBusMessage message = serverCall(QStringLiteral("GetAlternativeServiceName"));
        message.setArguments({m_name});
        answered(message, [this, attempt = m_attempt](const QDBusMessage& reply) {
            if (attempt != m_attempt || reply.type() != QDBusMessage::ReplyMessage) {
                return;
            }
            resetGroup();
            m_name = reply.arguments().value(0).toString();
            publish();
        });
    }

    // Empties the group; what was asked of it before is no longer awaited.
    void resetGroup()
    {
        ++m_attempt;
        m_published = false;
        if (!m_group.isEmpty()) {
            m_bus.asyncCall(groupCall(QStringLiteral("Reset")));
        }
    }

    // Calls Avahi without waiting; then, if the same avahi-daemon is still
    // on the bus, hands its reply (or the error) to then.
    void answered(const QDBusMessage& message, std::function<void(const QDBusMessage&)> then)
    {
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, then = std::move(then), avahi = m_avahi](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    if (avahi == m_avahi) {
                        then(call->reply());
                    }
                });
    }

    QDBusMessage serverCall(const QString& method) const
    {
        return QDBusMessage::createMethodCall(kAvahi, QStringLiteral("/"), kServerInterface,
                                              method);
    }

    QDBusMessage groupCall(const QString& method) const
    {
        return QDBusMessage::createMethodCall(kAvahi, m_group, kGroupInterface, method);
    }

    QDBusConnection m_bus = QDBusConnection::systemBus();
    QDBusServiceWatcher m_watcher;
    bool m_following = false;
    // Which avahi-daemon: a reply from one that left is not acted on.
    int m_avahi = 0;
    bool m_running = false;
    QString m_group;
    bool m_makingGroup = false;
    std::optional<Service> m_service;
    QString m_name;
    int m_renames = 0;
    // Which filling of the group: a reply to an emptied one is not acted on.
    int m_attempt = 0;
    bool m_published = false;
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
