#!/usr/bin/python3
"""A VISA client (pyvisa with the pure-Python backend) against the real program.

Starts rfunit-sim on a pseudo-terminal and PIM offscreen in a scratch program folder whose PIM.ini
names the sim's port and a free remote-control port, then talks to the program as a measurement
script would: resource TCPIP::127.0.0.1::<port>::SOCKET, CR LF terminations, the two greeting
lines, *IDN? and a few queries. Exits 77 (skipped) when pyvisa or its backend is missing.

Usage: pyvisa_idn.py <PIM binary> <rfunit-sim binary> <KTRN.CFG to start with>
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

try:
    import pyvisa
    import pyvisa_py  # noqa: F401  (the backend '@py')
except ImportError:
    print("pyvisa or pyvisa-py not installed: skipped")
    sys.exit(77)

EXPECTED_IDN = "Corvalen Co., Ltd., Portable DOV Irederev , S/N:12345678"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    pim, sim_bin, config = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as home:
        sim = subprocess.Popen([sim_bin], stdout=subprocess.PIPE, text=True)
        pim_proc = None
        try:
            first = sim.stdout.readline()
            pty = re.search(r"(/dev/\S+)", first).group(1)
            port = free_port()
            shutil.copy(config, os.path.join(home, "KTRN.CFG"))
            with open(os.path.join(home, "PIM.ini"), "wb") as f:
                f.write(("[Ports]\r\nCOM1=%s\r\nCOM2=%s\r\n[Remote]\r\nPort=%d\r\n" % (pty, pty, port)).encode())
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home)
            pim_proc = subprocess.Popen([pim, "--program-dir", home], env=env)

            rm = pyvisa.ResourceManager("@py")
            resource = "TCPIP::127.0.0.1::%d::SOCKET" % port
            # The program listens once its start-up is done; until then the connection is refused.
            inst = None
            deadline = time.time() + 60
            while inst is None:
                try:
                    inst = rm.open_resource(resource, read_termination="\r\n", write_termination="\r\n",
                                            timeout=5000)
                    greeting = [inst.read(), inst.read()]
                except (ConnectionRefusedError, pyvisa.errors.VisaIOError, OSError):
                    if inst is not None:
                        inst.close()
                        inst = None
                    if time.time() > deadline:
                        raise
                    time.sleep(0.3)
            assert greeting == ["Connection Complete.", "Welcome DOV Irederev."], greeting
            # The identity is read from the unit when the main field screen activates, at the end
            # of the start-up; the server listens from the main window's load on.
            idn = inst.query("*IDN?")
            deadline = time.time() + 30
            while idn != EXPECTED_IDN and time.time() < deadline:
                time.sleep(0.5)
                idn = inst.query("*IDN?")
            assert idn == EXPECTED_IDN, repr(idn)
            assert inst.query("*idn?") == EXPECTED_IDN
            assert inst.query("GET RF") == "0"
            assert inst.query("GET BW") == "2"
            assert inst.query("HELLO") == "Unknown Command."
            inst.close()
            rm.close()
            print("ok:", idn)
            return 0
        finally:
            for p in (pim_proc, sim):
                if p is not None and p.poll() is None:
                    p.kill()
                    p.wait(5)


if __name__ == "__main__":
    sys.exit(main())
