"""Vorlandix as a person uses it: the real program under Wine and Xvfb, driven from outside.

Tests share their worker's display, wineserver and drive X: (conftest.py); each starts the
program afresh in an empty test folder. The inputs a test makes are checked byte for byte after
it, and outputs are read back with Python's wave module.
"""
import json
import os
import struct
import time
import wave

import pytest

import harness
import testkit

FOUND, FOLDER, JOIN_LIST, JOIN, FORMAT, CLEAR, SIZE = 1001, 1002, 1003, 1004, 1005, 1006, 1007
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7


def progress_after(total, running):
    """The bar's position: the scale is 65535 / total rounded to single precision."""
    scale = struct.unpack("f", struct.pack("f", 65535.0 / total))[0]
    return int(running * scale)


class App:
    """A test's view of the session: inputs it made, and the steps tests share."""

    def __init__(self, session, texts):
        self.session = session
        self.texts = texts
        self.inputs = {}

    # Inputs made here are checked for changes when the test ends.
    def make_wav(self, name, **kwargs):
        path = self.session.path(name)
        data = testkit.write_pcm(path, **kwargs)
        self.inputs[path] = testkit.digest(path)
        return data

    def check_inputs(self):
        for path, before in self.inputs.items():
            if os.path.exists(path):
                assert testkit.digest(path) == before, f"{path} was changed"

    def drop_on(self, list_id, names):
        s = self.session
        x, y = self.list_point(list_id)
        return s.drop(x, y, [s.path(n) for n in names])

    def list_point(self, list_id):
        # The lists' places in the window: a point well inside each.
        left, top, right, bottom = self.session.state()["rect"]
        height = bottom - top
        y = top + int(height * (0.12 if list_id == FOUND else 0.55))
        return (left + right) // 2, y

    def fill_found_list(self, names):
        assert self.drop_on(FOUND, names)
        self.session.wait_until(lambda: len(self.session.state()["found"]) >= 1, what="the drop")

    def move_to_join_list(self, index=0):
        s = self.session
        before = len(s.state()["join"])
        s.click_item(FOUND, index, double=True)
        s.wait_until(lambda: len(s.state()["join"]) == before + 1, what="the move")

    def join_as(self, output):
        s = self.session
        s.press(JOIN)
        s.driver("save", s.dialog, output)

    def prepare(self, names, **kwargs):
        datas = [self.make_wav(n, seed=i, **kwargs) for i, n in enumerate(names)]
        self.session.launch()
        self.fill_found_list(names)
        self.session.wait_until(lambda: len(self.session.state()["found"]) == len(names))
        for _ in names:
            self.move_to_join_list(0)
        return datas

    def read_output(self, name):
        with wave.open(self.session.path(name), "rb") as w:
            return w.getnchannels(), w.getsampwidth(), w.readframes(w.getnframes())


@pytest.fixture
def app(session, texts):
    app = App(session, texts)
    yield app
    app.check_inputs()


# --- starting and stopping -------------------------------------------------------------------

def test_first_showing(app, build_dir):
    s = app.session
    s.launch()
    state = s.state()
    left, top, right, bottom = state["rect"]
    wl, wt, wr, wb = state["workArea"]
    assert left == (wl + wr) // 2 - (right - left) // 2, "centred across"
    assert top == (wt + wb) // 2 - (bottom - top) // 2, "centred down"
    assert (state["found"], state["join"], state["format"], state["size"]) == ([], [], "", "")
    assert state["progress"] == 0
    assert state["focus"] == FOUND
    s.screenshot(os.path.join(build_dir, "e2e-first-showing.png"))


def test_every_label_fits_its_control(app):
    """No static text, button text or group box caption of the dialog is wider or taller than
    its control, measured in the program's process in the font the control draws with."""
    s = app.session
    s.launch()
    labels = json.loads(s.driver("fit", s.dialog))
    assert sorted(label["text"] for label in labels) == sorted([
        "見つかった WAV File", "フォルダを開く", "結合リスト", "結合！", "フォーマット",
        "結合リストを消去", "推定データサイズ"]), "every label was measured"
    cut = [label for label in labels
           if label["width"] > label["room"] or label["height"] > label["clientHeight"]]
    assert cut == []


def test_enter_does_nothing_and_escape_ends_with_2(app):
    s = app.session
    s.launch()
    s.key("Return")
    time.sleep(0.5)
    assert s.driver("alive", s.dialog).strip() == "1"
    s.key("Escape")
    assert s.exit_code() == 2


def test_window_managers_close_ends_with_2(app):
    s = app.session
    s.launch("ignored-argument.wav")
    assert s.state()["found"] == [], "the command line is ignored"
    s.key("alt+F4")
    assert s.exit_code() == 2


def test_second_copy_ends_at_once_with_minus_1(app):
    s = app.session
    first = s.launch()
    dialog = s.dialog
    second = harness.Session.__new__(harness.Session)
    second.__dict__.update(s.__dict__)
    second.launch(wait=False)
    assert second.exit_code() == -1
    assert first.poll() is None, "the first copy goes on"
    s.program, s.dialog = first, dialog
    s.key("Escape")
    assert s.exit_code() == 2


def test_missing_system_library_ends_with_minus_1_before_any_window(app):
    s = app.session
    s.launch(env={"WINEDLLOVERRIDES": "mscoree,mshtml=;riched32=d"}, wait=False)
    assert s.exit_code() == -1


# --- the lists -------------------------------------------------------------------------------

def test_folder_button_lists_the_usable_wav_files(app):
    s = app.session
    os.mkdir(s.path("music"))
    app.make_wav("music/a.wav")
    app.make_wav("music/B.WAV", channels=1)
    with open(s.path("music/notes.txt"), "w") as f:
        f.write("not a wav")
    with open(s.path("music/broken.wav"), "wb") as f:
        f.write(b"RIFF\0\0\0\0WAVEjunk")
    s.launch()
    s.press(FOLDER)
    s.driver("browse", s.dialog, "X:\\music")
    found = s.wait_until(lambda: s.state()["found"], what="the scan")
    assert sorted(e["path"] for e in found) == ["X:\\music/B.WAV", "X:\\music/a.wav"]
    assert {e["size"] for e in found} == {400, 200}


def test_cancelled_folder_picker_changes_nothing(app):
    s = app.session
    app.make_wav("a.wav")
    s.launch()
    app.fill_found_list(["a.wav"])
    s.press(FOLDER)
    s.driver("browse", s.dialog, "-")
    time.sleep(0.5)
    assert [e["path"] for e in s.state()["found"]] == ["X:\\a.wav"]


def test_drop_replaces_the_found_list_and_the_join_list_refuses_drops(app):
    s = app.session
    app.make_wav("one.wav")
    app.make_wav("two.wav")
    app.make_wav("three.wav")
    with open(s.path("text.wav"), "w") as f:
        f.write("text")
    s.launch()
    app.fill_found_list(["one.wav"])
    assert app.drop_on(FOUND, ["two.wav", "text.wav", "three.wav"])
    s.wait_until(lambda: len(s.state()["found"]) == 2, what="the second drop")
    assert [e["path"] for e in s.state()["found"]] == ["X:\\two.wav", "X:\\three.wav"]
    assert not app.drop_on(JOIN_LIST, ["one.wav"]), "the join list takes no drops"
    assert s.state()["join"] == []


def test_select_move_reject_move_back_and_clear(app, texts):
    s = app.session
    app.make_wav("stereo16.wav")
    app.make_wav("mono8.wav", channels=1, width=1)
    app.make_wav("stereo16b.wav", frames=50)
    s.launch()
    app.fill_found_list(["stereo16.wav", "mono8.wav", "stereo16b.wav"])
    s.wait_until(lambda: len(s.state()["found"]) == 3, what="the drop")
    s.click_item(FOUND, 1)
    s.wait_until(lambda: s.state()["format"] == "44100Hz 8Bit Mono", what="format text")
    s.click_item(FOUND, 0)
    s.wait_until(lambda: s.state()["format"] == "44100Hz 16Bit Stereo", what="format text")
    app.move_to_join_list(0)
    state = s.state()
    assert state["size"] == texts["kSizeText"] % 400
    assert state["format"] == "44100Hz 16Bit Stereo", "still the moved file's"
    # The mono file no longer matches: a message, and nothing moves.
    s.click_item(FOUND, 0)
    s.click_item(FOUND, 0, double=True)
    box = s.wait_box()
    assert box["text"] == texts["kFormatMismatch"]
    s.answer(box, IDOK)
    assert len(s.state()["join"]) == 1
    app.move_to_join_list(1)
    assert s.state()["size"] == texts["kSizeText"] % 600
    # A double click in the join list moves the entry back to the end of the found list.
    s.click_item(JOIN_LIST, 0, double=True)
    s.wait_until(lambda: len(s.state()["join"]) == 1, what="the move back")
    assert s.state()["found"][-1]["path"] == "X:\\stereo16.wav"
    assert s.state()["size"] == texts["kSizeText"] % 200
    s.press(CLEAR)
    s.wait_until(lambda: s.state()["join"] == [], what="the clear")
    assert (s.state()["format"], s.state()["size"]) == ("", "")


# --- joining ---------------------------------------------------------------------------------

def test_join_writes_the_inputs_samples_in_order_and_resets_the_progress(app, texts):
    s = app.session
    datas = app.prepare(["a.wav", "b.wav"])
    app.join_as("X:\\out.wav")
    box = s.wait_box()
    assert box["text"] == texts["kCompleted"]
    # The bar stands at its last position while the message is up.
    assert s.state()["progress"] == progress_after(800, 800)
    s.answer(box, IDOK)
    s.wait_until(lambda: s.state()["progress"] == 0, what="the progress reset")
    assert app.read_output("out.wav") == (2, 2, datas[0] + datas[1])
    assert os.path.getsize(s.path("out.wav")) == 44 + 800
    # The same list can be joined again.
    app.join_as("X:\\again.wav")
    s.answer(s.wait_box(), IDOK)
    assert app.read_output("again.wav")[2] == datas[0] + datas[1]


def test_fewer_than_two_entries_and_a_cancelled_save_dialog(app, texts):
    s = app.session
    app.prepare(["only.wav"])
    s.press(JOIN)
    box = s.wait_box()
    assert box["text"] == texts["kFewerThanTwoEntries"]
    s.answer(box, IDOK)
    app.fill_found_list(["only.wav"])
    app.move_to_join_list(0)
    app.join_as("-")
    box = s.wait_box()
    assert box["text"] == texts["kNoOutputPath"]
    s.answer(box, IDOK)
    assert sorted(os.listdir(s.folder)) == ["only.wav"]


def test_overwrite_question_no_keeps_and_yes_replaces(app, texts):
    s = app.session
    datas = app.prepare(["a.wav", "b.wav"])
    with open(s.path("out.wav"), "wb") as f:
        f.write(b"the user's own file")
    app.join_as("X:\\out.wav")
    box = s.wait_box()
    assert (box["title"], box["text"]) == (texts["kOverwriteTitle"], texts["kOverwriteQuestion"])
    assert sorted(box["buttons"]) == [IDYES, IDNO]
    s.answer(box, IDNO)
    time.sleep(0.5)
    assert s.boxes() == [], "No ends silently"
    with open(s.path("out.wav"), "rb") as f:
        assert f.read() == b"the user's own file"
    app.join_as("X:\\out.wav")
    s.answer(s.wait_box(), IDYES)
    box = s.wait_box()
    assert box["text"] == texts["kCompleted"]
    s.answer(box, IDOK)
    assert app.read_output("out.wav")[2] == datas[0] + datas[1]


def test_input_deleted_after_listing_leaves_no_output(app, texts):
    s = app.session
    app.prepare(["a.wav", "b.wav"])
    os.remove(s.path("b.wav"))
    del app.inputs[s.path("b.wav")]
    app.join_as("X:\\out.wav")
    box = s.wait_box()
    assert box["text"] == texts["kInputChanged"]
    s.answer(box, IDOK)
    s.wait_until(lambda: not os.path.exists(s.path("out.wav")), what="the output's removal")
    assert s.state()["progress"] == 0


def test_output_chosen_as_an_input_is_refused(app, texts):
    s = app.session
    app.prepare(["a.wav", "b.wav"])
    app.join_as("X:\\b.wav")
    box = s.wait_box()
    assert box["text"] == texts["kOutputIsAnInput"], "refused before the overwrite question"
    s.answer(box, IDOK)
    time.sleep(0.5)
    assert s.boxes() == []


def test_input_during_a_long_join_is_lost_and_the_window_repaints(app, texts, build_dir):
    s = app.session
    # About 900 blocks of 16 KiB: a join of a few seconds at one block per millisecond.
    datas = app.prepare(["long1.wav", "long2.wav", "long3.wav"], frames=1_200_000)
    app.join_as("X:\\out.wav")
    seen = s.wait_until(lambda: s.state()["progress"] > 0, what="progress during the join")
    assert seen
    s.press(CLEAR)
    s.key("Escape")
    s.screenshot(os.path.join(build_dir, "e2e-during-join.png"))
    box = s.wait_box(timeout=60)
    assert box["text"] == texts["kCompleted"]
    s.answer(box, IDOK)
    time.sleep(0.5)
    state = s.state()
    assert len(state["join"]) == 3, "the clear click was lost"
    assert s.program.poll() is None, "the Escape key was lost"
    assert app.read_output("out.wav")[2] == b"".join(datas)


# --- endurance -------------------------------------------------------------------------------

# Wine's own save dialog keeps one handle for every name it hands out (a plain GetSaveFileNameA
# loop shows it too), so accepted joins are counted in process by the fault tests; here the
# dialog's own paths run many times: drops, moves, rejections, clearing, and joins that end
# before or at the save dialog.
@pytest.mark.slow
def test_a_session_of_the_dialog_leaves_no_handle_behind(app):
    s = app.session
    app.make_wav("a.wav")
    app.make_wav("b.wav")
    app.make_wav("mono.wav", channels=1)
    s.launch()

    def session_round():
        app.fill_found_list(["a.wav", "mono.wav", "b.wav"])
        s.wait_until(lambda: len(s.state()["found"]) == 3)
        s.click_item(FOUND, 1)
        app.move_to_join_list(0)
        s.click_item(FOUND, 0, double=True)  # mono: rejected
        s.answer(s.wait_box(), IDOK)
        s.press(JOIN)  # one entry: fewer than two
        s.answer(s.wait_box(), IDOK)
        app.move_to_join_list(1)
        app.join_as("-")  # no output name
        s.answer(s.wait_box(), IDOK)
        s.click_item(JOIN_LIST, 0, double=True)
        s.wait_until(lambda: len(s.state()["join"]) == 1, what="the move back")
        s.press(CLEAR)
        s.wait_until(lambda: s.state()["join"] == [], what="the clear")

    session_round()  # whatever the system keeps once is there after the first round
    before = s.handles()
    for _ in range(4):
        session_round()
    after = s.handles()
    assert len(before) > 0, "the count must see the program's own handles"
    assert len(after) <= len(before), (f"{len(before)} handles before, {len(after)} after: "
                                       f"{sorted((h['type'], h['name']) for h in after)}")


@pytest.mark.slow
def test_ten_thousand_found_entries_stay_usable(app):
    s = app.session
    os.mkdir(s.path("many"))
    for i in range(10_000):
        testkit.write_pcm(s.path(f"many/{i:05d}.wav"), frames=1 + i % 7)
    s.launch()
    s.press(FOLDER)
    s.driver("browse", s.dialog, "X:\\many")
    # The scan runs on the dialog's thread: the driver's question waits until it is done.
    s.wait_until(lambda: s.counts(timeout=600)["found"] == 10_000, timeout=600, what="the scan")
    # The keyboard takes the selection to the end of the list, scrolling it there, and the
    # format text follows.
    s.click_item(FOUND, 0)
    s.key("End")
    s.wait_until(lambda: s.counts()["foundSelection"] == 9_999, what="End")
    s.wait_until(lambda: s.counts()["format"] == "44100Hz 16Bit Stereo", what="the format text")
    s.click_item(FOUND, 9_999, double=True)
    s.wait_until(lambda: s.counts()["join"] == 1, what="the move of the last entry")
    assert s.counts()["found"] == 9_999
