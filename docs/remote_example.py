#!/usr/bin/env python3
"""A remote-control client of the analyzer program: carrier 1 to 2110 MHz, RF on, one PIM
reading, RF off. Usage: remote_example.py [PORT] (3100 when not given)."""
import socket
import sys
import time

port = int(sys.argv[1]) if len(sys.argv) > 1 else 3100
# Both the socket and its file object hold the connection: both close at the end of the block.
with socket.create_connection(("localhost", port), timeout=60) as sock, \
        sock.makefile("r", encoding="latin-1", newline="\r\n") as lines:

    def ask(command):
        """Sends one command, returns its reply; a refusal ("0") is shown with GET ERR's reason."""
        sock.sendall(command.encode("latin-1") + b"\r\n")
        reply = lines.readline().rstrip("\r\n")
        if reply == "0":
            sock.sendall(b"GET ERR\r\n")
            print(command, "-> 0:", lines.readline().rstrip("\r\n"))
        else:
            print(command, "->", reply)
        return reply

    print(lines.readline().rstrip("\r\n"))  # Connection Complete.
    print(lines.readline().rstrip("\r\n"))  # Welcome DOV Irederev.
    ask("SET F1 2110")
    if ask("SET RF ON") == "1":  # the carriers are on; the run goes on until RF goes off
        time.sleep(3)
        ask("GET PIM")  # the IM level in dBc, its order, its frequency in MHz
        ask("SET RF OFF")  # the "1" that ends SET RF ON's run
