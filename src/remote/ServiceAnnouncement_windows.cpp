/*
 * On Windows nothing is announced: both calls return without doing anything, and Announcer is
 * empty.
 */
#include "ServiceAnnouncement.h"

struct ServiceAnnouncement::Announcer
{
};

ServiceAnnouncement::ServiceAnnouncement() = default;

ServiceAnnouncement::~ServiceAnnouncement() = default;

void ServiceAnnouncement::announce(Service) {}

void ServiceAnnouncement::withdraw() {}
