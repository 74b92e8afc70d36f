"""What the GUI benchmarks share: a private Xvfb, the screen read through libX11, a picture
that any viewer shows with a large red middle, and a program started under GNU time so that
its peak memory is its own (a child forked from this script would start with the script's).
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN_W, SCREEN_H = 1920, 1080
GNU_TIME = "/usr/bin/time"


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Xvfb on a free display (or the one given), read through libX11."""

    def __init__(self, display=None):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        number = display or next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        self.name = f":{number}"
        self.server = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                                        "-br", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            self.display = self.x11.XOpenDisplay(self.name.encode())
            if self.display:
                break
            time.sleep(0.05)
        else:
            self.close()
            raise RuntimeError(f"Xvfb did not start on {self.name}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def close(self):
        self.server.terminate()
        self.server.wait()

    def samples(self, step=32):
        """The screen's pixels on a grid of that step, as (r, g, b) byte triples."""
        image = self.x11.XGetImage(self.display, self.root, 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2)
        bytes_ = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * SCREEN_H)
        line = image.contents.bytes_per_line
        self.x11.XDestroyImage(image)
        grid = []
        for y in range(step // 2, SCREEN_H, step):
            row = bytes_[y * line:(y + 1) * line]
            grid.extend((row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) for x in range(step // 2, SCREEN_W, step))
        return grid

    def red_share(self):
        """How many grid points show the picture's red middle."""
        return sum(1 for r, g, b in self.samples() if r > 150 and g < 110 and b < 110)

    def wait(self, condition, timeout=60):
        """Seconds until condition() holds, polled as fast as the screen reads; None on time-out."""
        start = time.perf_counter()
        while time.perf_counter() - start < timeout:
            if condition():
                return time.perf_counter() - start
            time.sleep(0.002)
        return None


def make_pictures(folder, width=6000, height=4000):
    """A picture of width x height as JPEG (quality 90) and uncompressed TIFF: a gradient with
    noise, and a red middle half as large as the picture each way, which every viewer shows."""
    ppm = os.path.join(folder, "big.ppm")
    subprocess.run(["convert", "-size", f"{width}x{height}", "gradient:#4060c0-#e0d080", "-fill", "#dc2828",
                    "-draw", f"rectangle {width // 4},{height // 4} {3 * width // 4},{3 * height // 4}",
                    "-attenuate", "0.4", "+noise", "Gaussian", "-depth", "8", ppm], check=True)
    jpeg, tiff = os.path.join(folder, "big.jpg"), os.path.join(folder, "big.tiff")
    with open(jpeg, "wb") as out:
        subprocess.run(["cjpeg", "-quality", "90", ppm], stdout=out, check=True)
    subprocess.run(["convert", ppm, "-compress", "none", tiff], check=True)
    os.remove(ppm)
    return jpeg, tiff


class Program:
    """A GUI program on the screen, under GNU time, with folders of its own for its runtime
    files, configuration and defaults (so that no running copy takes its files over)."""

    def __init__(self, screen, command):
        self.home = tempfile.mkdtemp(prefix="clarivo-bench-")
        self.usage = os.path.join(self.home, "usage")
        env = dict(os.environ, DISPLAY=screen.name, XDG_RUNTIME_DIR=self.home,
                   XDG_CONFIG_HOME=self.home, CLARIVO_DEFAULTS=os.path.join(self.home, "defaults"),
                   HOME=self.home)
        env.pop("QT_QPA_PLATFORM", None)
        self.started = time.perf_counter()
        self.process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", self.usage] + command, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)

    def pid(self):
        """The program's own process (GNU time's child); None while it has not started."""
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children") as children:
                found = children.read().split()
            return int(found[0]) if found else None
        except FileNotFoundError:
            return None

    def end(self, wait=0.0):
        """Ends the program after waiting that many seconds for it to end on its own (time itself
        is left to report it); its peak resident memory in MiB."""
        try:
            self.process.wait(timeout=wait)
        except subprocess.TimeoutExpired:
            pid = self.pid()
            if pid:
                os.kill(pid, signal.SIGTERM)
            self.process.wait()
        with open(self.usage) as usage:
            peak = int(usage.read().split()[-1]) / 1024
        shutil.rmtree(self.home, ignore_errors=True)
        return peak




def xdotool(screen, *arguments):
    """xdotool's output on the screen's display."""
    return subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=screen.name),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.strip()


def resident_mib(pid):
    """The resident memory of a process now, in MiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0
