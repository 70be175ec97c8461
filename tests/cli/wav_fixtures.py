"""Builders for the WAV files the command line's tests feed it: every chunk spelled out, so a
test says exactly which bytes a file holds. PCM at any depth, IEEE float, WAVE_FORMAT_EXTENSIBLE,
RF64 and BW64 with ds64, recorders' bext, iXML and JUNK chunks, unfinalized sizes, and sparse
files of several GiB whose data are holes but for a few marker bytes."""
import os
import struct

PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE
# The KSDATAFORMAT_SUBTYPE_* GUID of a format tag: the tag, then 0000-0010-8000-00AA00389B71.
GUID_TAIL = bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])


def chunk(tag, body, pad=True, size=None):
    out = tag + struct.pack("<I", len(body) if size is None else size) + body
    return out + b"\0" if pad and len(body) % 2 else out


def fmt(tag, channels, rate, bits, block_align=None, byte_rate=None, extra=b""):
    """A fmt chunk body: the six common fields, then `extra` (cbSize and what follows)."""
    block_align = block_align if block_align is not None else channels * ((bits + 7) // 8)
    byte_rate = byte_rate if byte_rate is not None else rate * block_align
    return struct.pack("<HHIIHH", tag, channels, rate, byte_rate, block_align, bits) + extra


def extensible(channels, rate, bits, valid_bits, mask, subformat=PCM, container_bytes=None):
    """WAVE_FORMAT_EXTENSIBLE: cbSize 22, valid bits, channel mask, subformat GUID."""
    width = container_bytes if container_bytes is not None else (bits + 7) // 8
    guid = struct.pack("<H", subformat) + GUID_TAIL
    return fmt(EXTENSIBLE, channels, rate, width * 8, block_align=channels * width,
               extra=struct.pack("<HHI", 22, valid_bits, mask) + guid)


def riff(*chunks, magic=b"RIFF", riff_size=None):
    body = b"WAVE" + b"".join(chunks)
    return magic + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


def ds64(riff_size, data_size, frames):
    return chunk(b"ds64", struct.pack("<QQQI", riff_size, data_size, frames, 0))


def rf64_header(fmt_body, data_size, magic=b"RF64", before=()):
    """RF64/BW64 up to the data chunk's header; the data (data_size bytes) follow it."""
    block_align = struct.unpack_from("<H", fmt_body, 12)[0]
    rest = b"".join(before) + chunk(b"fmt ", fmt_body) + b"data" + struct.pack("<I", 0xFFFFFFFF)
    riff_size = 4 + len(ds64(0, 0, 0)) + len(rest) + data_size
    return (magic + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" +
            ds64(riff_size, data_size, data_size // block_align) + rest)


def samples(n, seed):
    """n bytes that differ from file to file."""
    return bytes((i * 7 + seed * 31 + (i >> 8)) & 0xFF for i in range(n))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def wav(fmt_body, data, before=(), after=()):
    """A RIFF WAVE file: chunks `before` the fmt chunk, fmt, data, chunks `after`."""
    return riff(*before, chunk(b"fmt ", fmt_body), chunk(b"data", data), *after)


RECORDER_CHUNKS = (chunk(b"JUNK", bytes(28)), chunk(b"bext", b"Recorder description".ljust(602)),
                   chunk(b"iXML", b"<?xml version=\"1.0\"?><BWFXML></BWFXML>"))


def sparse_wav(path, header, data_size, markers):
    """header, then data_size bytes of holes but for each (position in the data, bytes) marker.
    Returns the position of the data's first byte."""
    with open(path, "wb") as f:
        f.write(header)
        f.truncate(len(header) + data_size)
        for at, value in markers:
            f.seek(len(header) + at)
            f.write(value)
    return len(header)


def chunks_of(data):
    """The top-level chunks of a RIFF/RF64 file's bytes, as (tag, declared size, body start)."""
    out, at = [], 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        out.append((tag, size, at + 8))
        if tag == b"data":
            break
        at += 8 + size + (size & 1)
    return out


def data_position(path):
    """(offset, size) of the data chunk of a file the tests wrote, ds64's size in RF64."""
    with open(path, "rb") as f:
        head = f.read(1 << 16)
    chunks = chunks_of(head)
    offset, size = next((body, size) for tag, size, body in chunks if tag == b"data")
    if head[:4] in (b"RF64", b"BW64") and size == 0xFFFFFFFF:
        size = struct.unpack_from("<Q", head, 28)[0]
    return offset, size


def data_bytes(path):
    offset, size = data_position(path)
    with open(path, "rb") as f:
        f.seek(offset)
        return f.read(size)


def remove_quietly(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass
