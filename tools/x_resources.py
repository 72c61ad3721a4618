#!/usr/bin/env python3
"""The X server resources held by the clients of one process.

    tools/x_resources.py PID

Prints one line, tab-separated:
    clients  windows  pixmaps  gcs  pictures  pixmap_bytes
summed over every X connection whose process id, as the X server knows it,
is PID (a Wine process opens one connection for drawing and one per thread
with windows). Asks the server's resource extension (XRes 1.2) directly:
xrestop reads the same counts but finds a client's process only through
_NET_WM_PID, so it shows Wine's connections as "<unknown> (PID: ?)".
Exit code 1 when the display or the extension is missing.
"""
import ctypes
import ctypes.util
import sys


class ClientIdFilter(ctypes.Structure):
    _fields_ = [("client", ctypes.c_ulong), ("mask", ctypes.c_uint)]


class ClientIdValue(ctypes.Structure):
    _fields_ = [("client_id", ClientIdFilter), ("length", ctypes.c_long), ("value", ctypes.c_void_p)]


class ResourceType(ctypes.Structure):
    _fields_ = [("resource_type", ctypes.c_ulong), ("count", ctypes.c_uint)]


PID_MASK = 1 << 1  # XRES_CLIENT_ID_PID_MASK
COUNTED = {"WINDOW": "windows", "PIXMAP": "pixmaps", "GC": "gcs", "PICTURE": "pictures"}


def load(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit(f"x_resources: lib{name} is missing (Debian package lib{name.lower()}1)")
    return ctypes.CDLL(path)


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.exit("Usage: x_resources.py PID")
    wanted = int(sys.argv[1])
    x11 = load("X11")
    xres = load("XRes")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetAtomName.restype = ctypes.c_void_p
    x11.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xres.XResQueryClientIds.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.POINTER(ClientIdFilter),
                                        ctypes.POINTER(ctypes.c_long), ctypes.POINTER(ctypes.POINTER(ClientIdValue))]
    xres.XResGetClientPid.argtypes = [ctypes.POINTER(ClientIdValue)]
    xres.XResGetClientPid.restype = ctypes.c_int
    xres.XResClientIdsDestroy.argtypes = [ctypes.c_long, ctypes.POINTER(ClientIdValue)]
    xres.XResQueryClientResources.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.POINTER(ResourceType))]
    xres.XResQueryClientPixmapBytes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x_resources: cannot open the display")
    every_pid = ClientIdFilter(0, PID_MASK)
    count = ctypes.c_long()
    ids = ctypes.POINTER(ClientIdValue)()
    # Unlike the older calls of the extension, this one answers Success (0).
    if xres.XResQueryClientIds(display, 1, ctypes.byref(every_pid), ctypes.byref(count), ctypes.byref(ids)) != 0:
        sys.exit("x_resources: the X server does not answer XResQueryClientIds")
    clients = []
    for i in range(count.value):
        if xres.XResGetClientPid(ctypes.byref(ids[i])) == wanted:
            clients.append(ids[i].client_id.client)
    xres.XResClientIdsDestroy(count, ids)

    figures = {name: 0 for name in COUNTED.values()}
    pixmap_bytes = 0
    names = {}
    for client in clients:
        kinds = ctypes.c_int()
        types = ctypes.POINTER(ResourceType)()
        if xres.XResQueryClientResources(display, client, ctypes.byref(kinds), ctypes.byref(types)):
            for i in range(kinds.value):
                atom = types[i].resource_type
                if atom not in names:
                    text = x11.XGetAtomName(display, atom)
                    names[atom] = ctypes.string_at(text).decode() if text else ""
                    if text:
                        x11.XFree(text)
                if names[atom] in COUNTED:
                    figures[COUNTED[names[atom]]] += types[i].count
            x11.XFree(types)
        bytes_ = ctypes.c_ulong()
        if xres.XResQueryClientPixmapBytes(display, client, ctypes.byref(bytes_)):
            pixmap_bytes += bytes_.value
    x11.XCloseDisplay(display)
    print(len(clients), figures["windows"], figures["pixmaps"], figures["gcs"], figures["pictures"], pixmap_bytes,
          sep="\t")


if __name__ == "__main__":
    main()
