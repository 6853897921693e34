#!/usr/bin/python3
"""The installed Linux wizard's window carries its icon in every size.

Installs the build into a folder of its own, starts the installed
kestrova-converter on an X display of its own (Xvfb) and reads the icon its
window gives the desktop (_NET_WM_ICON, which task bars and window switchers
show): it must hold one image of every size that the program installs into the
hicolor icon theme, each the picture of that PNG, pixel for pixel. Then the
window is asked to close, as a window manager's close button does, and the
program must end by itself.

Usage: check-window-icon.py CMAKE BUILD_TREE
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event
from Xlib.support import unix_connect


def connect_as_xcb_does(get_socket):
    """Xlib's C library (xcb, which Qt uses) reaches a local display through its
    abstract socket first; python-xlib prefers the socket file. Where X servers
    of other network namespaces share /tmp, the file of the same number may be
    another server's, so this test talks to the server the program talks to."""
    def connect(dname, protocol, host, dno):
        if not host and protocol in (None, "unix"):
            try:
                connection = unix_connect._get_unix_socket("\0/tmp/.X11-unix/X%d" % dno)
                unix_connect._ensure_not_inheritable(connection)
                return connection
            except OSError:
                pass
        return get_socket(dname, protocol, host, dno)
    return connect


unix_connect.get_socket = connect_as_xcb_does(unix_connect.get_socket)

DEADLINE = 30


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def start_xvfb():
    """Xvfb on a display it picks itself (-displayfd), and a connection to it.
    Started again when it ends before it takes a connection: X servers
    started at the same moment can pick the same number and one of them
    gives up."""
    for _ in range(5):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = os.read(read_end, 32).decode().strip()
        os.close(read_end)
        deadline = time.monotonic() + DEADLINE
        while number and xvfb.poll() is None and time.monotonic() < deadline:
            try:
                return xvfb, ":" + number, display.Display(":" + number)
            except (error.DisplayConnectionError, error.ConnectionClosedError):
                time.sleep(0.1)
        xvfb.kill()
        xvfb.wait()
    fail("Xvfb did not start")


def program_window(connection, title):
    """The viewable top-level window whose title starts with title, or None."""
    pending = [connection.screen().root]
    while pending:
        window = pending.pop()
        try:
            name = window.get_wm_name()
            children = window.query_tree().children
            viewable = window.get_attributes().map_state == X.IsViewable
        except error.XError:
            continue
        if isinstance(name, bytes):
            name = name.decode("latin-1")
        if name and name.startswith(title) and viewable:
            return window
        pending.extend(children)
    return None


def window_icons(connection, window):
    """{size: [ARGB pixels]} of the window's _NET_WM_ICON."""
    prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    if prop is None:
        return {}
    values, icons, at = list(prop.value), {}, 0
    while at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        pixels = values[at + 2:at + 2 + width * height]
        if width != height or len(pixels) != width * height:
            fail(f"_NET_WM_ICON holds an image of {width} x {height} pixels, cut short or not square")
        icons[width] = [pixel & 0xFFFFFFFF for pixel in pixels]
        at += 2 + width * height
    return icons


def png_pixels(path):
    """The PNG's pixels as ARGB values, through ImageMagick."""
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2] for i in range(0, len(rgba), 4)]


def premultiplied(pixel):
    alpha = pixel >> 24
    return [alpha] + [((pixel >> shift) & 0xFF) * alpha / 255 for shift in (16, 8, 0)]


def same_picture(shown, drawn):
    """The same pixels, compared as they are drawn over a background (colours
    weighted by their opacity, so a transparent pixel's colour does not
    count), within one step: Qt keeps the icon with its colours premultiplied,
    which rounds those of translucent pixels."""
    return len(shown) == len(drawn) and all(
        abs(x - y) <= 1 for a, b in zip(shown, drawn) for x, y in zip(premultiplied(a), premultiplied(b)))


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="kestrova-window-icon-")
    xvfb = program = None
    try:
        prefix = os.path.join(work, "prefix")
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        installed = {}
        for path in glob.glob(os.path.join(prefix, "share/icons/hicolor/*/apps/kestrova-converter.png")):
            size = re.search(r"/(\d+)x\1/apps/", path)
            if size:
                installed[int(size.group(1))] = path
        if not installed:
            fail(f"no icon of kestrova-converter in {prefix}/share/icons/hicolor")

        xvfb, display_name, connection = start_xvfb()
        home = os.path.join(work, "home")
        os.makedirs(home)
        environment = dict(os.environ, DISPLAY=display_name, QT_QPA_PLATFORM="xcb", HOME=home)
        environment.pop("WINEPREFIX", None)
        program = subprocess.Popen([os.path.join(prefix, "bin/kestrova-converter")], env=environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + DEADLINE
        window = icons = None
        while time.monotonic() < deadline and program.poll() is None:
            window = program_window(connection, "Kestrova")
            icons = window_icons(connection, window) if window else None
            if icons:
                break
            time.sleep(0.2)
        if program.poll() is not None:
            fail(f"the program ended with status {program.returncode}: {program.stdout.read().decode()}")
        if window is None:
            fail(f"no window titled \"Kestrova...\" within {DEADLINE} s")
        if not icons:
            fail(f"the window \"{window.get_wm_name()}\" carries no icon (_NET_WM_ICON)")

        print(f"the window's icon sizes: {sorted(icons)}; installed: {sorted(installed)}")
        problems = []
        for size, path in sorted(installed.items()):
            if size not in icons:
                problems.append(f"no {size} x {size} image")
            elif not same_picture(icons[size], png_pixels(path)):
                problems.append(f"the {size} x {size} image is not the picture of {path}")
        for size in sorted(set(icons) - set(installed)):
            problems.append(f"a {size} x {size} image that the program does not install")

        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        window.send_event(event.ClientMessage(window=window, client_type=protocols,
                                              data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        connection.flush()
        try:
            status = program.wait(DEADLINE)
            if status != 0:
                problems.append(f"the program ended with status {status} once its window was closed")
        except subprocess.TimeoutExpired:
            problems.append(f"the program still ran {DEADLINE} s after its window was asked to close")
        if problems:
            fail("; ".join(problems))
        print("ok: the installed program's window carries its icon in every installed size")
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
