/* The floor for a VXI-11 request: a minimal blocking server in C (built as
 * C++ here, one compiler fewer), as the simplest instrument firmware would
 * serve it. A portmapper on TCP port 111 that answers every call with the
 * core program's port, and the core program, one connection at a time,
 * which answers create_link, takes every device_write and answers every
 * device_read with the same reply. No checks beyond a record's length, no
 * event loop.
 *
 *   plain_vxi11_server CORE_PORT REPLY
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int readAll(int fd, unsigned char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t got = read(fd, bytes, length);
        if (got <= 0) {
            return -1;
        }
        bytes += got;
        length -= (size_t)got;
    }
    return 0;
}

static uint32_t wordAt(const unsigned char* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
}

static void putWord(unsigned char* bytes, uint32_t value)
{
    bytes[0] = (unsigned char)(value >> 24);
    bytes[1] = (unsigned char)(value >> 16);
    bytes[2] = (unsigned char)(value >> 8);
    bytes[3] = (unsigned char)value;
}

/* Answers each call of a connection until it closes: results (words, then
 * for a read the reply as opaque data) after an accepted reply's header. */
static void serve(int fd, uint16_t corePort, const char* reply)
{
    static unsigned char call[65536];
    const size_t replyLength = strlen(reply);
    for (;;) {
        unsigned char mark[4];
        if (readAll(fd, mark, 4) != 0) {
            return;
        }
        const uint32_t length = wordAt(mark) & 0x7fffffff;
        if (length < 40 || length > sizeof call || readAll(fd, call, length) != 0) {
            return;
        }
        const uint32_t program = wordAt(call + 12);
        const uint32_t procedure = wordAt(call + 20);
        unsigned char out[512];
        /* mark, xid, REPLY, MSG_ACCEPTED, AUTH_NONE verifier, SUCCESS */
        size_t at = 28;
        memcpy(out + 4, call, 4);
        putWord(out + 8, 1);
        putWord(out + 12, 0);
        putWord(out + 16, 0);
        putWord(out + 20, 0);
        putWord(out + 24, 0);
        if (program == 100000) { /* GETPORT, whatever is asked */
            putWord(out + at, corePort);
            at += 4;
        } else if (procedure == 10) { /* create_link: error, lid, abortPort, maxRecvSize */
            putWord(out + at, 0);
            putWord(out + at + 4, 1);
            putWord(out + at + 8, 0);
            putWord(out + at + 12, 65536);
            at += 16;
        } else if (procedure == 11) { /* device_write: error, size */
            putWord(out + at, 0);
            putWord(out + at + 4, wordAt(call + 56));
            at += 8;
        } else if (procedure == 12) { /* device_read: error, reason END, data */
            putWord(out + at, 0);
            putWord(out + at + 4, 4);
            putWord(out + at + 8, (uint32_t)replyLength);
            memcpy(out + at + 12, reply, replyLength);
            at += 12 + ((replyLength + 3) & ~(size_t)3);
        } else { /* destroy_link and the rest: no error */
            putWord(out + at, 0);
            at += 4;
        }
        putWord(out, 0x80000000u | (uint32_t)(at - 4));
        if (write(fd, out, at) != (ssize_t)at) {
            return;
        }
    }
}

static int listenOn(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (bind(fd, (struct sockaddr*)&address, sizeof address) != 0 || listen(fd, 16) != 0) {
        perror("plain_vxi11_server");
        exit(1);
    }
    return fd;
}

int main(int argc, char* argv[])
{
    if (argc != 3 || strlen(argv[2]) > 400) {
        fprintf(stderr, "usage: plain_vxi11_server CORE_PORT REPLY\n");
        return 2;
    }
    const uint16_t corePort = (uint16_t)atoi(argv[1]);
    struct pollfd listening[2] = {{listenOn(111), POLLIN, 0}, {listenOn(corePort), POLLIN, 0}};
    for (;;) {
        if (poll(listening, 2, -1) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (listening[i].revents & POLLIN) {
                const int client = accept(listening[i].fd, NULL, NULL);
                if (client >= 0) {
                    const int on = 1;
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    serve(client, corePort, argv[2]);
                    close(client);
                }
            }
        }
    }
}
