#!/usr/bin/env python3
"""Loopback load on a rigctld server: CLIENTS clients of COMMANDS commands
each, gets with a set among every SETS_EVERY (a set is answered once its
frame has left, so sets go at the line's rate), one client reading its
replies slowly and one sending a byte at a time. Every reply is checked. Bounded in count and time;
exits 0 when every reply was right.

usage: load_clients.py PORT [CLIENTS] [COMMANDS]
"""

import asyncio
import sys
import time

HOST = "127.0.0.1"
TIME_LIMIT = 120
SETS_EVERY = 10


def commands(client, count):
    for i in range(count):
        if i % SETS_EVERY == 0:
            yield f"F {(client * 100003 + i) % 16777216}\n", "RPRT 0"
        else:
            yield "f\n", None  # a whole number in range


def check(reply, expected):
    if expected is not None:
        return reply == expected
    return reply.isdigit() and 0 <= int(reply) <= 16777215


async def run_client(port, client, count, byte_at_a_time=False, slow_reader=False):
    reader, writer = await asyncio.open_connection(HOST, port)
    expected = []

    async def send():
        for text, answer in commands(client, count):
            expected.append(answer)
            if byte_at_a_time:
                for byte in text.encode():
                    writer.write(bytes([byte]))
                    await writer.drain()
            else:
                writer.write(text.encode())
                if len(expected) % 100 == 0:
                    await writer.drain()
        await writer.drain()

    sender = asyncio.create_task(send())
    wrong = 0
    for index in range(count):
        if slow_reader and index % 500 == 0:
            await asyncio.sleep(0.05)
        line = (await reader.readline()).decode().rstrip("\n")
        while index >= len(expected):
            await asyncio.sleep(0)
        if not check(line, expected[index]):
            wrong += 1
            if wrong < 5:
                print(f"client {client}: reply {index} was {line!r}", file=sys.stderr)
    await sender
    writer.write(b"q\n")
    await writer.drain()
    if (await reader.readline()) != b"RPRT 0\n":
        wrong += 1
    writer.close()
    return wrong


async def main(port, clients, count):
    started = time.monotonic()
    tasks = [run_client(port, client, count, byte_at_a_time=(client == 0),
                        slow_reader=(client == 1)) for client in range(clients)]
    wrong = await asyncio.wait_for(asyncio.gather(*tasks), TIME_LIMIT)
    print(f"{clients} clients x {count} commands in {time.monotonic() - started:.1f} s, "
          f"{sum(wrong)} wrong replies")
    return 0 if sum(wrong) == 0 else 1


if __name__ == "__main__":
    port = int(sys.argv[1])
    clients = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    sys.exit(asyncio.run(main(port, clients, count)))
