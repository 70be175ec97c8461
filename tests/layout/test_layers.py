"""The source tree's layers as the build holds them: every include of a project header points to
its own folder or to a folder below it, and no library names the whole source tree as its
include folder. The table is the design's picture of which folder stands on which; a new
folder joins it with the folders it may see."""
import os
import pathlib
import re

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Each folder with the folders its files may include besides their own. Arrows point down
# only: support knows nothing above it, the WAV layers stand on one another in this order, and
# the command line and the dialog stand on both and never on each other.
SUPPORT_BASE = {"support/files", "support/cpu"}
SUPPORT = SUPPORT_BASE | {"support/io", "support/output", "support/folders", "support/blend"}
WAV_FORMAT = SUPPORT | {"wav/format"}
WAV_CHUNKS = WAV_FORMAT | {"wav/chunks"}
WAV_PLAN = WAV_CHUNKS | {"wav/plan"}
WAV = WAV_PLAN | {"wav/engine"}
CLI_TERMINAL = WAV | {"cli/terminal"}
CLI_REPORTS = CLI_TERMINAL | {"cli/messages", "cli/reports"}
APP_BASE = WAV | {"app/rules", "app/loop", "app/window", "support/binder", "support/pickers", "res"}

MAY_INCLUDE = {
    "support/files": set(),
    "support/cpu": set(),
    "support/io": {"support/files"},
    "support/output": {"support/files", "support/io"},
    "support/folders": {"support/files"},
    "support/blend": {"support/cpu"},
    "support/binder": {"support/cpu"},
    "support/pickers": {"support/binder"},
    "wav/format": SUPPORT,
    "wav/chunks": WAV_FORMAT,
    "wav/plan": WAV_CHUNKS,
    "wav/engine": WAV_PLAN,
    "cli/terminal": WAV,
    "cli/messages": WAV,
    "cli/reports": CLI_TERMINAL | {"cli/messages"},
    "cli/commands": CLI_REPORTS,
    "app/rules": WAV,
    "app/loop": set(),
    "app/window": set(),
    "app/dialog": APP_BASE,
    "app/main": APP_BASE | {"app/dialog"},
    "res": set(),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = ("*.h", "*.cpp", "*.c", "*.rc")


def layer_of(folder):
    """The table's entry a folder belongs to: itself, or the nearest folder above it that has
    one ("wav/engine/interleave" belongs to "wav/engine"); None outside the layers."""
    parts = folder.split("/")
    for depth in range(len(parts), 0, -1):
        if "/".join(parts[:depth]) in MAY_INCLUDE:
            return "/".join(parts[:depth])
    return None


def folder_of(header):
    """The layer an include names ("wav/plan/join_plan.h" -> "wav/plan"), or None for headers
    that are not the project's own layers (generated ones, CLI11)."""
    return layer_of(header.rpartition("/")[0]) if "/" in header else None


def includes_out_of_place(folder, root=ROOT):
    allowed = MAY_INCLUDE[folder] | {folder}
    found = []
    for pattern in SOURCES:
        for source in sorted((root / folder).rglob(pattern)):
            if layer_of(str(source.parent.relative_to(root))) != folder:
                continue
            for header in INCLUDE.findall(source.read_text(encoding="utf-8")):
                target = folder_of(header)
                if target is not None and target not in allowed:
                    found.append(f"{source.relative_to(root)} includes {header}")
    return found


def test_every_source_folder_has_its_place_in_the_layers():
    folders = {str(p.parent.relative_to(ROOT)) for pattern in SOURCES
               for layer in ("support", "wav", "cli", "app", "res")
               for p in (ROOT / layer).rglob(pattern)}
    assert [f for f in sorted(folders) if layer_of(f) is None] == []


@pytest.mark.parametrize("folder", sorted(MAY_INCLUDE))
def test_includes_point_down_or_within_the_folder(folder):
    assert includes_out_of_place(folder) == []


def test_a_header_that_points_up_is_found(tmp_path):
    upward = tmp_path / "support" / "files"
    upward.mkdir(parents=True)
    (upward / "probe_up.h").write_text('#pragma once\n#include "wav/plan/join_plan.h"\n')
    sideways = tmp_path / "cli" / "commands"
    sideways.mkdir(parents=True)
    (sideways / "side.cpp").write_text('#include "app/rules/list_rules.h"\n')
    assert includes_out_of_place("support/files", tmp_path) == [
        "support/files/probe_up.h includes wav/plan/join_plan.h"]
    assert includes_out_of_place("cli/commands", tmp_path) == [
        "cli/commands/side.cpp includes app/rules/list_rules.h"]


def source_cmake_lists():
    """The source tree's CMakeLists.txt files. The walk never enters build/, whose Wine prefix
    the Windows tests fill and empty meanwhile."""
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = [name for name in subfolders if name != "build" and name[0] != "."]
        if "CMakeLists.txt" in files:
            yield pathlib.Path(folder) / "CMakeLists.txt"


def test_libraries_name_their_own_include_folders():
    naming_root = [str(p.relative_to(ROOT)) for p in source_cmake_lists()
                   if re.search(r"include_directories\([^)]*CMAKE_SOURCE_DIR", p.read_text())]
    assert naming_root == []
