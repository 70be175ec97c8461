"""vorlandix-cli split on a file system that shares blocks: on a loop-mounted XFS image made
with reflink on, a segment shares the input's whole blocks (cloned, since each part's data lie
at the input's offset within a block) and takes next to no new space, whichever way the bytes
around them are copied; its bytes are the input's all the same. Skipped where the image cannot
be made or mounted (mkfs.xfs missing, no loop device, not root)."""
import os
import shutil
import struct
import subprocess

import pytest

import testkit as kit

PROGRAM = kit.configured_program()
FRAME = 12  # 4 channels of 24 bits
FMT = kit.extensible(4, 48000, 24, 24, 0)


@pytest.fixture
def xfs(tmp_path):
    """A mounted XFS image of 1 GiB with reflink on; unmounted afterwards."""
    if shutil.which("mkfs.xfs") is None or os.geteuid() != 0:
        pytest.skip("needs mkfs.xfs and root for a loop mount")
    image, mount = tmp_path / "xfs.img", tmp_path / "mnt"
    with open(image, "wb") as f:
        f.truncate(1 << 30)
    mount.mkdir()
    made = subprocess.run(["mkfs.xfs", "-q", "-m", "reflink=1", str(image)], capture_output=True)
    if made.returncode != 0:
        pytest.skip(f"mkfs.xfs: {made.stderr.decode(errors='replace')}")
    mounted = subprocess.run(["mount", "-o", "loop", str(image), str(mount)], capture_output=True)
    if mounted.returncode != 0:
        pytest.skip(f"the kernel cannot mount the image here: {mounted.stderr.decode()}")
    yield mount
    subprocess.run(["umount", str(mount)], check=True)


def used_bytes(folder):
    os.sync()
    status = os.statvfs(folder)
    return (status.f_blocks - status.f_bfree) * status.f_frsize


def shared_bytes(path):
    """The bytes of the file's extents that FIEMAP marks shared with another file."""
    report = subprocess.run(["xfs_io", "-c", "fiemap -v", str(path)], capture_output=True,
                            text=True, check=True).stdout
    shared = 0
    for line in report.splitlines()[2:]:
        fields = line.split()
        if len(fields) == 5 and int(fields[4], 16) & 0x2000:  # FIEMAP_EXTENT_SHARED
            shared += int(fields[3]) * 512
    return shared


# The plain loop never asks the kernel to copy: blocks shared there were cloned on purpose.
@pytest.mark.parametrize("plain_copy", ["0", "1"], ids=["kernel-copy", "plain-copy"])
def test_segments_share_the_inputs_blocks(xfs, plain_copy):
    size = (256 << 20) // FRAME * FRAME
    header = kit.riff(kit.chunk(b"bext", kit.bext("take", 1000)), kit.chunk(b"fmt ", FMT),
                      b"data" + struct.pack("<I", size), size=4 + 8 + 602 + 8 + len(FMT) + 8 + size)
    block = kit.sound(16 << 20, 5)
    with open(xfs / "take.wav", "wb") as f:
        f.write(header)
        for start in range(0, size, len(block)):
            f.write(block[:size - start])
    before = used_bytes(xfs)
    env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain_copy)
    result = PROGRAM.run_in(xfs, "split", "--at", "1000001s,5000000s,200.5", "take.wav", env=env)
    assert result.code == 0, result
    grown = used_bytes(xfs) - before
    assert grown < size // 100, grown  # under 1% of the data in new blocks
    data = kit.data_bytes(xfs / "take.wav")
    parts = [kit.data_bytes(xfs / f"take_{n}.wav") for n in range(1, 5)]
    assert b"".join(parts) == data
    for n, part in enumerate(parts, 1):  # all but the partial blocks at either end
        assert shared_bytes(xfs / f"take_{n}.wav") > len(part) - 2 * 4096, n
    # Tracks are gathered, not cloned: they take their full size, and hold the right bytes.
    result = PROGRAM.run_in(xfs, "split", "--tracks", "1-2,3-4", "-o", "t{n}.wav", "take.wav")
    assert result.code == 0, result
    assert kit.data_bytes(xfs / "t1.wav")[:6 * 1000] == b"".join(
        data[f * FRAME:f * FRAME + 6] for f in range(1000))
