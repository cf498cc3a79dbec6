"""A minimal Python server answering every line with the same reply, one
client at a time: what a lab's own toy instrument would be.

    plain_line_server.py PORT REPLY
"""
import socket
import sys


def main():
    port, reply = int(sys.argv[1]), (sys.argv[2] + "\n").encode()
    listener = socket.create_server(("127.0.0.1", port))
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with client:
            while data := client.recv(4096):
                client.sendall(reply * data.count(b"\n"))


main()
