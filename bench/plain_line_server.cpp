/* The floor for a request served over TCP: a minimal blocking server in C
 * (built as C++ here, one compiler fewer) that answers every line with the
 * same reply, one client at a time, as the simplest instrument firmware or
 * a textbook server would. No parsing, no event loop, no buffering beyond
 * one read.
 *
 *   plain_line_server PORT REPLY
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int sendAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t sent = write(fd, bytes, length);
        if (sent <= 0) {
            return -1;
        }
        bytes += sent;
        length -= (size_t)sent;
    }
    return 0;
}

static void serve(int client, const char* reply, size_t replyLength)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n' && sendAll(client, reply, replyLength) != 0) {
                return;
            }
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s PORT REPLY\n", argv[0]);
        return 2;
    }
    char reply[256];
    snprintf(reply, sizeof reply, "%s\n", argv[2]);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(argv[1]));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, (struct sockaddr*)&address, sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        perror("plain_line_server");
        return 1;
    }
    for (;;) {
        const int client = accept(listener, NULL, NULL);
        if (client < 0) {
            continue;
        }
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        serve(client, reply, strlen(reply));
        close(client);
    }
}
