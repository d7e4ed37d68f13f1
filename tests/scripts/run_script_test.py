#!/usr/bin/python3
"""scripts/run as a user runs it, on the programs of a build folder (PIM_BUILD_DIR: no set-up,
no build), with no display (so under its own Xvfb) and a scratch home and program folder.

Usage: run_script_test.py <case> <build folder> <KTRN.CFG to start with>
Cases:
  sigint       Ctrl+C (SIGINT to the script's process group) with RF on (a carrier and a site
               chosen and RF pressed with xdotool): the program closes first (the four
               HPA-off frames reach the unit, KTRN.CFG is saved), and the script ends with it;
               standard error has no word of Qt about a missing runtime folder, and the
               script's last line says what the close did.
  usage        --help prints the usage and the unit's options, also with nothing built (its copy
               of the unit's options is the unit's own --help); a bad unit option ends with the
               unit's own error and exit code 1, and makes no program folder.
  unread       a fresh program folder, the script started in the background by a script,
               SIGINT while the program's first message waits: nothing sent, nothing saved, and
               the script's last line says so.
  second       a second run on the same program folder stops before it touches the folder.
  display      the virtual display is 1024 x 600 and the script says which display it took.
  firststart   a fresh program folder and a remote port chosen with --remote-port (the script
               says it and writes it to PIM.ini): the script says that the first start waits for
               OK on the display and that a client waits with it, and how to press OK there; a
               client that connects while the first start's "Configration Data is Initialized."
               waits is held, unanswered; once OK is pressed with the script's command and the
               start-up is over its greeting's two lines come together, and SET RF ON answers
               "1". A start on a program folder with its KTRN.CFG (quit) says nothing of it.
  bandchange   the unit's band changed through the settings FIFO the script prints while a
               client is connected, then SET SCR 0: "1", the connection ends as the program
               restarts, and the client that connects again at once is greeted on the new band,
               with its initial carriers, and switches RF on. A band code --band refuses is
               refused on the FIFO too, with the same line, and the unit never takes it.
  quit         EXIT on the main field screen and YES: the program closes, and the script's last
               line says what the close did, as after a signal.
  refusals     a band code no band has, and a remote port that is none, end the script before
               it makes anything, the band's refusal with the table's pointer.
  portheld     the remote port held by another program: the script's remote-control line says
               the port could not be opened, as the program's line on standard error does; SIGTERM
               then closes the program and the script ends with its exit code 0.
"""
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "run")
HPA_OFF = [(0x02, 1), (0x05, 1), (0x02, 2), (0x05, 2)]
# Bounds for events that come within seconds on an idle machine; only a hang reaches them.
START_LIMIT = 120
CLOSE_LIMIT = 60


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Run:
    """scripts/run in a session of its own, its output collected as it comes."""

    def __init__(self, build, home, args=(), make_folder=True, background=False):
        """make_folder: the program folder is there before the run. background: the script is
        started as `scripts/run &` by a shell without job control (a script)."""
        self.home = home
        self.folder = os.path.join(home, "prog")
        if make_folder:
            os.makedirs(self.folder, exist_ok=True)
        # A session with no display and no runtime folder (a console, ssh, a container).
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_RUNTIME_DIR")}
        env.update(HOME=home, PIM_PROGRAM_DIR=self.folder, PIM_BUILD_DIR=build)
        command = [SCRIPT] + list(args)
        if background:
            command = ["bash", "-c", '"$@" & wait $!', "bash"] + command
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.out = []
        self.err = []
        self.threads = [threading.Thread(target=self._collect, args=(s, l), daemon=True)
                        for s, l in ((self.proc.stdout, self.out), (self.proc.stderr, self.err))]
        for t in self.threads:
            t.start()

    @staticmethod
    def _collect(stream, lines):
        for line in stream:
            lines.append(line)

    def text(self):
        return "".join(self.out), "".join(self.err)

    def wait_output(self, pattern, limit=START_LIMIT):
        end = time.time() + limit
        while time.time() < end:
            m = re.search(pattern, "".join(self.out))
            if m:
                return m
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        out, err = self.text()
        fail("no %r in the script's output:\n%s\n%s" % (pattern, out, err))

    def finish(self, limit=CLOSE_LIMIT):
        try:
            code = self.proc.wait(limit)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            fail("the script did not end within %d s" % limit)
        for t in self.threads:
            t.join(10)
        return code

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)


def free_port():
    """A port nothing listens on now, below the system's ephemeral ports: the client connections
    of the tests running beside this one take their local ports from that range, and one of them
    could take a port probed there before the program listens on it."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        low = 32768
    candidates = [random.randrange(10000, low) for _ in range(200)] if low - 10000 >= 1000 else []
    for port in candidates + [0]:
        with socket.socket() as probe:
            probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            try:
                probe.bind(("", port))
                probe.listen(1)
            except OSError:
                continue
            return probe.getsockname()[1]
    raise OSError("no free port")


GREETING = b"Connection Complete.\r\nWelcome DOV Irederev.\r\n"


class Client:
    """A remote client of the program: connected as soon as the port takes a connection."""

    def __init__(self, port, limit=START_LIMIT):
        end = time.time() + limit
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
                break
            except OSError:
                if time.time() > end:
                    fail("port %d took no connection within %d s" % (port, limit))
                time.sleep(0.1)
        self.buf = b""

    def first_bytes(self, limit):
        """What the first read brings (b"" when nothing came within limit seconds)."""
        self.sock.settimeout(limit)
        try:
            return self.sock.recv(4096)
        except socket.timeout:
            return b""

    def line(self, limit=60):
        self.sock.settimeout(limit)
        while b"\r\n" not in self.buf:
            data = self.sock.recv(4096)
            if not data:
                fail("the connection ended; read so far %r" % self.buf)
            self.buf += data
        line, self.buf = self.buf.split(b"\r\n", 1)
        return line.decode("latin-1")

    def command(self, text, limit=60):
        self.sock.sendall(text.encode("latin-1") + b"\r\n")
        return self.line(limit)

    def ended(self, limit=60):
        """True once the program has closed the connection (within limit seconds)."""
        self.sock.settimeout(limit)
        try:
            while self.sock.recv(4096):
                pass
            return True
        except ConnectionResetError:
            return True
        except socket.timeout:
            return False

    def close(self):
        self.sock.close()


def rf_on_and_off(client):
    on = client.command("SET RF ON")
    if on != "1":
        fail("SET RF ON answered %r, GET ERR %r, GET MSG %r"
             % (on, client.command("GET ERR"), client.command("GET MSG")))
    off = client.command("SET RF OFF")
    if off != "1":
        fail("SET RF OFF answered %r" % off)


def close_by_sigint(run):
    os.killpg(run.proc.pid, signal.SIGINT)
    code = run.finish()
    out, err = run.text()
    if code != 0:
        fail("script exit code %d\n%s\n%s" % (code, out, err))


def frames(err):
    """(command, index, first data byte) of every frame in the unit's frame log."""
    out = []
    for line in err.splitlines():
        f = line.split()
        if len(f) >= 8 and f[1] == "RX":
            out.append((int(f[5], 16), int(f[6], 16), int(f[7], 16)))
    return out


def hpa_off_frames(all_frames):
    """The HPA-off (0x02, data 0) and path-off (0x05, data 1) frames, resends folded."""
    out = []
    for cmd, index, data in all_frames:
        frame = (cmd, index)
        if (cmd, data) in ((0x02, 0), (0x05, 1)) and (not out or out[-1] != frame):
            out.append(frame)
    return out


# A carrier (WCDMA, IM3 at 2050 MHz) and a site, as the record editor stores them.
CARSEL = (b"car\tTest1\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tT1\t0\r\n"
          b"site\tSite1\tFeed1\tSec1\tMe\tT1_S1\t\t\t\t\r\n")
# Places on the 1024 x 600 screen: the field screen's CARRIER, SITE and RF buttons, the Back
# button of the carrier and site list.
CARRIER, SITE, RF, LIST_BACK = (146, 504), (270, 504), (950, 138), (943, 468)
# The field screen's EXIT and the YES of its question "Close KTRN Rudodiru ?".
EXIT, YES = (950, 504), (335, 352)


def wait_until(what, test, limit=START_LIMIT, on_fail=None):
    end = time.time() + limit
    while not test():
        if time.time() > end:
            if on_fail:
                on_fail()
            fail(what)
        time.sleep(0.2)


def field_screen_run(build, config, home, carsel=b"", args=()):
    """scripts/run --log --band 0 (and args) on a program folder with the WCDMA KTRN.CFG and the
    carriers and sites of carsel, once the main field screen is up: the run and the environment of
    its display."""
    os.makedirs(os.path.join(home, "prog"))
    shutil.copy(config, os.path.join(home, "prog", "KTRN.CFG"))
    if carsel:
        with open(os.path.join(home, "prog", "CARSEL.INI"), "wb") as f:
            f.write(carsel)
    run = Run(build, home, ["--log", "--band", "0"] + list(args))
    try:
        display = run.wait_output(r"virtual display (:\d+)").group(1)
        # The field screen polls the RSSI once it is idle.
        wait_until("the field screen never came up",
                   lambda: any(c == 0x09 for c, _, _ in frames(run.text()[1])))
    except BaseException:
        run.kill()
        raise
    return run, dict(os.environ, DISPLAY=display)


def case_sigint(build, config, home):
    run, env = field_screen_run(build, config, home, CARSEL)
    try:

        def screen():
            """The upper part of the screen (the RSSI read-out below it changes by itself)."""
            return subprocess.run(["import", "-window", "root", "-crop", "1024x400+0+0", "rgb:-"],
                                  env=env, capture_output=True).stdout

        def touch(place):
            """A click, then the wait until the screen it opens is drawn and stays. A click the
            window did not take yet (a loaded machine maps and draws it late) is made again; a
            second click on these places of the next screen does nothing."""
            before = screen()
            for _ in range(8):
                subprocess.run(["xdotool", "mousemove", str(place[0]), str(place[1]), "click", "1"],
                               env=env, check=True)
                end = time.time() + 15
                while screen() == before and time.time() < end:
                    time.sleep(0.2)
                if screen() != before:
                    break
            else:
                shot = os.path.join(tempfile.gettempdir(), "run-script-test-click.png")
                subprocess.run(["import", "-window", "root", shot], env=env)
                fail("nothing changed after clicks at %s (the screen then: %s)\n%s"
                     % (place, shot, "".join(l for l in run.err if " RX " not in l)))
            last = screen()
            end = time.time() + START_LIMIT
            while time.time() < end:
                time.sleep(0.5)
                now = screen()
                if now == last:
                    return
                last = now

        # The carrier and the site chosen from their lists (Back takes the highlighted first
        # row), then RF on.
        for place in (CARRIER, LIST_BACK, SITE, LIST_BACK):
            touch(place)
        subprocess.run(["xdotool", "mousemove", str(RF[0]), str(RF[1]), "click", "1"], env=env, check=True)
        # What the screen shows when RF does not come, for the failure message.
        shot = os.path.join(tempfile.gettempdir(), "run-script-test-rf.png")

        def rf_on():
            hpa_on = {(c, i) for c, i, d in frames(run.text()[1]) if c == 0x02 and d == 1}
            return hpa_on == {(0x02, 1), (0x02, 2)}

        wait_until("RF did not go on (the screen then: %s)" % shot, rf_on,
                   on_fail=lambda: subprocess.run(["import", "-window", "root", shot], env=env))
        os.remove(os.path.join(run.folder, "KTRN.CFG"))  # what is there after the close is the save
        before = len(frames(run.text()[1]))
        os.killpg(run.proc.pid, signal.SIGINT)
        code = run.finish()
    finally:
        run.kill()
    out, err = run.text()
    off = hpa_off_frames(frames(err)[before:])
    if off[-4:] != HPA_OFF:
        fail("HPA-off frames after Ctrl+C: %s\n%s" % (off, err))
    if not os.path.isfile(os.path.join(run.folder, "KTRN.CFG")):
        fail("KTRN.CFG not saved\n" + err)
    if "X11 connection" in err or "connection broke" in err.lower():
        fail("the display went first:\n" + err)
    # Standard error carries the unit's frame log and the program's own lines, no complaint of Qt
    # about a runtime folder the session lacks.
    noise = [l for l in err.splitlines() if "XDG_RUNTIME_DIR" in l or "QStandardPaths" in l]
    if noise:
        fail("standard error: %s" % noise)
    if code != 0:
        fail("script exit code %d\n%s" % (code, err))
    # The script's last line says what the close did, once the program has ended.
    closed = [l for l in err.splitlines() if l.startswith("PIM closed")]
    if len(closed) != 1 or not re.fullmatch(
            r"PIM closed \(exit code 0\): amplifiers off, configuration saved \(.*/KTRN\.CFG\)\.", closed[0]):
        fail("the script's close lines: %r\n%s" % (closed, err))


def closed_and_saved(run, code):
    """The script ended with exit code 0 and its one close line says the amplifiers went off and
    KTRN.CFG was saved; that line."""
    out, err = run.text()
    if code != 0:
        fail("script exit code %d\n%s\n%s" % (code, out, err))
    closed = [l for l in err.splitlines() if l.startswith("PIM closed")]
    if len(closed) != 1 or not re.fullmatch(
            r"PIM closed \(exit code 0\): amplifiers off, configuration saved \(.*/KTRN\.CFG\)\.", closed[0]):
        fail("the script's close lines: %r\n%s" % (closed, err))
    return closed[0]


def program_pid(folder):
    """The process of PIM on the program folder, once it catches SIGTERM and SIGINT."""
    end = time.time() + START_LIMIT
    while time.time() < end:
        found = subprocess.run(["pgrep", "-f", "--", "PIM --program-dir " + folder],
                               capture_output=True, text=True).stdout.split()
        for pid in found:
            try:
                with open("/proc/%s/status" % pid) as f:
                    caught = int(re.search(r"SigCgt:\s*([0-9a-f]+)", f.read()).group(1), 16)
            except (OSError, AttributeError):
                continue
            if caught & (1 << (signal.SIGTERM - 1)) and caught & (1 << (signal.SIGINT - 1)):
                return int(pid)
        time.sleep(0.1)
    fail("the program never started")


def case_unread(build, config, home):
    """A fresh program folder (none yet: the script makes it), the script started in the
    background by a script (SIGINT ignored in it at its start), SIGINT to the script while the
    program's first message ("Configration Data is Initialized.") waits: the program closes,
    having sent nothing to the unit and saved nothing, and the script's last line says so."""
    run = Run(build, home, ["--band", "0"], make_folder=False, background=True)
    try:
        program_pid(run.folder)
        script = int(subprocess.run(["pgrep", "-P", str(run.proc.pid)], capture_output=True,
                                    text=True).stdout.split()[0])
        os.kill(script, signal.SIGINT)
        code = run.finish()
    finally:
        run.kill()
    out, err = run.text()
    if code != 0:
        fail("script exit code %d\n%s\n%s" % (code, out, err))
    if os.path.exists(os.path.join(run.folder, "KTRN.CFG")):
        fail("KTRN.CFG written")
    lines = err.splitlines()
    said = "PIM: Closed before the configuration named the RF unit's port: nothing was sent to the unit."
    if said not in lines:
        fail("the program did not say what its close did:\n" + err)
    # The script says the close began before the program says what its close did.
    if "Closing PIM (at most 15 s) ..." not in lines[:lines.index(said)]:
        fail("the close's lines out of order:\n" + err)
    closed = [l for l in lines if l.startswith("PIM closed")]
    if closed != ["PIM closed (exit code 0): nothing sent to the unit (no port was open for it yet), "
                  "configuration not saved."]:
        fail("the script's close lines: %r\n%s" % (closed, err))


def case_usage(build, config, home):
    sim_help = subprocess.run([os.path.join(build, "sim", "rfunit-sim"), "--help"], capture_output=True,
                              text=True).stdout
    with open(os.path.join(ROOT, "scripts", "rfunit-sim-help.txt")) as f:
        copy = f.read()
    if copy != sim_help:
        fail("scripts/rfunit-sim-help.txt is not rfunit-sim --help; make it so with\n"
             "  build/sim/rfunit-sim --help >scripts/rfunit-sim-help.txt")
    # The build folder as it is, and one with nothing built in it yet.
    for build_dir in (build, os.path.join(home, "nothing-built")):
        os.makedirs(build_dir, exist_ok=True)
        run = Run(build_dir, home, ["--help"], make_folder=False)
        code = run.finish()
        out, err = run.text()
        if code != 0 or "usage: scripts/run" not in out or "--band" not in out or "--remote-port PORT" not in out \
                or "echo 'band 2' >" not in out or not out.endswith(sim_help):
            fail("--help with %s: exit code %d\n%s\n%s" % (build_dir, code, out, err))
    run = Run(build, home, ["--no-such-setting", "1"], make_folder=False)
    code = run.finish()
    out, err = run.text()
    if code != 1 or "rfunit-sim:" not in err or "did not start" not in err:
        fail("bad option: exit code %d\n%s\n%s" % (code, out, err))
    if os.path.exists(run.folder):
        fail("a bad option made the program folder %s" % run.folder)


def case_second(build, config, home):
    first = Run(build, home)
    try:
        first.wait_output(r"Program folder")
        # The program runs on the folder (its process is there) before the second run starts.
        end = time.time() + START_LIMIT
        while subprocess.run(["pgrep", "-f", "--", "PIM --program-dir " + first.folder],
                             stdout=subprocess.DEVNULL).returncode != 0:
            if time.time() > end:
                fail("the first program never started")
            time.sleep(0.1)
        ini = os.path.join(first.folder, "PIM.ini")
        before = open(ini, "rb").read()
        second = Run(build, home)
        code = second.finish()
        out, err = second.text()
        if code != 1 or "already runs" not in err:
            fail("second run: exit code %d\n%s\n%s" % (code, out, err))
        if open(ini, "rb").read() != before:
            fail("the second run changed PIM.ini")
    finally:
        first.kill()


def case_display(build, config, home):
    run = Run(build, home)
    try:
        m = run.wait_output(r"virtual display (:\d+)")
        info = subprocess.run(["xdpyinfo", "-display", m.group(1)], capture_output=True,
                              text=True).stdout
        if "dimensions:    1024x600 pixels" not in info:
            fail("display %s: %s" % (m.group(1), re.findall(r"dimensions:.*", info)))
    finally:
        run.kill()


def case_firststart(build, config, home):
    port = free_port()
    run = Run(build, home, ["--log", "--band", "0", "--remote-port", str(port)], make_folder=False)
    try:
        display = run.wait_output(r"virtual display (:\d+)").group(1)
        said = run.wait_output(r"Remote control: port (\d+) \(\[Remote\] Port in (.*PIM\.ini);").groups()
        if said != (str(port), os.path.join(run.folder, "PIM.ini")):
            fail("the script said the remote port %s of %s" % said)
        ini = open(os.path.join(run.folder, "PIM.ini"), "rb").read()
        if b"[Remote]\r\nPort=%d\r\n" % port not in ini:
            fail("PIM.ini: %r" % ini)
        # The port takes the client while "Configration Data is Initialized." waits for OK: the
        # program has read no configuration and sent the unit nothing, and the client hears nothing.
        client = Client(port)
        if os.path.exists(os.path.join(run.folder, "KTRN.CFG")) or frames(run.text()[1]):
            fail("the start-up went on without its question answered")
        early = client.first_bytes(3)
        if early:
            fail("the client was answered during the question: %r" % early)
        # The script says the start waits for OK, and how to press it on its virtual display.
        out = run.text()[0]
        said = ("First start on this program folder: PIM shows \"Configration Data is Initialized.\" "
                "and waits\n  for OK (511, 352) on its display before it starts up; a remote client "
                "that connects\n  meanwhile waits with it, unanswered until OK.\n")
        if said not in out:
            fail("the script did not say the first start waits for OK:\n" + out)
        press = run.wait_output(r"\n  Press OK: +(DISPLAY=(:\d+) xdotool mousemove 511 352 click 1)\n")
        if press.group(2) != display:
            fail("the script's OK command is for display %s, not %s" % (press.group(2), display))
        # OK pressed with the script's command, again only when the unit heard nothing after it (a
        # click the window did not take yet).
        for _ in range(8):
            subprocess.run(["sh", "-c", press.group(1)], check=True)
            end = time.time() + 30
            while not frames(run.text()[1]) and time.time() < end:
                time.sleep(0.2)
            if frames(run.text()[1]):
                break
        else:
            fail("the question was not answered by clicks on OK")
        greeting = client.first_bytes(START_LIMIT)
        if greeting != GREETING:
            fail("the greeting's first read: %r" % greeting)
        rf_on_and_off(client)
        client.close()
        close_by_sigint(run)
    finally:
        run.kill()


def case_bandchange(build, config, home):
    os.makedirs(os.path.join(home, "prog"))
    shutil.copy(config, os.path.join(home, "prog", "KTRN.CFG"))
    port = free_port()
    run = Run(build, home, ["--band", "0", "--remote-port", str(port)])
    try:
        fifo = run.wait_output(r"echo 'band 2' >(\S+)").group(1)
        client = Client(port)
        greeting = client.first_bytes(START_LIMIT)
        if greeting != GREETING:
            fail("the greeting's first read: %r" % greeting)
        if client.command("GET INFO") != "10.2Inch, V2.2.3, WCDMA":
            fail("not on WCDMA at the start")
        # A band code --band refuses is refused on the FIFO with the same line; the unit never
        # sees it. The unit then reports PCS1900; it says on standard error that it took it.
        with open(fifo, "w") as f:
            f.write("band 21\n")
        refused = ("scripts/run: no band has the code 21: the band codes are the rows marked R of the "
                   "table in src/core/band/BandCatalog.cpp (0 WCDMA, 1 Wibro, 2 PCS1900, ...)\n")
        wait_until("band 21 was not refused", lambda: refused in run.text()[1])
        with open(fifo, "w") as f:
            f.write("band 2\n")
        wait_until("the unit did not take the band", lambda: "rfunit-sim: band 2\n" in run.text()[1])
        if "rfunit-sim: band 21" in run.text()[1]:
            fail("the unit took band 21:\n" + run.text()[1])
        # The main field screen asks the unit its band: "1", then the connection ends as the
        # program restarts.
        if client.command("SET SCR 0") != "1":
            fail("SET SCR 0 did not answer 1")
        if not client.ended(START_LIMIT):
            fail("the connection did not end at the restart")
        client.close()
        # Connected again at once: greeted once the restarted program's start-up is over.
        client = Client(port)
        greeting = client.first_bytes(START_LIMIT)
        if greeting != GREETING:
            fail("the greeting's first read after the restart: %r" % greeting)
        replies = [client.command(c) for c in ("GET INFO", "GET F1", "GET F2")]
        if replies != ["10.2Inch, V2.2.3, PCS1900", "1930", "1990"]:
            fail("after the restart: %s" % replies)
        rf_on_and_off(client)
        client.close()
        close_by_sigint(run)
    finally:
        run.kill()


def case_quit(build, config, home):
    run, env = field_screen_run(build, config, home)
    try:
        os.remove(os.path.join(run.folder, "KTRN.CFG"))  # what is there after the close is the save
        # EXIT, then YES once the question is up (clicked again while the program runs on: a
        # click the window did not take yet).
        end = time.time() + START_LIMIT
        while run.proc.poll() is None and time.time() < end:
            for place in (EXIT, YES):
                subprocess.run(["xdotool", "mousemove", str(place[0]), str(place[1]), "click", "1"], env=env)
                time.sleep(2)
            if any(l.startswith("PIM closed") for l in run.err):
                break
        code = run.finish()
    finally:
        run.kill()
    out, err = run.text()
    if "First start" in out:
        fail("a start with KTRN.CFG there said it was a first start:\n" + out)
    if not os.path.isfile(os.path.join(run.folder, "KTRN.CFG")):
        fail("KTRN.CFG not saved\n" + err)
    closed = closed_and_saved(run, code)
    if err.splitlines()[-1] != closed:
        fail("the close line is not the last:\n" + err)


def case_portheld(build, config, home):
    """The remote port held by another program: the program says on standard error that it could
    not open it, and the script's remote-control line says so too, never that the program listens
    there. SIGTERM to the script then closes the program, and the script ends with the program's
    exit code, 0 after its close."""
    port = free_port()
    with socket.socket(socket.AF_INET6) as holder:
        holder.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        holder.bind(("::", port))
        holder.listen(1)
        run, _ = field_screen_run(build, config, home, args=["--remote-port", str(port)])
        try:
            said = run.wait_output(r"Remote control: .*\n").group(0)
            ini = os.path.join(run.folder, "PIM.ini")
            if said != ("Remote control: off: port %d could not be opened (PIM's line on standard error says "
                        "why; [Remote] Port in %s; --remote-port chooses another)\n" % (port, ini)):
                fail("the script's remote-control line: %r" % said)
            refusal = "PIM: Remote control is off: port %d ([Remote] Port in %s) could not be opened: " % (port, ini)
            if not any(l.startswith(refusal) for l in run.text()[1].splitlines()):
                fail("the program did not say it could not open the port:\n" + run.text()[1])
            os.kill(run.proc.pid, signal.SIGTERM)
            code = run.finish()
        finally:
            run.kill()
    closed_and_saved(run, code)


def case_refusals(build, config, home):
    for args, said in ((["--band", "99"], "no band has the code 99: the band codes are the rows marked R of "
                                          "the table in src/core/band/BandCatalog.cpp"),
                       (["--band=21"], "no band has the code 21"),
                       (["--remote-port", "70000"], "--remote-port takes a port number from 1 to 65535")):
        run = Run(build, home, args, make_folder=False)
        code = run.finish()
        out, err = run.text()
        if code != 1 or said not in err or out:
            fail("%s: exit code %d\n%s\n%s" % (" ".join(args), code, out, err))
        if os.path.exists(run.folder):
            fail("%s made the program folder" % " ".join(args))


def main():
    case, build, config = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory(prefix="run-script-") as home:
        globals()["case_" + case](build, config, home)
    print("ok")


if __name__ == "__main__":
    main()
