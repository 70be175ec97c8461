#!/usr/bin/python3
"""Vorlandix as a person uses it: the real program under Wine and Xvfb, driven from outside.

    app_test.py BUILD_DIR [unittest arguments]

Every test gets a fresh X display, a fresh wineserver and a test folder seen as drive X:; the
inputs it makes are checked byte for byte after the test, and outputs are read back with
Python's wave module.
"""
import hashlib
import os
import struct
import sys
import time
import unittest
import wave

import harness

BUILD_DIR = None
FOUND, FOLDER, JOIN_LIST, JOIN, FORMAT, CLEAR, SIZE = 1001, 1002, 1003, 1004, 1005, 1006, 1007
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7

DONE = "結合完了しました"
FEWER_THAN_TWO = "結合リストにWAVを２つ以上追加してください"
NO_OUTPUT = "出力ファイルを設定してください"
INPUT_CHANGED = "入力ファイルに異常が発生しました"
MISMATCH = "他のWAVとフォーマットが異なるため結合できません"
OUTPUT_IS_INPUT = "結合リストのファイルには出力できません"
OVERWRITE_TITLE = "既に同名のファイルが存在します"
OVERWRITE_TEXT = "上書きしてもよろしいですか？"


def write_wav(path, channels=2, width=2, rate=44100, frames=100, seed=1):
    data = bytes((i * 31 + seed * 17) % 256 for i in range(frames * channels * width))
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(data)
    return data


def progress_after(total, running):
    """The bar's position: the scale is 65535 / total rounded to single precision."""
    scale = struct.unpack("f", struct.pack("f", 65535.0 / total))[0]
    return int(running * scale)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class AppTestCase(unittest.TestCase):
    def setUp(self):
        self.session = harness.Session(BUILD_DIR).start()
        self.inputs = {}

    def tearDown(self):
        try:
            for path, before in self.inputs.items():
                if os.path.exists(path):
                    self.assertEqual(digest(path), before, f"{path} was changed")
        finally:
            self.session.stop()

    # Inputs made here are checked for changes when the test ends.
    def make_wav(self, name, **kwargs):
        path = self.session.path(name)
        data = write_wav(path, **kwargs)
        self.inputs[path] = digest(path)
        return data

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
        self.assertTrue(self.drop_on(FOUND, names))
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


class StartAndStop(AppTestCase):
    def test_first_showing(self):
        s = self.session
        s.launch()
        state = s.state()
        left, top, right, bottom = state["rect"]
        wl, wt, wr, wb = state["workArea"]
        self.assertEqual(left, (wl + wr) // 2 - (right - left) // 2, "centred across")
        self.assertEqual(top, (wt + wb) // 2 - (bottom - top) // 2, "centred down")
        self.assertEqual((state["found"], state["join"], state["format"], state["size"]),
                         ([], [], "", ""))
        self.assertEqual(state["progress"], 0)
        self.assertEqual(state["focus"], FOUND)
        s.screenshot(os.path.join(BUILD_DIR, "e2e-first-showing.png"))

    def test_enter_does_nothing_and_escape_ends_with_2(self):
        s = self.session
        s.launch()
        s.key("Return")
        time.sleep(0.5)
        self.assertEqual(s.driver("alive", s.dialog).strip(), "1")
        s.key("Escape")
        self.assertEqual(s.exit_code(), 2)

    def test_window_managers_close_ends_with_2(self):
        s = self.session
        s.launch("ignored-argument.wav")
        self.assertEqual(s.state()["found"], [], "the command line is ignored")
        s.key("alt+F4")
        self.assertEqual(s.exit_code(), 2)

    def test_second_copy_ends_at_once_with_minus_1(self):
        s = self.session
        first = s.launch()
        dialog = s.dialog
        second = harness.Session.__new__(harness.Session)
        second.__dict__.update(s.__dict__)
        second.launch(wait=False)
        self.assertEqual(second.exit_code(), -1)
        self.assertIsNone(first.poll(), "the first copy goes on")
        s.program, s.dialog = first, dialog
        s.key("Escape")
        self.assertEqual(s.exit_code(), 2)

    def test_missing_system_library_ends_with_minus_1_before_any_window(self):
        s = self.session
        s.launch(env={"WINEDLLOVERRIDES": "mscoree,mshtml=;riched32=d"}, wait=False)
        self.assertEqual(s.exit_code(), -1)


class Lists(AppTestCase):
    def test_folder_button_lists_the_usable_wav_files(self):
        s = self.session
        os.mkdir(s.path("music"))
        self.make_wav("music/a.wav")
        self.make_wav("music/B.WAV", channels=1)
        with open(s.path("music/notes.txt"), "w") as f:
            f.write("not a wav")
        with open(s.path("music/broken.wav"), "wb") as f:
            f.write(b"RIFF\0\0\0\0WAVEjunk")
        s.launch()
        s.press(FOLDER)
        s.driver("browse", s.dialog, "X:\\music")
        found = s.wait_until(lambda: s.state()["found"], what="the scan")
        self.assertEqual(sorted(e["path"] for e in found), ["X:\\music/B.WAV", "X:\\music/a.wav"])
        self.assertEqual({e["size"] for e in found}, {400, 200})

    def test_cancelled_folder_picker_changes_nothing(self):
        s = self.session
        self.make_wav("a.wav")
        s.launch()
        self.fill_found_list(["a.wav"])
        s.press(FOLDER)
        s.driver("browse", s.dialog, "-")
        time.sleep(0.5)
        self.assertEqual([e["path"] for e in s.state()["found"]], ["X:\\a.wav"])

    def test_drop_replaces_the_found_list_and_the_join_list_refuses_drops(self):
        s = self.session
        self.make_wav("one.wav")
        self.make_wav("two.wav")
        self.make_wav("three.wav")
        with open(s.path("text.wav"), "w") as f:
            f.write("text")
        s.launch()
        self.fill_found_list(["one.wav"])
        self.assertTrue(self.drop_on(FOUND, ["two.wav", "text.wav", "three.wav"]))
        s.wait_until(lambda: len(s.state()["found"]) == 2, what="the second drop")
        self.assertEqual([e["path"] for e in s.state()["found"]], ["X:\\two.wav", "X:\\three.wav"])
        self.assertFalse(self.drop_on(JOIN_LIST, ["one.wav"]), "the join list takes no drops")
        self.assertEqual(s.state()["join"], [])

    def test_select_move_reject_move_back_and_clear(self):
        s = self.session
        self.make_wav("stereo16.wav")
        self.make_wav("mono8.wav", channels=1, width=1)
        self.make_wav("stereo16b.wav", frames=50)
        s.launch()
        self.fill_found_list(["stereo16.wav", "mono8.wav", "stereo16b.wav"])
        s.wait_until(lambda: len(s.state()["found"]) == 3, what="the drop")
        s.click_item(FOUND, 1)
        s.wait_until(lambda: s.state()["format"] == "44100Hz 8Bit Mono", what="format text")
        s.click_item(FOUND, 0)
        s.wait_until(lambda: s.state()["format"] == "44100Hz 16Bit Stereo", what="format text")
        self.move_to_join_list(0)
        state = s.state()
        self.assertEqual(state["size"], "400 Byte")
        self.assertEqual(state["format"], "44100Hz 16Bit Stereo", "still the moved file's")
        # The mono file no longer matches: a message, and nothing moves.
        s.click_item(FOUND, 0)
        s.click_item(FOUND, 0, double=True)
        box = s.wait_box()
        self.assertEqual(box["text"], MISMATCH)
        s.answer(box, IDOK)
        self.assertEqual(len(s.state()["join"]), 1)
        self.move_to_join_list(1)
        self.assertEqual(s.state()["size"], "600 Byte")
        # A double click in the join list moves the entry back to the end of the found list.
        s.click_item(JOIN_LIST, 0, double=True)
        s.wait_until(lambda: len(s.state()["join"]) == 1, what="the move back")
        self.assertEqual(s.state()["found"][-1]["path"], "X:\\stereo16.wav")
        self.assertEqual(s.state()["size"], "200 Byte")
        s.press(CLEAR)
        s.wait_until(lambda: s.state()["join"] == [], what="the clear")
        self.assertEqual((s.state()["format"], s.state()["size"]), ("", ""))


class Joining(AppTestCase):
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

    def test_join_writes_the_inputs_samples_in_order_and_resets_the_progress(self):
        s = self.session
        datas = self.prepare(["a.wav", "b.wav"])
        self.join_as("X:\\out.wav")
        box = s.wait_box()
        self.assertEqual(box["text"], DONE)
        # The bar stands at its last position while the message is up.
        self.assertEqual(s.state()["progress"], progress_after(800, 800))
        s.answer(box, IDOK)
        s.wait_until(lambda: s.state()["progress"] == 0, what="the progress reset")
        self.assertEqual(self.read_output("out.wav"), (2, 2, datas[0] + datas[1]))
        with open(s.path("out.wav"), "rb") as f:
            self.assertEqual(len(f.read()), 44 + 800)
        # The same list can be joined again.
        self.join_as("X:\\again.wav")
        s.answer(s.wait_box(), IDOK)
        self.assertEqual(self.read_output("again.wav")[2], datas[0] + datas[1])

    def test_fewer_than_two_entries_and_a_cancelled_save_dialog(self):
        s = self.session
        self.prepare(["only.wav"])
        s.press(JOIN)
        box = s.wait_box()
        self.assertEqual(box["text"], FEWER_THAN_TWO)
        s.answer(box, IDOK)
        self.fill_found_list(["only.wav"])
        self.move_to_join_list(0)
        self.join_as("-")
        box = s.wait_box()
        self.assertEqual(box["text"], NO_OUTPUT)
        s.answer(box, IDOK)
        self.assertEqual(sorted(os.listdir(s.folder)), [".jwmrc", "only.wav"])

    def test_overwrite_question_no_keeps_and_yes_replaces(self):
        s = self.session
        datas = self.prepare(["a.wav", "b.wav"])
        with open(s.path("out.wav"), "wb") as f:
            f.write(b"the user's own file")
        self.join_as("X:\\out.wav")
        box = s.wait_box()
        self.assertEqual((box["title"], box["text"]), (OVERWRITE_TITLE, OVERWRITE_TEXT))
        self.assertEqual(sorted(box["buttons"]), [IDYES, IDNO])
        s.answer(box, IDNO)
        time.sleep(0.5)
        self.assertEqual(s.boxes(), [], "No ends silently")
        with open(s.path("out.wav"), "rb") as f:
            self.assertEqual(f.read(), b"the user's own file")
        self.join_as("X:\\out.wav")
        s.answer(s.wait_box(), IDYES)
        box = s.wait_box()
        self.assertEqual(box["text"], DONE)
        s.answer(box, IDOK)
        self.assertEqual(self.read_output("out.wav")[2], datas[0] + datas[1])

    def test_input_deleted_after_listing_leaves_no_output(self):
        s = self.session
        self.prepare(["a.wav", "b.wav"])
        os.remove(s.path("b.wav"))
        del self.inputs[s.path("b.wav")]
        self.join_as("X:\\out.wav")
        box = s.wait_box()
        self.assertEqual(box["text"], INPUT_CHANGED)
        s.answer(box, IDOK)
        s.wait_until(lambda: not os.path.exists(s.path("out.wav")), what="the output's removal")
        self.assertEqual(s.state()["progress"], 0)

    def test_output_chosen_as_an_input_is_refused(self):
        s = self.session
        self.prepare(["a.wav", "b.wav"])
        self.join_as("X:\\b.wav")
        box = s.wait_box()
        self.assertEqual(box["text"], OUTPUT_IS_INPUT, "refused before the overwrite question")
        s.answer(box, IDOK)
        time.sleep(0.5)
        self.assertEqual(s.boxes(), [])

    def test_input_during_a_long_join_is_lost_and_the_window_repaints(self):
        s = self.session
        # About 900 blocks of 16 KiB: a join of a few seconds at one block per millisecond.
        datas = self.prepare(["long1.wav", "long2.wav", "long3.wav"], frames=1_200_000)
        self.join_as("X:\\out.wav")
        seen = s.wait_until(lambda: s.state()["progress"] > 0, what="progress during the join")
        self.assertTrue(seen)
        s.press(CLEAR)
        s.key("Escape")
        s.screenshot(os.path.join(BUILD_DIR, "e2e-during-join.png"))
        box = s.wait_box(timeout=60)
        self.assertEqual(box["text"], DONE)
        s.answer(box, IDOK)
        time.sleep(0.5)
        state = s.state()
        self.assertEqual(len(state["join"]), 3, "the clear click was lost")
        self.assertIsNone(s.program.poll(), "the Escape key was lost")
        self.assertEqual(self.read_output("out.wav")[2], b"".join(datas))


class Endurance(AppTestCase):
    # Wine's own save dialog keeps one handle for every name it hands out (a plain
    # GetSaveFileNameA loop shows it too), so accepted joins are counted in process by the
    # fault tests; here the dialog's own paths run many times: drops, moves, rejections,
    # clearing, and joins that end before or at the save dialog.
    def test_a_session_of_the_dialog_leaves_no_handle_behind(self):
        s = self.session
        self.make_wav("a.wav")
        self.make_wav("b.wav")
        self.make_wav("mono.wav", channels=1)
        s.launch()

        def session_round():
            self.fill_found_list(["a.wav", "mono.wav", "b.wav"])
            s.wait_until(lambda: len(s.state()["found"]) == 3)
            s.click_item(FOUND, 1)
            self.move_to_join_list(0)
            s.click_item(FOUND, 0, double=True)  # mono: rejected
            s.answer(s.wait_box(), IDOK)
            s.press(JOIN)  # one entry: fewer than two
            s.answer(s.wait_box(), IDOK)
            self.move_to_join_list(1)
            self.join_as("-")  # no output name
            s.answer(s.wait_box(), IDOK)
            s.click_item(JOIN_LIST, 0, double=True)
            s.wait_until(lambda: len(s.state()["join"]) == 1, what="the move back")
            s.press(CLEAR)
            s.wait_until(lambda: s.state()["join"] == [], what="the clear")

        session_round()  # whatever the system keeps once is there after the first round
        before = int(s.driver("handles", s.dialog))
        for _ in range(4):
            session_round()
        after = int(s.driver("handles", s.dialog))
        self.assertGreater(before, 0, "the count must see the program's own handles")
        self.assertLessEqual(after, before, f"{before} handles before, {after} after")

    def test_ten_thousand_found_entries_stay_usable(self):
        s = self.session
        os.mkdir(s.path("many"))
        for i in range(10_000):
            write_wav(s.path(f"many/{i:05d}.wav"), frames=1 + i % 7)
        s.launch()
        s.press(FOLDER)
        s.driver("browse", s.dialog, "X:\\many")
        # The scan runs on the dialog's thread: the driver's question waits until it is done.
        s.wait_until(lambda: s.counts(timeout=600)["found"] == 10_000, timeout=600,
                     what="the scan")
        # The keyboard takes the selection to the end of the list, scrolling it there, and the
        # format text follows.
        s.click_item(FOUND, 0)
        s.key("End")
        s.wait_until(lambda: s.counts()["foundSelection"] == 9_999, what="End")
        s.wait_until(lambda: s.counts()["format"] == "44100Hz 16Bit Stereo",
                     what="the format text")
        s.click_item(FOUND, 9_999, double=True)
        s.wait_until(lambda: s.counts()["join"] == 1, what="the move of the last entry")
        self.assertEqual(s.counts()["found"], 9_999)


def main():
    global BUILD_DIR
    BUILD_DIR = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == "__main__":
    main()
